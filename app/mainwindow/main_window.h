// The workstation's main window: menus, viewer grid, study-list dock and
// status bar; most features of the program are methods of this class.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class QActionGroup;
class QMenu;
class QStackedWidget;
class QTimer;

namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

class DatabasePanel;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // primary: the primary window for an extra-monitor window, null for the
    // primary window itself; reportWorker: a hidden window for automatic
    // reports (never shown).
    explicit MainWindow(QWidget* parent = nullptr, MainWindow* primary = nullptr, bool reportWorker = false);
    ~MainWindow() override;

    // The active window when it is a main window, else the primary window
    // when visible, else the first visible main window, else fallback.
    static MainWindow* current(MainWindow* fallback);
    static MainWindow* primary();

    // Slice view of the active pane of the grid in use.
    qd::view::SliceView* activeView() const;
    qd::view::ViewerGrid* viewerGrid() const;

    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    DatabasePanel* databasePanel() const { return databasePanel_; }
    QActionGroup* mouseToolGroup() const { return mouseTools_; }
    bool isReportWorkerWindow() const { return reportWorker_; }

    // Opens files, folders, DICOMDIR files or ZIP archives in the background;
    // done (may be empty) gets the outcome on the GUI thread.
    void openPaths(const QStringList& paths, std::function<void(bool)> done, bool flag);
    // Opens the exam a RIS launch link names; done as for openPaths.
    void openLaunchUrl(const QString& link, std::function<void(bool)> done);
    // Hands a folder (or disc) to the study list's import queue.
    void importFolder(const QString& folder);

    // Swaps the grid in use with the assistant's workspace grid.
    void swapWorkspaceGrid();
    bool workspaceShown() const { return workspaceShown_; }

    // Opens the preferences window-modal over this window and returns at once.
    void openPreferences(bool showSpecialPage);

    // Starts (once) the periodic session snapshot and its close watcher.
    void startSessionKeeper(bool mayOfferResume);
    bool sessionKeeperRunning() const { return keeperTimer_ != nullptr; }

signals:
    // An open was asked for; the loaders pick it up from here.
    void openRequested(const QStringList& paths);
    void launchUrlRequested(const QString& link);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void saveSessionSnapshot();

    bool reportWorker_ = false;
    QPointer<MainWindow> primary_;
    QStackedWidget* stack_ = nullptr;
    qd::view::ViewerGrid* grid_ = nullptr;
    qd::view::ViewerGrid* workspaceGrid_ = nullptr;
    bool workspaceShown_ = false;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    DatabasePanel* databasePanel_ = nullptr;
    QActionGroup* mouseTools_ = nullptr;
    QTimer* keeperTimer_ = nullptr;
    bool mayOfferResume_ = false;
};

} // namespace qd::app
