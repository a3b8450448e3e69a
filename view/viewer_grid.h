// The grid of viewer panes (at most 3 rows by 4 columns) of the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGridLayout;

namespace qd::view {

class SliceView;

// The station pane finish lives in the interface layer above the views; it is
// handed in once at start-up.
void setStationPaneFinisher(std::function<void(QWidget*)> finisher);

class ViewerGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 3;
    static constexpr int kMaxColumns = 4;
    static constexpr int kPaneCount = kMaxRows * kMaxColumns;

    explicit ViewerGrid(QWidget* parent = nullptr);

    // Shows rows × columns panes (clamped to 1..3 × 1..4).
    void setGridSize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    SliceView* pane(int index) const;
    int activePane() const { return active_; }
    void setActivePane(int index);
    SliceView* activeView() const { return pane(active_); }

    // Wraps a station panel in the frame the grid shows it in, marks the panel
    // as a station panel and gives it the station finish.
    QWidget* buildStationPane(QWidget* stationPanel);

private:
    void layOut();

    QGridLayout* layout_ = nullptr;
    std::array<SliceView*, kPaneCount> panes_{};
    int rows_ = 1;
    int columns_ = 1;
    int active_ = 0;
};

} // namespace qd::view
