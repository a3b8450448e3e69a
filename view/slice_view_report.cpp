// What the slice view gives the report: the "+" beside a just-finished
// measurement that sends it there, and the key of the image on screen.
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QToolButton>

#include <algorithm>

namespace qd::view {

namespace {

bool& reportPlusSwitch()
{
    static bool on = false;
    return on;
}

} // namespace

void setReportPlusEnabled(bool on)
{
    reportPlusSwitch() = on;
}

bool reportPlusEnabled()
{
    return reportPlusSwitch();
}

QString SliceView::currentSliceLabel() const
{
    if (!hasVolume() || axis() != 2 || isOblique())
        return {};
    const std::vector<std::string>& keys = volume().sliceUids;
    const int slice = sliceIndex();
    return slice >= 0 && slice < static_cast<int>(keys.size())
               ? QString::fromStdString(keys[static_cast<std::size_t>(slice)])
               : QString();
}

void SliceView::setKeyImageTest(std::function<bool(const std::string&)> test)
{
    d_->keyImageTest_ = std::move(test);
}

QToolButton* SliceView::reportPlusButton() const
{
    return d_->reportPlus_;
}

void SliceView::showReportPlus(int index)
{
    const auto& list = d_->measurements_;
    if (index < 0 || index >= static_cast<int>(list.size()) || !reportPlusEnabled() || !hasVolume()) {
        d_->reportPlusId_.clear();
        if (d_->reportPlus_)
            d_->reportPlus_->hide();
        return;
    }
    d_->reportPlusId_ = list[static_cast<std::size_t>(index)].ownerTag;
    d_->reportPlusAxis_ = axis();
    d_->reportPlusSlice_ = sliceIndex();
    if (!d_->reportPlus_) {
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("+"));
        button->setFixedSize(11, 11);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(tr("Enviar para o laudo"));
        button->setStyleSheet(QStringLiteral("QToolButton { background: #2f7fd0; color: white; border: none; "
                                             "font-weight: 600; padding: 0; }"));
        button->hide();
        d_->reportPlus_ = button;
        connect(button, &QToolButton::clicked, this, [this] {
            const std::string id = d_->reportPlusId_;
            d_->reportPlusId_.clear();
            d_->reportPlus_->hide();
            const auto& measurements = d_->measurements_;
            for (std::size_t i = 0; i < measurements.size(); ++i)
                if (!id.empty() && measurements[i].ownerTag == id) {
                    emit reportPlusClicked(static_cast<int>(i));
                    return;
                }
        });
        // Shown only while the measured image is on screen, and kept beside it.
        const auto follow = [this] {
            QToolButton* plus = d_->reportPlus_;
            const auto& measurements = d_->measurements_;
            const auto it = std::find_if(measurements.begin(), measurements.end(), [&](const auto& m) {
                return !d_->reportPlusId_.empty() && m.ownerTag == d_->reportPlusId_;
            });
            if (it == measurements.end() || !hasVolume() || axis() != d_->reportPlusAxis_ ||
                sliceIndex() != d_->reportPlusSlice_ || it->points.empty() || it->axis != axis()) {
                plus->hide();
                return;
            }
            const auto at = worldToDisplay(planeToWorld(it->points.back(), measurementDepth(*it)));
            const double ratio = devicePixelRatioValue();
            plus->move(static_cast<int>(at[0] / ratio) + 6, height() - static_cast<int>(at[1] / ratio) - 17);
            plus->show();
            plus->raise();
        };
        d_->reportPlusFollow_ = follow;
        connect(this, &SliceView::sliceChanged, button, follow);
        connect(this, &SliceView::cameraMoved, button, follow);
        connect(this, &SliceView::measurementsChanged, button, follow);
    }
    d_->reportPlusFollow_();
}

} // namespace qd::view
