// Construction, registry and window-level operations of the main window.
#include "app/mainwindow/main_window.h"

#include "app/log/program_log.h"
#include "app/theme/station_finish.h"
#include "app/theme/theme_mode.h"
#include "db/panel/database_panel.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace qd::app {
namespace {
QList<QPointer<MainWindow>>& registry()
{
    static QList<QPointer<MainWindow>> windows;
    return windows;
}
QPointer<MainWindow>& primaryWindow()
{
    static QPointer<MainWindow> w;
    return w;
}

void finishLater(std::function<void(bool)> done, bool ok, QObject* context)
{
    if (done)
        QTimer::singleShot(0, context, [done = std::move(done), ok] { done(ok); });
}
} // namespace

MainWindow::MainWindow(QWidget* parent, MainWindow* primary, bool reportWorker)
    : QMainWindow(parent), reportWorker_(reportWorker), primary_(primary)
{
    setObjectName(QStringLiteral("janelaPrincipal"));
    qd::view::setStationPaneFinisher(&qd::ui::installStationFinish);
    setWindowTitle(QStringLiteral("Orvane Pro"));
    if (!primary && !reportWorker && !primaryWindow())
        primaryWindow() = this;
    if (!reportWorker)
        registry().append(this);

    stack_ = new QStackedWidget(this);
    grid_ = new qd::view::ViewerGrid(stack_);
    stack_->addWidget(grid_);
    setCentralWidget(stack_);

    // The study list reaches the log and presentation mode through these.
    DatabasePanel::setLogWriter([](const QString& line) { logLine(line); });
    DatabasePanel::setPresentationNames([] { return qd::view::presentationMode(); },
                                        [](const QString& name) { return qd::view::demoPatientName(name); });
    auto* dock = new QDockWidget(tr("Banco de estudos"), this);
    dock->setObjectName(QStringLiteral("databaseDock"));
    databasePanel_ = new DatabasePanel(qd::db::dataFolder(), dock);
    databasePanel_->setMinimumWidth(260);
    dock->setWidget(databasePanel_);
    addDockWidget(Qt::LeftDockWidgetArea, dock);

    mouseTools_ = new QActionGroup(this);
    mouseTools_->setExclusive(true);

    buildMenus();
    statusBar();
    resize(1280, 800);
    if (!primary && !reportWorker) {
        const QByteArray geometry = QSettings().value(QStringLiteral("window/geometry")).toByteArray();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
    }
}

MainWindow::~MainWindow()
{
    registry().removeAll(QPointer<MainWindow>());
    registry().removeAll(this);
    if (primaryWindow() == this)
        primaryWindow() = nullptr;
}

void MainWindow::buildMenus()
{
    viewMenu_ = menuBar()->addMenu(tr("&Exibir"));
    viewMenu_->setObjectName(QStringLiteral("menuExibir"));
    ThemeMode::instance()->addLightThemeAction(this, viewMenu_);
    helpMenu_ = menuBar()->addMenu(tr("Aju&da"));
    helpMenu_->setObjectName(QStringLiteral("menuAjuda"));
}

MainWindow* MainWindow::primary()
{
    return primaryWindow();
}

MainWindow* MainWindow::current(MainWindow* fallback)
{
    if (auto* active = qobject_cast<MainWindow*>(QApplication::activeWindow()))
        return active;
    if (primaryWindow() && primaryWindow()->isVisible())
        return primaryWindow();
    for (const auto& w : registry())
        if (w && w->isVisible())
            return w;
    return fallback;
}

qd::view::ViewerGrid* MainWindow::viewerGrid() const
{
    return workspaceShown_ && workspaceGrid_ ? workspaceGrid_ : grid_;
}

qd::view::SliceView* MainWindow::activeView() const
{
    return viewerGrid()->activeView();
}

void MainWindow::openPaths(const QStringList& paths, std::function<void(bool)> done, bool)
{
    logLine(QStringLiteral("Abrir: %1 caminho(s)").arg(paths.size()));
    emit openRequested(paths);
    // The series loaders are not part of this build: nothing was opened.
    finishLater(std::move(done), false, this);
}

void MainWindow::openLaunchUrl(const QString& link, std::function<void(bool)> done)
{
    emit launchUrlRequested(link);
    finishLater(std::move(done), false, this);
}

void MainWindow::importFolder(const QString& folder)
{
    if (databasePanel_)
        databasePanel_->importFolder(folder);
}

void MainWindow::swapWorkspaceGrid()
{
    if (!workspaceGrid_) {
        workspaceGrid_ = new qd::view::ViewerGrid(stack_);
        stack_->addWidget(workspaceGrid_);
    }
    workspaceShown_ = !workspaceShown_;
    stack_->setCurrentWidget(workspaceShown_ ? workspaceGrid_ : grid_);
}

void MainWindow::openPreferences(bool showSpecialPage)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("PreferencesDialog"));
    dialog->setWindowTitle(tr("Preferências"));
    dialog->setProperty("qdPaginaEspecial", showSpecialPage);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void MainWindow::startSessionKeeper(bool mayOfferResume)
{
    if (keeperTimer_)
        return;
    mayOfferResume_ = mayOfferResume;
    keeperTimer_ = new QTimer(this);
    keeperTimer_->setInterval(10000);
    connect(keeperTimer_, &QTimer::timeout, this, &MainWindow::saveSessionSnapshot);
    keeperTimer_->start();
}

void MainWindow::saveSessionSnapshot()
{
    // Nothing opens studies in this build yet, so there is nothing to keep.
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!reportWorker_ && !primary_)
        QSettings().setValue(QStringLiteral("window/geometry"), saveGeometry());
    QMainWindow::closeEvent(event);
}

} // namespace qd::app
