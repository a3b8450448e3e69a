// The fusion (and subtraction) layer of a slice view: the second volume laid
// over the shown one, its first display range, its colours and its placement.
#include "dicom/geometry/matrix4.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/lut/colour_maps.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QColor>
#include <QSettings>

#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageStack.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkMatrixToLinearTransform.h>
#include <vtkPointData.h>
#include <vtkTextActor.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qd::view {
namespace {

const QString kLutSetting = QStringLiteral("fusao/lutPadrao");

struct LutChoice
{
    int mode = 0;
    int table = -1;
    bool inverted = false;
};

// A settings text read back as a colour choice; unknown texts fall back to
// the "HotMetal" table.
LutChoice parseLutKey(const QString& key)
{
    LutChoice c;
    if (key.startsWith(QStringLiteral("clut:"))) {
        const QString name = key.mid(5);
        for (int i = 0; i < kColourMapCount; ++i)
            if (colourMapName(i) == name) {
                c.table = i;
                break;
            }
    } else if (key == QStringLiteral("map:HotIron")) {
    } else if (key == QStringLiteral("map:Rainbow")) {
        c.mode = 1;
    } else if (key == QStringLiteral("gray")) {
        c.mode = 2;
    } else if (key == QStringLiteral("gray-inv")) {
        c.mode = 2;
        c.inverted = true;
    } else {
        c.table = defaultFusionColorTable();
    }
    return c;
}

// The first display range of a layer without an SUV factor: from the 95th to
// the 99.8th percentile of the sampled values above the lowest 2 % of the
// scalar range, so that background and a few hot voxels do not set it.
std::array<double, 2> derivedRange(vtkImageData* image)
{
    double range[2] = {0.0, 0.0};
    image->GetScalarRange(range);
    const double lo = range[0], hi = range[1];
    vtkDataArray* scalars = image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
    if (!scalars || !(hi - lo > 0.0))
        return {lo, hi};
    constexpr int kBins = 4096;
    std::vector<long long> bins(kBins, 0);
    const long long n = scalars->GetNumberOfTuples();
    const long long step = std::max<long long>(1, n / 2000000);
    const double floor = lo + 0.02 * (hi - lo);
    long long counted = 0;
    for (long long i = 0; i < n; i += step) {
        const double v = scalars->GetComponent(i, 0);
        if (!(v > floor))
            continue;
        const int b = std::clamp(static_cast<int>((v - lo) / (hi - lo) * (kBins - 1)), 0, kBins - 1);
        ++bins[static_cast<std::size_t>(b)];
        ++counted;
    }
    if (counted == 0)
        return {lo, hi};
    const auto valueAt = [&](double fraction) {
        const long long target = static_cast<long long>(std::ceil(fraction * static_cast<double>(counted)));
        long long running = 0;
        for (int b = 0; b < kBins; ++b) {
            running += bins[static_cast<std::size_t>(b)];
            if (running >= target)
                return (b + 0.5) * (hi - lo) / (kBins - 1) + lo;
        }
        return hi;
    };
    return {valueAt(0.95), valueAt(0.998)};
}

} // namespace

QString defaultFusionLutKey()
{
    return QSettings().value(kLutSetting, QStringLiteral("clut:HotMetal")).toString();
}

void setDefaultFusionLutKey(const QString& key)
{
    QSettings().setValue(kLutSetting, key);
}

int defaultFusionColorTable()
{
    static const int index = [] {
        for (int i = 0; i < kColourMapCount; ++i)
            if (colourMapName(i) == QStringLiteral("HotMetal"))
                return i;
        return -1;
    }();
    return index;
}

void SliceView::setFusionImage(const qd::dicom::Volume& volume, const QString& name)
{
    if (!volume.image || !hasVolume())
        return;
    const bool hadLayer = hasFrontLayer();
    d_->fusion_ = volume;
    d_->fusionName_ = name;
    d_->mappers_[1]->SetInputData(d_->fusion_.image);
    placeFusionLayer();

    LayerWindow window;
    if (d_->fusion_.petSuvFactor > 0.0) {
        window.low = 0.0;
        window.high = std::max(1e-6, 5.0 / d_->fusion_.petSuvFactor);
    } else {
        const auto r = derivedRange(d_->fusion_.image);
        window.low = r[0];
        window.high = r[1];
    }
    window.high = std::max(window.high, window.low + 0.001);
    d_->frontWindow_ = window;

    setLayerInStack(d_->slices_[1], true);
    d_->stack_->SetActiveLayer(0);
    applyLookupTable();
    // A first layer starts from the saved colour choice; a replaced one
    // keeps the colours the user picked.
    if (!hadLayer)
        applyDefaultFusionLut();
    else
        applyFusionLut();
    rebuildMeasurementActors();
}

void SliceView::setFusionMatrix(const std::array<double, 16>& matrix)
{
    // A matrix that is not finite would send the layer off the screen.
    if (!std::all_of(matrix.begin(), matrix.end(), [](double v) { return std::isfinite(v); }))
        return;
    d_->fusionMatrix_ = matrix;
    if (!hasFrontLayer())
        return;
    placeFusionLayer();
    rebuildMeasurementActors();
    updateOverlayText();
    requestRender();
}

void SliceView::placeFusionLayer()
{
    if (!hasFrontLayer() || !hasVolume())
        return;
    std::array<double, 16> layerToVolume{};
    qd::dicom::multiplyMatrices(layerToVolume, d_->fusionMatrix_,
                                qd::dicom::volumeToVolume(d_->fusion_, d_->volume_));
    auto fixed = vtkSmartPointer<vtkMatrix4x4>::New();
    fixed->DeepCopy(layerToVolume.data());
    // The reslice plane is followed live: the placement concatenates the
    // view's own plane matrix, so every oblique turn carries the layer along.
    auto plane = vtkSmartPointer<vtkMatrixToLinearTransform>::New();
    plane->SetInput(d_->oblique4_);
    d_->fusionPlacement_ = vtkSmartPointer<vtkTransform>::New();
    d_->fusionPlacement_->PreMultiply();
    d_->fusionPlacement_->Concatenate(plane);
    d_->fusionPlacement_->Concatenate(fixed);
    d_->slices_[1]->SetUserTransform(d_->fusionPlacement_);
}

void SliceView::setFusionLut(int mode)
{
    d_->fusionMode_ = mode;
    d_->fusionTable_ = -1;
    d_->fusionInverted_ = false;
    applyFusionLut();
}

void SliceView::setFusionClut(int index)
{
    d_->fusionTable_ = index >= 0 && index < kColourMapCount ? index : -1;
    applyFusionLut();
}

void SliceView::setFusionGrayInverted(bool on)
{
    d_->fusionInverted_ = on;
    applyFusionLut();
}

void SliceView::setFusionOpacity(double opacity)
{
    if (std::isnan(opacity))
        return;
    d_->fusionOpacity_ = std::clamp(opacity, 0.05, 1.0);
    applyFusionLut();
}

void SliceView::setFusionRange(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return;
    d_->frontWindow_.low = low;
    d_->frontWindow_.high = std::max(high, low + 1e-6);
    applyFusionLut();
}

QString SliceView::fusionLutKey() const
{
    if (d_->fusionTable_ >= 0 && d_->fusionTable_ < kColourMapCount)
        return QStringLiteral("clut:") + colourMapName(d_->fusionTable_);
    switch (d_->fusionMode_) {
    case 0:
        return QStringLiteral("map:HotIron");
    case 1:
        return QStringLiteral("map:Rainbow");
    case 2:
        return d_->fusionInverted_ ? QStringLiteral("gray-inv") : QStringLiteral("gray");
    default:
        return {};
    }
}

void SliceView::applyDefaultFusionLut()
{
    const LutChoice c = parseLutKey(defaultFusionLutKey());
    d_->fusionMode_ = c.mode;
    d_->fusionTable_ = c.table;
    d_->fusionInverted_ = c.inverted;
    applyFusionLut();
}

void SliceView::applyFusionLut()
{
    if (!hasFrontLayer())
        return;
    const bool opaque = d_->fusionMode_ == 2 || d_->fusionName_.startsWith(tr("Subtração"));
    const bool withTable = d_->fusionTable_ >= 0 && d_->fusionTable_ < kColourMapCount;
    auto lut = vtkSmartPointer<vtkLookupTable>::New();
    lut->SetNumberOfTableValues(256);
    lut->SetTableRange(d_->frontWindow_.low, d_->frontWindow_.high);
    std::array<double, 4> first{0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        double r = v, g = v, b = v;
        if (withTable) {
            const double x = d_->fusionInverted_ ? 1.0 - v : v;
            const int at = std::clamp(static_cast<int>(std::lround(255.0 * x)), 0, 255);
            const Rgb8& c = colourMap(d_->fusionTable_)[static_cast<std::size_t>(at)];
            r = c[0] / 255.0;
            g = c[1] / 255.0;
            b = c[2] / 255.0;
        } else if (d_->fusionMode_ == 0) {
            // Hot iron; a PET layer starts at black, others at dark orange
            // so that low values still read as layer.
            const double d = d_->fusion_.petSuvFactor <= 0.0 ? 0.4 + 0.6 * v : v;
            r = std::min(1.0, 2.0 * d);
            g = std::clamp(2.0 * d - 0.6, 0.0, 1.0);
            b = std::clamp(4.0 * d - 3.0, 0.0, 1.0);
        } else if (d_->fusionMode_ == 1) {
            const QColor c = QColor::fromHsvF(0.7 * (1.0 - v), 1.0, 1.0);
            r = c.redF();
            g = c.greenF();
            b = c.blueF();
        } else {
            const double grey = d_->fusionInverted_ ? 1.0 - v : v;
            r = g = b = grey;
        }
        const double alpha = opaque ? 1.0 : std::min(1.0, 4.0 * v);
        lut->SetTableValue(i, r, g, b, alpha);
        if (i == 0)
            first = {r, g, b, alpha};
    }
    lut->SetUseBelowRangeColor(true);
    if (opaque)
        lut->SetBelowRangeColor(first[0], first[1], first[2], 1.0);
    else
        lut->SetBelowRangeColor(0.0, 0.0, 0.0, 0.0);
    lut->SetUseAboveRangeColor(false);
    lut->BuildSpecialColors();
    auto* prop = d_->slices_[1]->GetProperty();
    prop->SetInterpolationTypeToLinear();
    prop->SetLookupTable(lut);
    prop->UseLookupTableScalarRangeOn();
    prop->SetOpacity(d_->fusionOpacity_);
    updateOverlayText();
    requestRender();
}

void SliceView::setWindowingLayer(int target)
{
    d_->windowFrontLayer_ = target == 1;
    updateOverlayText();
    requestRender();
}

Point3 SliceView::screenAxisToWorld(double right, double up, double outOfScreen) const
{
    vtkCamera* camera = d_->renderer_->GetActiveCamera();
    double dop[3], viewUp[3];
    camera->GetDirectionOfProjection(dop);
    camera->GetViewUp(viewUp);
    const double r[3] = {dop[1] * viewUp[2] - dop[2] * viewUp[1], dop[2] * viewUp[0] - dop[0] * viewUp[2],
                         dop[0] * viewUp[1] - dop[1] * viewUp[0]};
    double display[3];
    for (int i = 0; i < 3; ++i)
        display[i] = right * r[i] + up * viewUp[i] - outOfScreen * dop[i];
    // Display space is the plane matrix times volume space: back through its
    // rotation (transposed).
    Point3 v{0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            v[static_cast<std::size_t>(c)] += d_->oblique4_->GetElement(k, c) * display[k];
    return v;
}

std::array<double, 16> SliceView::viewAxisRotation(double degrees) const
{
    vtkCamera* camera = d_->renderer_->GetActiveCamera();
    double focal[3];
    camera->GetFocalPoint(focal);
    Point3 centre{0, 0, 0};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            centre[static_cast<std::size_t>(c)] +=
                d_->oblique4_->GetElement(k, c) * (focal[k] - d_->oblique4_->GetElement(k, 3));
    const Point3 axis = screenAxisToWorld(0, 0, 1);
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    const double rot[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                           t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                           t * x * z - s * y, t * y * z + s * x, t * z * z + c};
    std::array<double, 16> m{};
    for (int i = 0; i < 3; ++i) {
        double moved = 0;
        for (int j = 0; j < 3; ++j) {
            m[static_cast<std::size_t>(4 * i + j)] = rot[3 * i + j];
            moved += rot[3 * i + j] * centre[static_cast<std::size_t>(j)];
        }
        m[static_cast<std::size_t>(4 * i + 3)] = centre[static_cast<std::size_t>(i)] - moved;
    }
    m[15] = 1;
    return m;
}

void SliceView::setSuvSource(const qd::dicom::Volume& source, const QString& name)
{
    const double factor = source.image ? source.petSuvFactor : 0.0;
    if (factor == d_->suvSourceFactor_ && name == d_->suvSourceName_)
        return;
    d_->suvSourceFactor_ = factor > 0.0 ? factor : 0.0;
    d_->suvSourceName_ = d_->suvSourceFactor_ > 0.0 ? name : QString();
    setNotice(d_->suvSourceName_.isEmpty() ? QString()
                                           : tr("SUV calculado pela série %1").arg(d_->suvSourceName_));
    rebuildMeasurementActors();
}

double SliceView::suvSourceFactor() const
{
    return d_->suvSourceFactor_;
}

QString SliceView::suvSourceName() const
{
    return d_->suvSourceName_;
}

QString SliceView::noticeText() const
{
    if (!d_->noticeText_ || !d_->noticeText_->GetVisibility() || !d_->noticeText_->GetInput())
        return {};
    return QString::fromUtf8(d_->noticeText_->GetInput());
}

} // namespace qd::view
