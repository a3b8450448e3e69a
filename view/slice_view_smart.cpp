// The smart measure in the slice view: which presses it takes, applying the
// engine's steps to the measurement list, and its status texts.
#include "view/overlay/number_text.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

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
    if (d_->smartState_.rebind(d_->axis_, d_->slice_, d_->volume_.image.Get())) {
        d_->smartTag_ = {};
        emit smartHint(QString());
    }
}

void SliceView::cancelSmartStroke()
{
    d_->smartState_.clear();
    d_->smartTag_ = {};
    emit smartHint(QString());
}

bool SliceView::smartWantsClick(int x, int y)
{
    if (d_->tool_ != kSmartTool || !hasVolume())
        return false;
    const auto q = displayToPlanePoint(x, y);
    if (!q)
        return false;
    rebindSmart();
    const double time = static_cast<double>(frameClockMs());
    const double px = displayPixelSize();
    const double scale = px * std::max(devicePixelRatioValue(), 1.0);
    if (!smart::wantsClick(d_->smartState_, *q, time, scale))
        return false;
    const std::string excluded = d_->smartState_.secondClickOffer ? d_->smartTag_.tag : std::string();
    const bool sized = d_->renderer_->GetSize()[1] >= 1;
    const double pointRadius = sized ? 7.0 * px : 7.0;
    const double segmentRadius = sized ? 5.0 * px : 5.0;
    const int axis = d_->axis_;
    const int slice = d_->slice_;
    const int hit = smart::hitMeasurement(
        d_->measurements_, *q, excluded,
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
    if (i >= 0 && d_->measurements_[i].ownerTag != excluded &&
        (handle == -3 || (handle == -2 && d_->measurements_[i].type == qd::measure::kTextArrow))) {
        cancelSmartStroke();
        return false;
    }
    return true;
}

void SliceView::smartPress(const Point2& p)
{
    if (d_->tool_ != kSmartTool || !hasVolume())
        return;
    rebindSmart();
    const double scale = displayPixelSize() * std::max(devicePixelRatioValue(), 1.0);
    smartApply(smart::press(d_->smartState_, p, static_cast<double>(frameClockMs()), scale));
}

bool SliceView::smartTab()
{
    if (d_->tool_ != kSmartTool || d_->drawing_ || d_->smartState_.alternatives.size() < 2)
        return false;
    rebindSmart();
    smartApply(smart::nextAlternative(d_->smartState_));
    return true;
}

void SliceView::smartApply(const smart::Step& step)
{
    if (step.action != smart::kNothing) {
        const auto result = smart::applyStep(
            step, d_->measurements_, d_->smartTag_, d_->axis_, std::max(d_->slice_, 0),
            [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); },
            [this] { pushMeasurementUndo(); });
        if (result.reset) {
            cancelSmartStroke();
            return;
        }
        const int i = result.index;
        if (result.place == smart::ApplyResult::kRemove) {
            if (i >= 0 && i < static_cast<int>(d_->labelRects_.size()))
                d_->labelRects_.erase(d_->labelRects_.begin() + i);
            if (result.dropUndo && !d_->undo_.empty())
                d_->undo_.pop_back();
            d_->drawing_ = false;
            rebuildMeasurementActors();
            requestRender();
        } else if (result.place == smart::ApplyResult::kUpdate) {
            d_->drawing_ = d_->smartTag_.previewLive;
            rebuildMeasurementActors();
            requestRender();
        } else if (result.place == smart::ApplyResult::kNew) {
            d_->selected_ = -1;
            d_->drawing_ = d_->smartTag_.previewLive;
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
            temp.axis = d_->axis_;
            temp.points = step.candidate.points;
            const auto area = measurementArea(temp, a * 100.0);
            if (area.unit == qd::measure::kMillimetres)
                text += QStringLiteral(" %1 cm²").arg(formatNumber(2, area.value / 100.0));
        }
        const auto& alternatives = d_->smartState_.alternatives;
        if (alternatives.size() >= 2) {
            const auto& next =
                alternatives[(static_cast<std::size_t>(d_->smartState_.index) + 1) % alternatives.size()];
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
