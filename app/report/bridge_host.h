// What the image-to-report bridges (key images, image measurements and cards,
// report-check sources) read from and ask of the main window that owns them.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace qd::dicom {
struct SeriesInfo;
}
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class MainWindow;
class StatusLabel;

class BridgeHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The host of a window, made on first use (a child of the window); null
    // for a null window. The window's side defines it.
    static BridgeHost* of(MainWindow* window);

    virtual MainWindow* window() const = 0;
    virtual QWidget* windowWidget() const = 0;
    virtual const std::vector<qd::dicom::SeriesInfo>& seriesList() const = 0;
    virtual qd::view::ViewerGrid* viewerGrid() const = 0;
    virtual QString activeStudyUid() const = 0;
    virtual qd::view::SliceView* activeView() const = 0;
    // The index in seriesList() of the pane's series; -1 for none.
    virtual int paneSeries(int pane) const = 0;
    virtual StatusLabel* statusLabel() const = 0;
    // The assistant's workspace grid is on screen; swapping puts the other up.
    virtual bool workspaceShown() const = 0;
    virtual void swapWorkspaceGrid() = 0;
    virtual bool isReportWorkerWindow() const = 0;
    virtual bool hasDatabasePanel() const = 0;
    // What the RIS launch link named: its exam, its study, the studies it
    // listed, and the RIS exam of each study; all empty without a link.
    struct RisLaunch
    {
        QString exam;
        QString study;
        QStringList studies;
        QHash<QString, QString> examByStudy;
    };
    virtual RisLaunch risLaunch() const = 0;
};

} // namespace qd::app
