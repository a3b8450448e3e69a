// Grid of slice-view panes and the frame of station panes.
#include "view/viewer_grid.h"

#include "view/slice_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace qd::view {
namespace {
std::function<void(QWidget*)>& finisher()
{
    static std::function<void(QWidget*)> fn;
    return fn;
}
} // namespace

void setStationPaneFinisher(std::function<void(QWidget*)> fn)
{
    finisher() = std::move(fn);
}

ViewerGrid::ViewerGrid(QWidget* parent) : QWidget(parent)
{
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    for (int i = 0; i < kPaneCount; ++i) {
        panes_[i] = new SliceView(this);
        panes_[i]->setObjectName(QStringLiteral("painel%1").arg(i));
        panes_[i]->hide();
    }
    layOut();
}

SliceView* ViewerGrid::pane(int index) const
{
    return (index >= 0 && index < kPaneCount) ? panes_[index] : nullptr;
}

void ViewerGrid::setGridSize(int rows, int columns)
{
    rows_ = std::clamp(rows, 1, kMaxRows);
    columns_ = std::clamp(columns, 1, kMaxColumns);
    if (active_ >= rows_ * columns_)
        active_ = 0;
    layOut();
}

void ViewerGrid::setActivePane(int index)
{
    if (index >= 0 && index < rows_ * columns_)
        active_ = index;
}

void ViewerGrid::layOut()
{
    for (auto* p : panes_) {
        layout_->removeWidget(p);
        p->hide();
    }
    for (int i = 0; i < rows_ * columns_; ++i) {
        layout_->addWidget(panes_[i], i / columns_, i % columns_);
        panes_[i]->show();
    }
}

QWidget* ViewerGrid::buildStationPane(QWidget* stationPanel)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("molduraEstacao"));
    auto* box = new QVBoxLayout(frame);
    box->setContentsMargins(0, 0, 0, 0);
    if (stationPanel) {
        stationPanel->setProperty("qdPainelEstacao", true);
        box->addWidget(stationPanel);
        if (finisher())
            finisher()(stationPanel);
    }
    return frame;
}

} // namespace qd::view
