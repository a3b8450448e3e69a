// The smart measure in the slice view: which presses it takes, applying the
// engine's steps to the measurement list, and its status texts.
#include "view/overlay/number_text.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QUuid>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace qd::view {

using qd::measure::Measurement;
using qd::measure::Point2;
namespace smart = qd::measure::smart;

namespace {

constexpr int kSmartTool = 28;

// The kind names come in Portuguese from the recogniser.
QString kindText(int kind)
{
    return QCoreApplication::translate("SmartMeasure", smart::kindName(kind).c_str());
}

} // namespace

void SliceView::rebindSmart()
{
    if (smartState_.rebind(axis_, slice_, volume_.image.Get())) {
        smartTag_ = {};
        emit smartHint(QString());
    }
}

void SliceView::cancelSmartStroke()
{
    smartState_.clear();
    smartTag_ = {};
    emit smartHint(QString());
}

bool SliceView::smartWantsClick(int x, int y)
{
    if (tool_ != kSmartTool || !hasVolume())
        return false;
    const auto q = displayToPlanePoint(x, y);
    if (!q)
        return false;
    rebindSmart();
    const double time = static_cast<double>(frameClockMs());
    const double px = displayPixelSize();
    const double scale = px * std::max(devicePixelRatioValue(), 1.0);
    if (!smart::wantsClick(smartState_, *q, time, scale))
        return false;
    const std::string excluded = smartState_.secondClickOffer ? smartTag_.tag : std::string();
    const bool sized = renderer_->GetSize()[1] >= 1;
    const double pointRadius = sized ? 7.0 * px : 7.0;
    const double segmentRadius = sized ? 5.0 * px : 5.0;
    const int axis = axis_;
    const int slice = slice_;
    const int hit = smart::hitMeasurement(
        measurements_, *q, excluded,
        [axis, slice](const Measurement& m) {
            return m.axis == axis &&
                   (m.slice == slice || m.type == qd::measure::kKnee || m.type == qd::measure::kSpineLevels);
        },
        pointRadius, segmentRadius);
    if (hit >= 0) {
        cancelSmartStroke();
        return false;
    }
    int handle = -1;
    const int i = pickMeasurement(*q, handle);
    if (i >= 0 && measurements_[i].ownerTag != excluded &&
        (handle == -3 || (handle == -2 && measurements_[i].type == qd::measure::kTextArrow))) {
        cancelSmartStroke();
        return false;
    }
    return true;
}

void SliceView::smartPress(const Point2& p)
{
    if (tool_ != kSmartTool || !hasVolume())
        return;
    rebindSmart();
    const double scale = displayPixelSize() * std::max(devicePixelRatioValue(), 1.0);
    smartApply(smart::press(smartState_, p, static_cast<double>(frameClockMs()), scale));
}

bool SliceView::smartTab()
{
    if (tool_ != kSmartTool || drawing_ || smartState_.alternatives.size() < 2)
        return false;
    rebindSmart();
    smartApply(smart::nextAlternative(smartState_));
    return true;
}

void SliceView::smartApply(const smart::Step& step)
{
    if (step.action != smart::kNothing) {
        const auto result = smart::applyStep(
            step, measurements_, smartTag_, axis_, std::max(slice_, 0),
            [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); },
            [this] { pushMeasurementUndo(); });
        if (result.reset) {
            cancelSmartStroke();
            return;
        }
        const int i = result.index;
        if (result.place == smart::ApplyResult::kRemove) {
            if (i >= 0 && i < static_cast<int>(labelRects_.size()))
                labelRects_.erase(labelRects_.begin() + i);
            if (result.dropUndo && !undo_.empty())
                undo_.pop_back();
            drawing_ = false;
            rebuildMeasurementActors();
            requestRender();
        } else if (result.place == smart::ApplyResult::kUpdate) {
            drawing_ = smartTag_.previewLive;
            rebuildMeasurementActors();
            requestRender();
        } else if (result.place == smart::ApplyResult::kNew) {
            selected_ = -1;
            drawing_ = smartTag_.previewLive;
            refreshLastMeasurementActors();
        }
        if (result.finished && i >= 0)
            emit measurementFinished(i);
        if (result.changed)
            emit measurementsChanged();
    }

    QString text;
    switch (step.hint) {
    case smart::kKeepHint:
        return;
    case smart::kWaitingOtherEnd:
        text =
            QCoreApplication::translate("SmartMeasure", "Medir: clique do outro lado da lesão (eixo longo)");
        break;
    case smart::kDistanceMade:
        text = QCoreApplication::translate("SmartMeasure",
                                           "Medir: distância · clique ao lado: ângulo ou eixo curto");
        break;
    case smart::kAlternativesHint:
    case smart::kSingleResult: {
        text = QCoreApplication::translate("SmartMeasure", "Medir: %1").arg(kindText(step.candidate.kind));
        const double a = smart::candidateAreaCm2(step.candidate);
        if (a > 0.0 && hasVolume()) {
            Measurement temp;
            temp.type = step.candidate.type;
            temp.axis = axis_;
            temp.points = step.candidate.points;
            const auto area = measurementArea(temp, a * 100.0);
            if (area.unit == qd::measure::kMillimetres)
                text += QStringLiteral(" %1 cm²").arg(formatNumber(2, area.value / 100.0));
        }
        const auto& alternatives = smartState_.alternatives;
        if (alternatives.size() >= 2) {
            const auto& next =
                alternatives[(static_cast<std::size_t>(smartState_.index) + 1) % alternatives.size()];
            text += QCoreApplication::translate("SmartMeasure", " · Tab: trocar para %1")
                        .arg(kindText(next.kind));
        }
        break;
    }
    case smart::kNothingMeasured:
        text = QCoreApplication::translate("SmartMeasure", "Medir: traço curto, nada medido");
        break;
    default:
        return;
    }
    emit smartHint(text);
}

} // namespace qd::view
