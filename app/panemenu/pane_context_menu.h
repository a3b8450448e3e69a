// The context menu of a viewer pane: the curve points of the curved layout,
// the question over a measurement, or the full menu of series, pointer and
// measurement tools, layouts, contour editing, undo and the main menus, built
// anew from the pane and the window on every request.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace qd::dicom {
struct SeriesInfo;
}
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class StatusLabel;

struct PaneMenuHost
{
    std::function<qd::view::ViewerGrid*()> grid;
    std::function<StatusLabel*()> status;
    std::function<const std::vector<qd::dicom::SeriesInfo>&()> seriesList;
    std::function<int(int pane)> paneSeries; // -1 for none
    std::function<QActionGroup*()> toolGroup;
    // The window's own actions and menus, by object name (null when absent).
    std::function<QAction*(const QString&)> action;
    std::function<QMenu*(const QString&)> menu;
    // The twelve grid-size actions in menu order.
    std::function<std::vector<QAction*>()> gridSizeActions;
    std::function<void(int series, int pane)> loadSeries;
    std::function<void(int pane)> closeView;
    std::function<bool()> reconstructionLayout;
    std::function<bool()> curvedLayout;
    // The report side: whether the pane's image may go to the open report
    // PDF, and sending it; a measurement to the report.
    std::function<bool(qd::view::SliceView*)> reportAcceptsPane;
    std::function<void(int pane)> addPaneImageToReportPdf;
    std::function<void(qd::view::SliceView*, int)> sendMeasurementToReport;
    QWidget* window = nullptr;
};

class PaneContextMenu : public QObject
{
    Q_OBJECT
public:
    PaneContextMenu(PaneMenuHost host, QObject* parent);

    // The handler of a pane's contextMenuRequested: returns when the menu or
    // the question box closes.
    void showPaneContextMenu(int pane, const QPoint& globalPos);
    // The full menu (step 3) for the active pane, not shown; parented to the
    // window and deleted with it unless the caller deletes it first.
    QMenu* buildFullMenu(int pane);
    QAction* toolAction(int toolId) const;
    void addMirrorAction(QMenu* menu, QAction* source, const QString& text, const QString& iconName);

    // The undo key as the platform writes it ("Ctrl+Z" here).
    static QString undoKeyText();

private:
    void noticeOnTools(const QString& text);

    PaneMenuHost host_;
};

} // namespace qd::app
