// Publishing a view's spine labellings to the other views and naming the
// level of the current slice from what the views have published.
#include "view/interaction/spine_publish.h"

#include "dicom/geometry/volume_geometry.h"
#include "measure/engine/measure_math.h"
#include "measure/engine/spine_levels.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

namespace {

std::array<double, 3> transformPoint(const qd::dicom::Matrix4& m, const std::array<double, 3>& p)
{
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[static_cast<std::size_t>(r)] =
            m[static_cast<std::size_t>(4 * r)] * p[0] + m[static_cast<std::size_t>(4 * r + 1)] * p[1] +
            m[static_cast<std::size_t>(4 * r + 2)] * p[2] + m[static_cast<std::size_t>(4 * r + 3)];
    return out;
}

bool finitePoint(const std::array<double, 3>& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

} // namespace

std::vector<PublishedSpineLabelling>& publishedSpineLabellings()
{
    static std::vector<PublishedSpineLabelling> entries;
    return entries;
}

std::vector<PublishedSpineLabelling> spineLabellingsOf(const SliceView* view, const qd::dicom::Volume& volume,
                                                       const std::vector<qd::measure::Measurement>& list,
                                                       bool skipLast)
{
    std::vector<PublishedSpineLabelling> out;
    vtkImageData* image = volume.image;
    if (!image)
        return out;
    const double* origin = image->GetOrigin();
    const double* spacing = image->GetSpacing();
    const std::size_t count = skipLast && !list.empty() ? list.size() - 1 : list.size();
    for (std::size_t i = 0; i < count; ++i) {
        const qd::measure::Measurement& m = list[i];
        if (m.type != qd::measure::kSpineLevels || m.points.size() < 2 || m.axis < 0 || m.axis > 2)
            continue;
        const int axis = m.axis;
        const int slice = std::max(m.slice, 0);
        const int u = axis == 0 ? 1 : 0;
        const int v = axis == 2 ? 1 : 2;
        const double depth = origin[axis] + slice * spacing[axis];
        const qd::dicom::Matrix4 toPatient = qd::dicom::sliceToPatient(volume, axis, slice);
        PublishedSpineLabelling entry;
        entry.view = view;
        entry.volume = image;
        entry.study = volume.studyUid;
        entry.frameOfReference = volume.frameOfReferenceUid;
        entry.byIdentifiers = volume.hasGeometry;
        for (const auto& p : m.points) {
            std::array<double, 3> w{};
            w[static_cast<std::size_t>(u)] = p[0];
            w[static_cast<std::size_t>(v)] = p[1];
            w[static_cast<std::size_t>(axis)] = depth;
            entry.points.push_back(volume.hasGeometry ? transformPoint(toPatient, w) : w);
        }
        entry.names = qd::measure::splitCodeList(QString::fromStdString(m.label));
        out.push_back(std::move(entry));
    }
    return out;
}

bool withdrawSpineLabellings(const SliceView* view)
{
    auto& entries = publishedSpineLabellings();
    const auto end = std::remove_if(entries.begin(), entries.end(),
                                    [view](const PublishedSpineLabelling& e) { return e.view == view; });
    const bool any = end != entries.end();
    entries.erase(end, entries.end());
    return any;
}

QString spineLevelFromPublished(const std::vector<PublishedSpineLabelling>& entries,
                                const qd::dicom::Volume& volume, int axis, int slice,
                                const std::array<double, 3>& centre, const std::array<double, 3>& normal)
{
    if (!volume.image || entries.empty() || !finitePoint(centre) || !finitePoint(normal))
        return {};
    const qd::dicom::Matrix4 toPatient = qd::dicom::sliceToPatient(volume, axis, std::max(slice, 0));
    const std::array<double, 3> patientCentre = transformPoint(toPatient, centre);
    const std::array<double, 3> ahead =
        transformPoint(toPatient, {centre[0] + normal[0], centre[1] + normal[1], centre[2] + normal[2]});
    const std::array<double, 3> patientNormal{ahead[0] - patientCentre[0], ahead[1] - patientCentre[1],
                                              ahead[2] - patientCentre[2]};
    for (const PublishedSpineLabelling& e : entries) {
        QString text;
        if (e.byIdentifiers) {
            const bool sameStudy = volume.hasGeometry && !e.study.empty() && e.study == volume.studyUid;
            const bool frameClash = !e.frameOfReference.empty() && !volume.frameOfReferenceUid.empty() &&
                                    e.frameOfReference != volume.frameOfReferenceUid;
            if (!sameStudy || frameClash)
                continue;
            text = qd::measure::spineLevelAt(e.points, e.names, patientCentre, patientNormal);
        } else {
            if (!e.volume || e.volume.GetPointer() != volume.image.Get())
                continue;
            text = qd::measure::spineLevelAt(e.points, e.names, centre, normal);
        }
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// ------------------------------------------------------- the view's side

void SliceView::publishSpineLabels()
{
    const bool removed = withdrawSpineLabellings(this);
    bool added = false;
    if (hasVolume() && !d_->oblique_ && !d_->beingDestroyed_) {
        auto mine = spineLabellingsOf(this, d_->volume_, d_->measurements_, d_->drawing_);
        added = !mine.empty();
        auto& entries = publishedSpineLabellings();
        for (auto& e : mine)
            entries.push_back(std::move(e));
    }
    if (!removed && !added)
        return;
    const std::vector<SliceView*> views = liveViews(); // a copy, whatever a redraw does
    for (SliceView* view : views) {
        view->updateOverlayText();
        view->requestRender();
    }
}

QString SliceView::spineLevelText() const
{
    if (!hasVolume() || d_->oblique_ || publishedSpineLabellings().empty())
        return {};
    double bounds[6];
    d_->sliced_->GetBounds(bounds);
    std::array<double, 3> centre{};
    for (int i = 0; i < 3; ++i)
        centre[static_cast<std::size_t>(i)] = (bounds[2 * i] + bounds[2 * i + 1]) / 2.0;
    centre[static_cast<std::size_t>(d_->axis_)] = sliceWorldPosition();
    std::array<double, 3> normal{0, 0, 0};
    normal[static_cast<std::size_t>(d_->axis_)] = 1.0;
    return spineLevelFromPublished(publishedSpineLabellings(), d_->volume_, d_->axis_, d_->slice_, centre,
                                   normal);
}

} // namespace qd::view
