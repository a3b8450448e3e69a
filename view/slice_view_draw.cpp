// Parts of the measurement drawing of the slice view: the dashed projections
// of measurements made on another plane, the ticks and level names of spine
// labellings, the look of measurement labels, and the hover pixel probe.
#include "measure/engine/measure_math.h"
#include "view/measure/outline.h"
#include "view/overlay/number_text.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"
#include "view/text/measure_label_actor.h"
#include "view/text/screen_font.h"

#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;

std::vector<Point2> spineTickOutline(const std::vector<Point2>& points, double halfLength)
{
    std::vector<Point2> out;
    const std::size_t n = points.size();
    out.reserve(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        // The local course: previous to next point, the end segments at the ends.
        const Point2& a = points[i == 0 ? 0 : i - 1];
        const Point2& b = points[i + 1 < n ? i + 1 : n - 1];
        double dx = b[0] - a[0], dy = b[1] - a[1];
        const double length = std::hypot(dx, dy);
        Point2 normal{0.0, 1.0};
        if (length > 0) {
            dx /= length;
            dy /= length;
            normal = {-dy, dx};
        } else {
            // No course to follow: the tick lies along the plane's first axis.
            normal = {1.0, 0.0};
        }
        const Point2& p = points[i];
        out.push_back(p);
        out.push_back({p[0] + halfLength * normal[0], p[1] + halfLength * normal[1]});
        out.push_back({p[0] - halfLength * normal[0], p[1] - halfLength * normal[1]});
        out.push_back(p);
    }
    return out;
}

bool SliceView::measurementProjection(const Measurement& m, std::vector<Point2>& points) const
{
    points.clear();
    // Only straight planes: an orthogonal plane cuts this one along a line
    // through the volume grid, which is what the projection draws.
    if (!hasVolume() || d_->oblique_ || m.axis == d_->axis_ || m.axis < 0 || m.axis > 2)
        return false;
    if (m.type == qd::measure::kArrow || m.type == qd::measure::kTextArrow || m.type == qd::measure::kKnee ||
        m.type == qd::measure::kSpineLevels || m.points.empty() || d_->slice_ < 0)
        return false;
    const std::vector<Point2> outline = measurementOutline(m, true);
    if (outline.empty())
        return false;
    const std::array<int, 2> own = inPlaneAxes(m.axis);
    const double depth =
        d_->sliced_->GetOrigin()[m.axis] + std::max(m.slice, 0) * d_->sliced_->GetSpacing()[m.axis];
    // Only a measurement that the shown slice cuts is projected: its points
    // span the slice position along this view's axis, give or take half a
    // slice. The others belong to slices not on screen.
    {
        const double position =
            d_->sliced_->GetOrigin()[d_->axis_] + d_->slice_ * d_->sliced_->GetSpacing()[d_->axis_];
        const double tolerance = std::abs(d_->sliced_->GetSpacing()[d_->axis_]) / 2.0 + 1e-6;
        const int along = own[0] == d_->axis_ ? 0 : 1;
        double lo = m.points.front()[static_cast<std::size_t>(along)], hi = lo;
        // The drawn outline counts too: a circle's defining points need
        // not reach its rim.
        for (const auto* list : {&m.points, &outline})
            for (const auto& p : *list) {
                lo = std::min(lo, p[static_cast<std::size_t>(along)]);
                hi = std::max(hi, p[static_cast<std::size_t>(along)]);
            }
        if (!(lo - tolerance <= position && position <= hi + tolerance))
            return false;
    }
    // On this plane the measurement's depth is one fixed in-plane coordinate;
    // the other spans the measurement's extent along it.
    const int u = inPlaneU(), v = inPlaneV();
    const int free = u == m.axis ? v : u;
    double lo = 0, hi = 0;
    bool first = true;
    for (const auto& p : outline) {
        Point3 w{0, 0, 0};
        w[own[0]] = p[0];
        w[own[1]] = p[1];
        w[m.axis] = depth;
        const double c = w[free];
        if (!std::isfinite(c))
            return false;
        lo = first ? c : std::min(lo, c);
        hi = first ? c : std::max(hi, c);
        first = false;
    }
    if (!(hi > lo))
        return false;
    Point3 a{0, 0, 0}, b{0, 0, 0};
    a[m.axis] = b[m.axis] = depth;
    a[free] = lo;
    b[free] = hi;
    points.push_back({a[u], a[v]});
    points.push_back({b[u], b[v]});
    return true;
}

int SliceView::measurementFontSize() const
{
    const double r = devicePixelRatioValue();
    const double dpi = d_->window_->GetDPI() > 0 ? d_->window_->GetDPI() : 72.0;
    const double scale = screenFontSettings().sizePercent / 100.0;
    const int size = static_cast<int>(std::lround(scale * 14.0 * r * 72.0 / dpi));
    return size < 7 ? 6 : size;
}

void SliceView::styleMeasurementLabel(vtkTextActor* label, int fontSize) const
{
    auto* tp = label->GetTextProperty();
    applyScreenFont(tp, false);
    if (tp->GetFontSize() != fontSize)
        tp->SetFontSize(fontSize);
    tp->SetColor(0, 0, 0);
    tp->SetOpacity(1.0);
    tp->ShadowOff();
    tp->FrameOff();
    tp->SetBackgroundOpacity(0.0);
    tp->SetLineSpacing(1.1);
    tp->SetVerticalJustificationToCentered();
    label->PickableOff();
}

std::optional<Point3> SliceView::displayOffsetToWorld(const Point3& w, double dx) const
{
    d_->renderer_->SetWorldPoint(w[0], w[1], w[2], 1.0);
    d_->renderer_->WorldToDisplay();
    double d[3];
    d_->renderer_->GetDisplayPoint(d);
    d_->renderer_->SetDisplayPoint(d[0] + dx, d[1], d[2]);
    d_->renderer_->DisplayToWorld();
    double out[4];
    d_->renderer_->GetWorldPoint(out);
    if (out[3] == 0.0)
        return std::nullopt;
    return Point3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void SliceView::dropLevelLabels(MeasureRecord& rec, std::size_t keep)
{
    while (rec.levelLabels.size() > keep) {
        if (rec.levelLabels.back())
            d_->renderer_->RemoveActor2D(rec.levelLabels.back());
        rec.levelLabels.pop_back();
    }
    rec.levelAnchors.resize(std::min(rec.levelAnchors.size(), keep));
}

void SliceView::drawSpineLabelling(MeasureRecord& rec, const Measurement& m, double depth, int fontSize)
{
    const double r = devicePixelRatioValue();
    const double perPixel = worldUnitsPerPixel();
    const QStringList names = qd::measure::splitCodeList(QString::fromStdString(m.label));
    const std::size_t levels = std::min(static_cast<std::size_t>(names.size()), m.points.size());

    // Which way the plane's first coordinate runs on screen decides the side
    // "left of the point" is on.
    const int u = inPlaneU();
    Point3 origin{0, 0, 0}, step{0, 0, 0};
    origin[d_->axis_] = step[d_->axis_] = depth;
    step[u] = 1.0;
    const bool uGrowsRight = worldToDisplay(step)[0] >= worldToDisplay(origin)[0];
    const double offset = (uGrowsRight ? -1.0 : 1.0) * 36.0 * perPixel * r;

    dropLevelLabels(rec, levels);
    rec.levelAnchors.resize(levels);
    for (std::size_t k = 0; k < levels; ++k) {
        if (rec.levelLabels.size() <= k) {
            rec.levelLabels.push_back(vtkSmartPointer<MeasureLabelActor>::New());
            d_->renderer_->AddActor2D(rec.levelLabels.back());
        }
        vtkTextActor* label = rec.levelLabels[k];
        styleMeasurementLabel(label, fontSize);
        label->GetTextProperty()->SetJustificationToRight();
        const QByteArray utf8 = names[static_cast<int>(k)].toUtf8();
        const char* current = label->GetInput();
        if (!current || utf8 != current)
            label->SetInput(utf8.constData());
        const Point2& p = m.points[k];
        const Point3 at = planeToWorld({p[0] + offset, p[1]}, depth);
        rec.levelAnchors[k] = at;
        label->GetPositionCoordinate()->SetCoordinateSystemToWorld();
        label->GetPositionCoordinate()->SetValue(at[0], at[1], at[2]);
        label->SetVisibility(!utf8.isEmpty());
    }

    // The title: the summary beside the drawn course, at the levels' mean height.
    rec.rightJustified = false;
    if (m.points.size() < 2 || names.isEmpty() || rec.outline.empty())
        return;
    double meanV = 0;
    for (const auto& p : m.points)
        meanV += p[1];
    meanV /= static_cast<double>(m.points.size());
    const int v = inPlaneV();
    std::size_t hi = 0, lo = 0;
    for (std::size_t k = 1; k < rec.outline.size(); ++k) {
        if (rec.outline[k][u] > rec.outline[hi][u])
            hi = k;
        if (rec.outline[k][u] < rec.outline[lo][u])
            lo = k;
    }
    const int width = d_->renderer_->GetSize()[0];
    Point3 right = rec.outline[hi], left = rec.outline[lo];
    right[v] = left[v] = meanV;
    std::optional<Point3> at;
    if (worldToDisplay(right)[0] <= 0.6 * width) {
        at = displayOffsetToWorld(right, 12.0 * r);
    } else {
        at = displayOffsetToWorld(left, -12.0 * r);
        rec.rightJustified = true;
    }
    if (at)
        rec.anchor = *at;
    rec.hasLabel = true;
}

QStringList SliceView::measurementLevelLabels(int index) const
{
    QStringList names;
    if (index < 0 || index >= static_cast<int>(d_->records_.size()) || !d_->records_[index].shown)
        return names;
    for (const auto& label : d_->records_[index].levelLabels) {
        const char* text = label ? label->GetInput() : nullptr;
        if (label && label->GetVisibility() && text)
            names << QString::fromUtf8(text);
    }
    return names;
}

std::vector<Point3> SliceView::measurementLevelAnchors(int index) const
{
    if (index < 0 || index >= static_cast<int>(d_->records_.size()) || !d_->records_[index].shown)
        return {};
    return d_->records_[index].levelAnchors;
}

bool SliceView::measurementProjected(int index) const
{
    return index >= 0 && index < static_cast<int>(d_->records_.size()) && d_->records_[index].shown &&
           d_->records_[index].projection;
}

void SliceView::probePixel(int x, int y)
{
    const auto empty = [this] { emit pixelProbed(QString()); };
    if (!hasVolume() || d_->oblique_)
        return empty();
    const auto q = displayToPlanePoint(x, y);
    vtkImageData* image = measurementSourceImage();
    if (!q || !image)
        return empty();
    Point3 w{0, 0, 0};
    w[inPlaneU()] = (*q)[0];
    w[inPlaneV()] = (*q)[1];
    w[d_->axis_] =
        d_->sliced_->GetOrigin()[d_->axis_] + std::max(d_->slice_, 0) * d_->sliced_->GetSpacing()[d_->axis_];
    const double* o = image->GetOrigin();
    const double* s = image->GetSpacing();
    const int* dims = image->GetDimensions();
    int ijk[3];
    for (int k = 0; k < 3; ++k) {
        if (!(s[k] > 0))
            return empty();
        const double index = std::round((w[k] - o[k]) / s[k]);
        if (!(index >= 0 && index < dims[k]))
            return empty();
        ijk[k] = static_cast<int>(index);
    }
    const double value = image->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0);
    QString text;
    if (d_->modality_ == QLatin1String("CT")) {
        text = QStringLiteral("%1 HU").arg(static_cast<long long>(std::llround(value)));
    } else {
        QString number = QString::number(value, 'g', 5);
        number.replace(QLatin1Char('.'), decimalSeparator());
        text = tr("Valor %1").arg(number);
    }
    const double suv = d_->volume_.petSuvFactor > 0 ? d_->volume_.petSuvFactor : d_->suvSourceFactor_;
    if (suv > 0)
        text += QStringLiteral("  ·  SUV %1").arg(formatNumber(2, value * suv));
    emit pixelProbed(text);
}

} // namespace qd::view
