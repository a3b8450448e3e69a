// Slice view measurements: the list, picking, editing, undo, placing with the
// mouse tools and the overlay of handles drawn before every render.
#include "measure/engine/measure_math.h"
#include "measure/engine/spine_levels.h"
#include "view/measure/label_text.h"
#include "view/measure/outline.h"
#include "view/measure/spine_settings.h"
#include "view/render/label_layout.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"
#include "view/text/measure_label_actor.h"

#include <QSettings>
#include <QUuid>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace qd::view {
namespace {

using qd::measure::Measurement;
using P2 = std::array<double, 2>;

double segmentDistance(const P2& p, const P2& a, const P2& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

// Puts points and cells (polygons or lines) with optional cell colours into a
// 2D actor's mapper input.
void setShape(vtkActor2D* actor, vtkPoints* points, vtkCellArray* cells, vtkUnsignedCharArray* colours,
              bool filled)
{
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    if (filled)
        poly->SetPolys(cells);
    else
        poly->SetLines(cells);
    if (colours)
        poly->GetCellData()->SetScalars(colours);
    auto* mapper = vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper());
    mapper->SetInputData(poly);
    mapper->SetScalarVisibility(colours != nullptr);
    actor->SetVisibility(cells->GetNumberOfCells() > 0);
}

void addColour(vtkUnsignedCharArray* colours, const Rgb& c, vtkIdType cellsAdded)
{
    const unsigned char rgb[3] = {static_cast<unsigned char>(std::lround(std::clamp(c[0], 0.0, 1.0) * 255)),
                                  static_cast<unsigned char>(std::lround(std::clamp(c[1], 0.0, 1.0) * 255)),
                                  static_cast<unsigned char>(std::lround(std::clamp(c[2], 0.0, 1.0) * 255))};
    for (vtkIdType i = 0; i < cellsAdded; ++i)
        colours->InsertNextTypedTuple(rgb);
}

vtkSmartPointer<vtkUnsignedCharArray> colourArray()
{
    auto a = vtkSmartPointer<vtkUnsignedCharArray>::New();
    a->SetNumberOfComponents(3);
    return a;
}

// For a segment a→b: n = (−cy, cx) / L is its normal (c turned by +90°).
std::array<double, 2> segmentNormal(const P2& a, const P2& b, double& length)
{
    const double cx = b[0] - a[0], cy = b[1] - a[1];
    length = std::hypot(cx, cy);
    return length > 0 ? std::array<double, 2>{-cy / length, cx / length} : std::array<double, 2>{0, 0};
}

} // namespace

// Six knee points from the drawn base: perpendiculars of 0.35 L at 35 % and
// 65 % of it.
std::vector<qd::measure::Point2> kneeTemplate(const qd::measure::Point2& a, const qd::measure::Point2& b)
{
    double length = 0;
    const auto n = segmentNormal(a, b, length);
    const P2 c{b[0] - a[0], b[1] - a[1]};
    const P2 f1{a[0] + 0.35 * c[0], a[1] + 0.35 * c[1]};
    const P2 f2{a[0] + 0.65 * c[0], a[1] + 0.65 * c[1]};
    if (!(length > 0))
        return {a, b, a, a, a, a};
    return {a,  b,
            f1, {f1[0] + 0.35 * length * n[0], f1[1] + 0.35 * length * n[1]},
            f2, {f2[0] + 0.35 * length * n[0], f2[1] + 0.35 * length * n[1]}};
}

// The long axis with a perpendicular short axis of half its length through
// its middle.
std::vector<qd::measure::Point2> lengthWidthCross(const qd::measure::Point2& a, const qd::measure::Point2& b)
{
    double length = 0;
    const auto n = segmentNormal(a, b, length);
    if (!(length > 0))
        return {a, b, a, a};
    const P2 m{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
    return {a,
            b,
            {m[0] + length / 4 * n[0], m[1] + length / 4 * n[1]},
            {m[0] - length / 4 * n[0], m[1] - length / 4 * n[1]}};
}

// Two corners of the box and two markers on the ellipse's rim: new markers
// at ±30 degrees, existing ones moved back onto the rim.
void placeEllipseRimMarkers(std::vector<qd::measure::Point2>& p)
{
    if (p.size() < 2)
        return;
    const P2 k{(p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2};
    const double ax = std::abs(p[1][0] - p[0][0]) / 2, ay = std::abs(p[1][1] - p[0][1]) / 2;
    if (p.size() < 4) {
        p.resize(2);
        p.push_back({k[0] + 0.8660254037844387 * ax, k[1] - 0.49999999999999994 * ay});
        p.push_back({k[0] + 0.8660254037844387 * ax, k[1] + 0.49999999999999994 * ay});
        return;
    }
    for (std::size_t i = 2; i < 4; ++i) {
        if (ax > 0 && ay > 0) {
            const double t = std::atan2((p[i][1] - k[1]) / ay, (p[i][0] - k[0]) / ax);
            p[i] = {k[0] + ax * std::cos(t), k[1] + ay * std::sin(t)};
        } else {
            p[i] = k;
        }
    }
}

namespace {} // namespace

std::vector<std::array<double, 2>> SliceView::outlineOf(const Measurement& m) const
{
    return measurementOutline(m, true);
}

bool SliceView::onCurrentPlane(const Measurement& m) const
{
    return measurementVisibleOn(m, d_->axis_, d_->slice_);
}

vtkImageData* SliceView::measurementSourceImage() const
{
    // Statistics read the volume's own voxels of the shown phase, never the
    // display-filtered picture.
    if (d_->phase_ >= 0 && d_->phase_ < static_cast<int>(d_->volume_.phaseImages.size()) &&
        d_->volume_.phaseImages[d_->phase_])
        return d_->volume_.phaseImages[d_->phase_];
    return d_->volume_.image;
}

Point3 SliceView::planeToWorld(const qd::measure::Point2& p, double depth) const
{
    Point3 w{0, 0, 0};
    w[inPlaneU()] = p[0];
    w[inPlaneV()] = p[1];
    w[d_->axis_] = depth;
    return w;
}

std::array<double, 2> SliceView::worldToDisplay(const Point3& w) const
{
    d_->renderer_->SetWorldPoint(w[0], w[1], w[2], 1.0);
    d_->renderer_->WorldToDisplay();
    double d[3];
    d_->renderer_->GetDisplayPoint(d);
    return {d[0], d[1]};
}

double SliceView::measurementDepth(const Measurement& m) const
{
    if (!hasVolume())
        return 0.0;
    const bool own =
        m.axis == d_->axis_ && m.type != qd::measure::kKnee && m.type != qd::measure::kSpineLevels;
    const int slice = own ? m.slice : d_->slice_;
    // Half a slice toward the camera, so the image never hides the lines.
    return d_->sliced_->GetOrigin()[d_->axis_] + std::max(slice, 0) * d_->sliced_->GetSpacing()[d_->axis_] +
           signedSliceSpacing();
}

void SliceView::setHoveredMeasurement(int index, int handle)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        index = handle = -1;
    if (index == d_->hoveredMeasurement_ && handle == d_->hoveredMeasurementHandle_)
        return;
    d_->hoveredMeasurement_ = index;
    d_->hoveredMeasurementHandle_ = handle;
    requestRender();
}

void SliceView::setSelectedVertex(int index, int vertex)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()) || vertex < 0 ||
        vertex >= static_cast<int>(d_->measurements_[index].points.size()))
        index = vertex = -1;
    d_->selectedVertex_ = {index, vertex};
    requestRender();
}

QString SliceView::measurementLabel(int index) const
{
    if (index < 0 || index >= static_cast<int>(d_->records_.size()) || !d_->records_[index].label)
        return {};
    const char* text = d_->records_[index].label->GetInput();
    return text ? QString::fromUtf8(text) : QString();
}

void SliceView::clearMeasurements()
{
    d_->measurements_.clear();
    d_->labelRects_.clear();
    d_->selected_ = -1;
    d_->draggedPoint_ = -1;
    d_->highlighted_ = -1;
    d_->drawing_ = false;
    rebuildMeasurementActors();
    publishSpineLabels(); // published spine labellings: an emptied list withdraws them
}

double SliceView::worldUnitsPerPixel() const
{
    const int h = d_->renderer_->GetSize()[1];
    if (h < 1)
        return 1.0;
    return 2.0 * d_->renderer_->GetActiveCamera()->GetParallelScale() / h;
}

int SliceView::pickMeasurement(const std::array<double, 2>& q, int& handle) const
{
    const int h = d_->renderer_->GetSize()[1];
    const double perPixel = h >= 1 ? 2.0 * d_->renderer_->GetActiveCamera()->GetParallelScale() / h : 1.0;
    const double pointTol = 7.0 * perPixel;
    const double lineTol = 5.0 * perPixel;
    const int n = static_cast<int>(d_->measurements_.size());
    // points
    int bestM = -1, bestP = -1;
    double best = pointTol;
    for (int i = n - 1; i >= 0; --i) {
        const auto& m = d_->measurements_[i];
        if (m.axis != d_->axis_)
            continue;
        bool counts = false;
        if (m.slice == d_->slice_)
            counts = m.type != qd::measure::kOpenPolyline && (m.type != qd::measure::kFreehand || m.polygon);
        else
            counts = m.type == qd::measure::kKnee || m.type == qd::measure::kSpineLevels;
        if (!counts)
            continue;
        for (int k = 0; k < static_cast<int>(m.points.size()); ++k) {
            const double d = std::hypot(m.points[k][0] - q[0], m.points[k][1] - q[1]);
            if (d < best) {
                best = d;
                bestM = i;
                bestP = k;
            }
        }
    }
    if (bestM >= 0) {
        handle = bestP;
        return bestM;
    }
    // labels
    if (hasVolume()) {
        Point3 w{0, 0, 0};
        w[inPlaneU()] = q[0];
        w[inPlaneV()] = q[1];
        w[d_->axis_] = sliceCoordinate();
        d_->renderer_->SetWorldPoint(w[0], w[1], w[2], 1.0);
        d_->renderer_->WorldToDisplay();
        double d[3];
        d_->renderer_->GetDisplayPoint(d);
        const int rects = std::min(static_cast<int>(d_->labelRects_.size()), n);
        for (int i = rects - 1; i >= 0; --i) {
            const auto& r = d_->labelRects_[i];
            if (!(r[2] > 0) || !onCurrentPlane(d_->measurements_[i]))
                continue;
            if (d[0] >= r[0] && d[0] <= r[0] + r[2] && d[1] >= r[1] && d[1] <= r[1] + r[3]) {
                handle = d_->measurements_[i].type == qd::measure::kTextArrow ? -2 : -3;
                return i;
            }
        }
    }
    // lines and region interiors
    for (int i = n - 1; i >= 0; --i) {
        const auto& m = d_->measurements_[i];
        if (!onCurrentPlane(m))
            continue;
        const auto outline = outlineOf(m);
        for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
            if (segmentDistance(q, outline[k], outline[k + 1]) < lineTol) {
                handle = -2;
                return i;
            }
        }
        const auto region = measurementRegion(m);
        if (region.size() >= 3 && qd::measure::pointInPolygon(q, region)) {
            handle = -2;
            return i;
        }
    }
    return -1;
}

void SliceView::removeMeasurement(int index)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()) || d_->drawing_)
        return;
    pushMeasurementUndo();
    d_->selected_ = -1;
    d_->measurements_.erase(d_->measurements_.begin() + index);
    if (index < static_cast<int>(d_->labelRects_.size()))
        d_->labelRects_.erase(d_->labelRects_.begin() + index);
    d_->highlighted_ = -1;
    rebuildMeasurementActors();
    requestRender();
    emit measurementsChanged();
}

void SliceView::setMeasurementPoints(int index, const std::vector<qd::measure::Point2>& points)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        return;
    d_->measurements_[index].points = points;
    rebuildMeasurementActors();
    requestRender();
}

bool SliceView::setMeasurementPointsByOwner(const std::string& ownerTag,
                                            const std::vector<qd::measure::Point2>& points)
{
    for (auto& m : d_->measurements_) {
        if (m.ownerTag == ownerTag) {
            m.points = points;
            rebuildMeasurementActors();
            requestRender();
            emit measurementsChanged();
            return true;
        }
    }
    return false;
}

std::optional<std::array<double, 2>> SliceView::displayToPlanePoint(double x, double y) const
{
    if (!hasVolume())
        return std::nullopt;
    d_->renderer_->SetDisplayPoint(x, y, 0.0);
    d_->renderer_->DisplayToWorld();
    double w[4];
    d_->renderer_->GetWorldPoint(w);
    if (w[3] == 0.0)
        return std::nullopt;
    return std::array<double, 2>{w[inPlaneU()] / w[3], w[inPlaneV()] / w[3]};
}

bool SliceView::addScreenMeasurement(int type, const std::vector<std::array<double, 2>>& fractions,
                                     const QString& label)
{
    if (!hasVolume() || fractions.empty() || d_->drawing_)
        return false;
    // Outside callers (the assistant) may pass anything: only known types and
    // points on the view are accepted.
    if (type < 0 || type > 14)
        return false;
    const int* size = d_->window_->GetSize();
    Measurement m;
    m.type = type;
    m.axis = d_->axis_;
    m.slice = std::max(d_->slice_, 0);
    m.label = label.toStdString();
    for (const auto& f : fractions) {
        if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || f[0] < 0 || f[0] > 1 || f[1] < 0 || f[1] > 1)
            return false;
        d_->renderer_->SetDisplayPoint(f[0] * size[0], (1.0 - f[1]) * size[1], 0.0);
        d_->renderer_->DisplayToWorld();
        double w[4];
        d_->renderer_->GetWorldPoint(w);
        if (w[3] == 0.0)
            return false;
        m.points.push_back({w[inPlaneU()] / w[3], w[inPlaneV()] / w[3]});
    }
    normalizeMeasurementPoints(m);
    std::size_t minimum = 2;
    if (type == 1 || type == 4)
        minimum = 3;
    else if (type == 7)
        minimum = 1;
    else if (type == 12)
        minimum = 4;
    if (m.points.size() < minimum)
        return false;
    pushMeasurementUndo();
    m.ownerTag = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    d_->measurements_.push_back(std::move(m));
    d_->selected_ = static_cast<int>(d_->measurements_.size()) - 1;
    rebuildMeasurementActors();
    requestRender();
    emit measurementFinished(d_->selected_);
    return true;
}

void SliceView::normalizeMeasurementPoints(Measurement& m) const
{
    auto& p = m.points;
    if (m.type == qd::measure::kKnee && p.size() != 0 && p.size() != 1 && p.size() != 6)
        p = kneeTemplate(p[0], p[1]);
    else if (m.type == qd::measure::kLengthWidth && p.size() == 2)
        p = lengthWidthCross(p[0], p[1]);
    else if (m.type == qd::measure::kEllipseAngle)
        placeEllipseRimMarkers(p);
}

void SliceView::pushMeasurementUndo()
{
    d_->undo_.push_back({d_->measurements_, false});
    if (d_->undo_.size() > 100)
        d_->undo_.erase(d_->undo_.begin());
    d_->redo_.clear();
}

bool SliceView::undoMeasurements()
{
    return undoMask();
}

void SliceView::setMeasurementNote(int index, const QString& text)
{
    if (index < 0 || index >= static_cast<int>(d_->measurements_.size()))
        return;
    d_->measurements_[index].label = text.toStdString();
    rebuildMeasurementActors();
    requestRender();
}

void SliceView::refreshLastMeasurementActors()
{
    if (d_->measurements_.empty())
        return;
    rebuildMeasurementActors();
    d_->renderer_->ResetCameraClippingRange();
    requestRender();
}

void SliceView::setModalityOverride(const QString& text)
{
    if (!hasVolume() || text == d_->modality_)
        return;
    d_->modality_ = text;
    rebuildMeasurementActors();
    requestRender();
}

void SliceView::rebuildMeasurementActors()
{
    while (d_->records_.size() > d_->measurements_.size()) {
        if (d_->records_.back().label)
            d_->renderer_->RemoveActor2D(d_->records_.back().label);
        dropLevelLabels(d_->records_.back(), 0);
        d_->records_.pop_back();
    }
    d_->records_.resize(d_->measurements_.size());
    if (d_->labelRects_.size() != d_->measurements_.size())
        d_->labelRects_.assign(d_->measurements_.size(), {0, 0, 0, 0});

    const double r = devicePixelRatioValue();
    const MeasurementStyle& style = loadMeasurementStyle();
    const double perPixel = worldUnitsPerPixel();
    const int width = d_->renderer_->GetSize()[0];
    const int fontSize = measurementFontSize();

    MeasurementLabelContext ctx;
    ctx.view = this;
    ctx.unitKind = qd::measure::unitKindForCalibration(d_->volume_.calibration.kind);
    ctx.modality = d_->modality_;
    ctx.suvFactor = d_->volume_.petSuvFactor > 0 ? d_->volume_.petSuvFactor : d_->suvSourceFactor_;
    ctx.slabMode = d_->slabMode_;
    ctx.slabThickness = d_->slabThickness_;
    ctx.regionStats = [this](const Measurement& m) { return measurementRegionStats(m); };

    auto points = vtkSmartPointer<vtkPoints>::New();
    auto lines = vtkSmartPointer<vtkCellArray>::New();
    auto colours = colourArray();
    auto arrowPoints = vtkSmartPointer<vtkPoints>::New();
    auto arrowLines = vtkSmartPointer<vtkCellArray>::New();
    auto arrowColours = colourArray();
    auto dashPoints = vtkSmartPointer<vtkPoints>::New();
    auto dashLines = vtkSmartPointer<vtkCellArray>::New();
    auto dashColours = colourArray();
    d_->dashWorld_.clear();
    const int n = static_cast<int>(d_->measurements_.size());
    for (int i = 0; i < n; ++i) {
        // Two-point knee and length-width measures are drawn with their
        // full templates.
        Measurement working;
        bool expand =
            (d_->measurements_[i].type == qd::measure::kKnee ||
             d_->measurements_[i].type == qd::measure::kLengthWidth) &&
            d_->measurements_[i].points.size() == 2 &&
            qd::measure::distance2d(d_->measurements_[i].points[0], d_->measurements_[i].points[1]) > 0;
        if (expand) {
            working = d_->measurements_[i];
            normalizeMeasurementPoints(working);
        }
        const bool last = i == n - 1;
        // A spine labelling being dragged already shows its names on even
        // points between the two ends.
        const QStringList levelNames =
            d_->measurements_[i].type == qd::measure::kSpineLevels
                ? qd::measure::splitCodeList(QString::fromStdString(d_->measurements_[i].label))
                : QStringList();
        if (d_->measurements_[i].type == qd::measure::kSpineLevels && d_->drawing_ && last &&
            d_->measurements_[i].points.size() == 2 && levelNames.size() >= 3) {
            working = d_->measurements_[i];
            working.points = qd::measure::evenPoints(working.points[0], working.points[1],
                                                     static_cast<int>(levelNames.size()));
            expand = true;
        }
        const Measurement& m = expand ? working : d_->measurements_[i];
        MeasureRecord& rec = d_->records_[i];
        rec.shown = hasVolume() && measurementVisibleOn(m, d_->axis_, d_->slice_);
        rec.colour = measurementColor(m.ownerTag);
        std::vector<qd::measure::Point2> projected;
        rec.projection = !rec.shown && measurementProjection(m, projected);
        rec.shown = rec.shown || rec.projection;
        rec.spine = m.type == qd::measure::kSpineLevels;
        if (!rec.shown) {
            if (rec.label)
                rec.label->VisibilityOff();
            for (auto& l : rec.levelLabels)
                l->VisibilityOff();
            continue;
        }
        // A measurement just started is not drawn until its points part.
        const bool tooShort = d_->drawing_ && last && m.points.size() == 2 &&
                              m.type != qd::measure::kPolygon && m.type != qd::measure::kFreehand &&
                              m.type != qd::measure::kSpineLevels && m.type != qd::measure::kOpenPolyline &&
                              qd::measure::distance2d(m.points[0], m.points[1]) < 3.0 * perPixel * r;
        const double depth = measurementDepth(m);
        rec.points.clear();
        rec.outline.clear();
        std::vector<qd::measure::Point2> outline;
        if (rec.projection) {
            outline = projected;
            for (const auto& p : projected)
                rec.points.push_back(planeToWorld(p, depth));
        } else if (!tooShort) {
            for (const auto& p : m.points)
                rec.points.push_back(planeToWorld(p, depth));
            outline = rec.spine ? spineTickOutline(m.points, 26.0 * perPixel * r)
                                : measurementOutline(m, !(d_->polygonPlacing_ && last));
        }
        for (const auto& p : outline)
            rec.outline.push_back(planeToWorld(p, depth));
        if (rec.projection)
            rec.handles = false;
        else if (m.type == qd::measure::kFreehand)
            rec.handles = m.polygon;
        else if (m.type == qd::measure::kSpineLevels || m.type == qd::measure::kOpenPolyline)
            rec.handles = false;
        else if (m.type == qd::measure::kTextArrow)
            rec.handles = m.points.size() >= 2;
        else
            rec.handles = true;

        QString text;
        rec.hasLabel = false;
        rec.rightJustified = false;
        rec.movedByHand = false;
        if (!rec.spine)
            dropLevelLabels(rec, 0);
        if (tooShort) {
        } else if (rec.spine) {
            drawSpineLabelling(rec, m, depth, fontSize);
            ctx.before = std::span<const Measurement>(d_->measurements_.data(), static_cast<std::size_t>(i));
            const QString summary = measurementLabelText(m, ctx);
            if (rec.hasLabel && !summary.isEmpty())
                text = QStringLiteral("Spine Labeling\n") + summary;
            rec.hasLabel = !text.isEmpty();
        } else if (m.type == qd::measure::kArrow || m.type == qd::measure::kTextArrow) {
            const std::size_t at = m.type == qd::measure::kTextArrow && m.points.size() > 1 ? 1 : 0;
            if (at < m.points.size())
                rec.anchor = planeToWorld(m.points[at], depth);
            if (m.type == qd::measure::kTextArrow)
                text = QString::fromStdString(m.label);
            rec.hasLabel = m.type == qd::measure::kTextArrow && !text.isEmpty();
            rec.points.clear();
        } else if (!outline.empty()) {
            std::size_t hi = 0, lo = 0;
            for (std::size_t k = 1; k < outline.size(); ++k) {
                if (outline[k][0] > outline[hi][0])
                    hi = k;
                if (outline[k][0] < outline[lo][0])
                    lo = k;
            }
            if (m.type == qd::measure::kOpenPolyline)
                hi = lo = outline.size() - 1;
            const auto hiDisplay = worldToDisplay(planeToWorld(outline[hi], depth));
            const auto loDisplay = worldToDisplay(planeToWorld(outline[lo], depth));
            const double depthDisplay = [&] {
                const Point3 w = planeToWorld(outline[hi], depth);
                d_->renderer_->SetWorldPoint(w[0], w[1], w[2], 1.0);
                d_->renderer_->WorldToDisplay();
                double d[3];
                d_->renderer_->GetDisplayPoint(d);
                return d[2];
            }();
            std::array<double, 2> at;
            if (hiDisplay[0] <= 0.6 * width) {
                at = {hiDisplay[0] + 12.0 * r, hiDisplay[1]};
            } else {
                at = {loDisplay[0] - 12.0 * r, loDisplay[1]};
                rec.rightJustified = true;
            }
            d_->renderer_->SetDisplayPoint(at[0], at[1], depthDisplay);
            d_->renderer_->DisplayToWorld();
            double w[4];
            d_->renderer_->GetWorldPoint(w);
            if (w[3] != 0.0)
                rec.anchor = {w[0] / w[3], w[1] / w[3], w[2] / w[3]};
            // A label the user moved stays where it was dropped; the
            // alignment chosen above still applies.
            if (m.labelMoved && !rec.projection) {
                rec.anchor = planeToWorld(m.labelPosition, depth);
                rec.movedByHand = true;
            }
            ctx.before = std::span<const Measurement>(d_->measurements_.data(), static_cast<std::size_t>(i));
            text = measurementLabelText(m, ctx);
            rec.hasLabel = true;
        }

        if (!rec.label) {
            rec.label = vtkSmartPointer<MeasureLabelActor>::New();
            d_->renderer_->AddActor2D(rec.label);
        }
        styleMeasurementLabel(rec.label, fontSize);
        auto* tp = rec.label->GetTextProperty();
        if (rec.rightJustified)
            tp->SetJustificationToRight();
        else
            tp->SetJustificationToLeft();
        const QByteArray utf8 = text.toUtf8();
        const char* current = rec.label->GetInput();
        if (!current || utf8 != current)
            rec.label->SetInput(utf8.constData());
        rec.label->GetPositionCoordinate()->SetCoordinateSystemToWorld();
        rec.label->SetPosition(rec.anchor[0], rec.anchor[1]);
        rec.label->GetPositionCoordinate()->SetValue(rec.anchor[0], rec.anchor[1], rec.anchor[2]);
        rec.label->SetVisibility(rec.hasLabel && !text.isEmpty());

        if (rec.projection && rec.outline.size() >= 2) {
            // Dashes 6 pixels long with 4-pixel gaps, the pattern running on
            // across vertices, each dash a line of its own.
            // The pattern is laid out in screen pixels from the first point,
            // where the dash and gap lengths are exact, then scaled back.
            const double unit = perPixel > 0 ? perPixel : 1.0;
            std::vector<Display2> pixels;
            for (const auto& p : outline)
                pixels.push_back({(p[0] - outline[0][0]) / unit, (p[1] - outline[0][1]) / unit});
            const auto back = [&](const Display2& q) {
                return planeToWorld({outline[0][0] + q[0] * unit, outline[0][1] + q[1] * unit}, depth);
            };
            for (const auto& dash : dashSegments(pixels, 6.0 * r, 4.0 * r)) {
                const std::array<Point3, 2> ends{back(dash[0]), back(dash[1])};
                const vtkIdType ids[2] = {dashPoints->InsertNextPoint(ends[0].data()),
                                          dashPoints->InsertNextPoint(ends[1].data())};
                dashLines->InsertNextCell(2, ids);
                addColour(dashColours, rec.colour, 1);
                d_->dashWorld_.push_back(ends);
            }
        } else if (rec.outline.size() >= 2) {
            // Arrows draw 1.3 times wider than the other outlines.
            const bool arrow = m.type == qd::measure::kArrow;
            std::vector<vtkIdType> ids;
            for (const auto& w : rec.outline)
                ids.push_back((arrow ? arrowPoints : points)->InsertNextPoint(w.data()));
            (arrow ? arrowLines : lines)->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
            addColour(arrow ? arrowColours : colours, rec.colour, 1);
        }
    }
    const auto fill = [&](vtkActor* actor, vtkPoints* p, vtkCellArray* c, vtkUnsignedCharArray* k,
                          double width) {
        auto poly = vtkSmartPointer<vtkPolyData>::New();
        poly->SetPoints(p);
        poly->SetLines(c);
        poly->GetCellData()->SetScalars(k);
        auto* mapper = vtkPolyDataMapper::SafeDownCast(actor->GetMapper());
        mapper->SetInputData(poly);
        mapper->SetColorModeToDirectScalars();
        mapper->SetScalarModeToUseCellData();
        mapper->ScalarVisibilityOn();
        actor->GetProperty()->SetLineWidth(static_cast<float>(width));
        actor->SetVisibility(c->GetNumberOfCells() > 0);
    };
    fill(d_->measureLines_, points, lines, colours, style.lineWidth * r);
    fill(d_->measureArrows_, arrowPoints, arrowLines, arrowColours, 1.3 * style.lineWidth * r);
    if (!d_->measureDashes_) {
        d_->measureDashes_ = vtkSmartPointer<vtkActor>::New();
        d_->measureDashes_->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
        d_->measureDashes_->PickableOff();
        d_->renderer_->AddActor(d_->measureDashes_);
    }
    fill(d_->measureDashes_, dashPoints, dashLines, dashColours, style.lineWidth * r);
    // curved path and shared centre line follow the slice and camera
    rebuildCurve();
    redrawCenterline();
}

void SliceView::refreshMeasurementVisibility()
{
    rebuildMeasurementActors();
}

void SliceView::updateMeasurementOverlay()
{
    if (!d_->labelFrames_)
        return;
    const double d = devicePixelRatioValue();
    auto framePoints = vtkSmartPointer<vtkPoints>::New();
    auto frameCells = vtkSmartPointer<vtkCellArray>::New();
    auto frameColours = colourArray();
    auto leaderPoints = vtkSmartPointer<vtkPoints>::New();
    auto leaderCells = vtkSmartPointer<vtkCellArray>::New();
    auto handlePoints = vtkSmartPointer<vtkPoints>::New();
    auto handleCells = vtkSmartPointer<vtkCellArray>::New();
    auto handleColours = colourArray();
    d_->labelRects_.assign(d_->records_.size(), {0, 0, 0, 0});

    const int* size = d_->renderer_->GetSize();
    const bool dragging = d_->draggedPoint_ >= 0;
    std::vector<LabelBox> placed;
    const int n = std::min(static_cast<int>(d_->records_.size()), static_cast<int>(d_->measurements_.size()));
    for (int i = 0; i < n; ++i) {
        MeasureRecord& rec = d_->records_[i];
        if (!rec.shown)
            continue;
        const Measurement& m = d_->measurements_[i];

        std::vector<Display2> pointsOnScreen;
        for (const auto& w : rec.points)
            pointsOnScreen.push_back(worldToDisplay(w));

        if (rec.handles && i == d_->hoveredMeasurement_ && !d_->drawing_ && !d_->polygonPlacing_ &&
            !dragging) {
            // Box-like shapes show only the handle under the pointer.
            const bool onlyHovered = m.type == qd::measure::kRectangle || m.type == qd::measure::kEllipse ||
                                     m.type == qd::measure::kFreehand || m.type == qd::measure::kCircle ||
                                     m.type == qd::measure::kEllipseAngle ||
                                     m.type == qd::measure::kLengthWidth;
            for (int k = 0; k < static_cast<int>(pointsOnScreen.size()); ++k) {
                if (onlyHovered && k != d_->hoveredMeasurementHandle_)
                    continue;
                appendCircle(handlePoints, handleCells, pointsOnScreen[k][0], pointsOnScreen[k][1], 6 * d);
                addColour(handleColours, rec.colour, 1);
            }
        }
        if (d_->selectedVertex_[0] == i && !d_->drawing_ && !dragging && d_->selectedVertex_[1] >= 0 &&
            d_->selectedVertex_[1] < static_cast<int>(pointsOnScreen.size())) {
            const auto& v = pointsOnScreen[d_->selectedVertex_[1]];
            appendCircle(handlePoints, handleCells, v[0], v[1], 6 * d);
            appendCircle(handlePoints, handleCells, v[0], v[1], 3 * d);
            addColour(handleColours, rec.colour, 2);
        }

        // Level names of a spine labelling: a box each, where they stand.
        for (std::size_t k = 0; k < rec.levelLabels.size() && k < rec.levelAnchors.size(); ++k) {
            vtkTextActor* level = rec.levelLabels[k];
            const char* name = level->GetInput();
            if (!level->GetVisibility() || !name || !*name)
                continue;
            double lwh[2] = {0, 0};
            level->GetSize(d_->renderer_, lwh);
            if (!(lwh[0] > 0) || !(lwh[1] > 0))
                continue;
            const Display2 at = worldToDisplay(rec.levelAnchors[k]);
            const double p = 4 * d;
            const LabelBox box{at[0] - lwh[0] - p, at[1] - lwh[1] / 2 - p, lwh[0] + 2 * p, lwh[1] + 2 * p};
            appendRoundedBox(framePoints, frameCells, box, 4 * d);
            addColour(frameColours, rec.colour, 1);
            placed.push_back(box);
        }

        const char* text = rec.label ? rec.label->GetInput() : nullptr;
        if (!rec.hasLabel || !rec.label || !rec.label->GetVisibility() || !text || !*text)
            continue;
        // Back on its anchor to read where it would be.
        rec.label->GetPositionCoordinate()->SetCoordinateSystemToWorld();
        rec.label->GetPositionCoordinate()->SetValue(rec.anchor[0], rec.anchor[1], rec.anchor[2]);
        double wh[2] = {0, 0};
        rec.label->GetSize(d_->renderer_, wh);
        std::vector<Display2> outline;
        for (const auto& w : rec.outline)
            outline.push_back(worldToDisplay(w));
        if (!(wh[0] > 0) || !(wh[1] > 0))
            continue;
        Display2 position = worldToDisplay(rec.anchor);
        if (!rec.movedByHand && outline.size() >= 2) {
            LabelPlacementInput in;
            in.anchor = position;
            in.width = wh[0];
            in.height = wh[1];
            in.rightJustified = rec.rightJustified;
            in.outline = outline;
            in.viewportWidth = size[0];
            in.viewportHeight = size[1];
            in.dpr = d;
            position = placeLabel(in, placed);
            rec.label->GetPositionCoordinate()->SetCoordinateSystemToDisplay();
            rec.label->GetPositionCoordinate()->SetValue(position[0], position[1], 0);
        }
        // The frame behind the text, in the measurement's colour.
        const double p = 4 * d;
        LabelBox box{position[0] - (rec.rightJustified ? wh[0] : 0.0) - p, position[1] - wh[1] / 2 - p,
                     wh[0] + 2 * p, wh[1] + 2 * p};
        appendRoundedBox(framePoints, frameCells, box, 4 * d);
        addColour(frameColours, rec.colour, 1);
        placed.push_back(box);
        d_->labelRects_[i] = {box.x, box.y, box.w, box.h};

        Display2 from{0, 0}, to{0, 0};
        if (nearestFrameMidpoint(pointsOnScreen, box, from, to) &&
            std::hypot(to[0] - from[0], to[1] - from[1]) > 10 * d) {
            for (const auto& dash : dashedLine(from, to, 2 * d, 5 * d)) {
                const vtkIdType ids[2] = {leaderPoints->InsertNextPoint(dash[0][0], dash[0][1], 0),
                                          leaderPoints->InsertNextPoint(dash[1][0], dash[1][1], 0)};
                leaderCells->InsertNextCell(2, ids);
            }
        }
    }
    setShape(d_->labelFrames_, framePoints, frameCells, frameColours, true);
    setShape(d_->leaderLines_, leaderPoints, leaderCells, nullptr, false);
    d_->leaderLines_->GetProperty()->SetLineWidth(static_cast<float>(d));
    setShape(d_->measureHandles_, handlePoints, handleCells, handleColours, false);
    d_->measureHandles_->GetProperty()->SetLineWidth(
        static_cast<float>(loadMeasurementStyle().lineWidth * d));
}

int SliceView::measurementTypeForTool(int tool)
{
    switch (tool) {
    case 3:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    case 10:
        return 4;
    case 11:
        return 5;
    case 12:
        return 6;
    case 13:
        return 7;
    case 17:
        return 8;
    case 18:
        return 9;
    case 19:
        return 10;
    case 21:
        return 11;
    case 23:
        return 12;
    case 24:
        return 13;
    case 27:
        return 14;
    default:
        return -1;
    }
}

void SliceView::closePolygon()
{
    if (d_->measurements_.empty())
        return;
    auto& pts = d_->measurements_.back().points;
    if (!pts.empty())
        pts.pop_back(); // the moving point
    bool cancel = pts.size() <= 1;
    // Quick double presses leave repeated points at the end.
    while (!cancel && pts.size() > 1 && qd::measure::distance2d(pts.back(), pts[pts.size() - 2]) < 1e-6) {
        pts.pop_back();
        cancel = pts.size() <= 1;
    }
    if (cancel || pts.size() <= 2) {
        setTool(d_->tool_);
        return;
    }
    d_->drawing_ = false;
    d_->polygonPlacing_ = false;
    refreshLastMeasurementActors();
    emit measurementFinished(static_cast<int>(d_->measurements_.size()) - 1);
}

bool SliceView::placeMeasurementPoint(const std::array<double, 2>& q)
{
    if (!hasVolume() || !std::isfinite(q[0]) || !std::isfinite(q[1]))
        return false;
    const bool inProgress = d_->drawing_ && !d_->measurements_.empty();
    if (inProgress && d_->multiClickLabelling_) {
        auto& m = d_->measurements_.back();
        m.points.push_back(q);
        const auto names = qd::measure::splitCodeList(QString::fromStdString(m.label));
        if (m.points.size() < static_cast<std::size_t>(names.size())) {
            refreshLastMeasurementActors();
            return true;
        }
        d_->drawing_ = false;
        d_->multiClickLabelling_ = false;
        refreshLastMeasurementActors();
        emit measurementFinished(static_cast<int>(d_->measurements_.size()) - 1);
        return true;
    }
    if (inProgress && d_->polygonPlacing_) {
        auto& pts = d_->measurements_.back().points;
        const double tol = d_->renderer_->GetSize()[1] >= 1 ? 8.0 * worldUnitsPerPixel() : 8.0;
        if (pts.size() > 3 && qd::measure::distance2d(q, pts.front()) <= tol) {
            closePolygon();
            return true;
        }
        if (!pts.empty())
            pts.back() = q;
        pts.push_back(q);
        refreshLastMeasurementActors();
        return true;
    }
    if (inProgress && d_->nextPressAddsPair_) {
        d_->measurements_.back().points.push_back(q);
        d_->measurements_.back().points.push_back(q);
        d_->nextPressAddsPair_ = false;
        refreshLastMeasurementActors();
        return true;
    }
    if (inProgress && d_->awaitingFinalPoint_) {
        auto& pts = d_->measurements_.back().points;
        if (pts.size() > 2)
            pts[2] = q;
        else
            pts.push_back(q);
        d_->drawing_ = false;
        d_->awaitingFinalPoint_ = false;
        refreshLastMeasurementActors();
        emit measurementFinished(static_cast<int>(d_->measurements_.size()) - 1);
        return true;
    }
    const int type = measurementTypeForTool(d_->tool_);
    if (type < 0)
        return false;
    Measurement m;
    m.type = type;
    m.axis = d_->axis_;
    m.slice = std::max(d_->slice_, 0);
    m.points.push_back(q);
    if (type != qd::measure::kFreehand && type != qd::measure::kOpenPolyline)
        m.points.push_back(q);
    if (type == qd::measure::kSpineLevels) {
        // The region the descriptions name ("SAG T2 COLUNA CERVICAL" is
        // cervical); the stored region only when they name none.
        const int named = spineRegionFromSeries(d_->volume_);
        const QStringList names = spineLevelNames(named >= 0 ? named : spineRegion());
        m.label = names.join(QLatin1Char(',')).toStdString();
        if (spineManualPlacement()) {
            m.points.pop_back();
            d_->multiClickLabelling_ = true;
        }
    }
    pushMeasurementUndo();
    d_->highlighted_ = -1;
    d_->polygonPlacing_ = type == qd::measure::kPolygon;
    m.ownerTag = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    d_->measurements_.push_back(std::move(m));
    d_->drawing_ = true;
    refreshLastMeasurementActors();
    return true;
}

} // namespace qd::view
