// The main window's PACS dock: the panel it holds, the road of its files into
// the study database, and its messages on the status line.
#include "app/mainwindow/main_window.h"
#include "app/pacs/pacs_import_link.h"
#include "app/pacs/pacs_panel.h"
#include "db/library/image_library.h"
#include "db/study_database.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace qd::app {

void MainWindow::wirePacsPanel()
{
    // One primary panel per process: the first window that is neither an
    // extra monitor's nor the automatic report's runs the storage receiver.
    const bool primary = !primaryWindow_ && !autoReportWindow_;
    pacsPanel_ = new PacsPanel(qd::db::libraryFolder(qd::db::dataFolder()) / "Recebidos", pacsDock_, primary);
    pacsDock_->setWidget(pacsPanel_);
    linkPacsToDatabase(pacsPanel_, databasePanel_);
    // What the import completion does with downloads (mainwindow_imports.cpp).
    connect(pacsPanel_, &PacsPanel::retrieveFinished, this, &MainWindow::retrieveFinished);
    connect(pacsPanel_, &PacsPanel::studyArriving, this, &MainWindow::studyArriving);
    connect(pacsPanel_, &PacsPanel::openRequested, this, &MainWindow::studiesRequestedForOpening);
    connect(pacsPanel_, &PacsPanel::studyCompleted, this, &MainWindow::studyCompleted);

    connect(pacsPanel_, &PacsPanel::busy, this, [this](const QString& message) {
        showStatusPlain(message, true);
        showBusyBar(0, 0);
    });
    connect(pacsPanel_, &PacsPanel::progress, this,
            [this](int done, int total) { showBusyBar(done, total); });
    connect(pacsPanel_, &PacsPanel::finished, this, [this](const QString& message) {
        hideBusyBar();
        showStatusPlain(message);
    });
    connect(pacsPanel_, &PacsPanel::detachToggled, this, [this] {
        if (pacsDock_->isFloating()) {
            pacsDock_->setFloating(false);
            return;
        }
        pacsDock_->setFloating(true);
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry().adjusted(40, 40, -40, -40);
            QRect frame = pacsDock_->geometry();
            frame.setSize(frame.size().boundedTo(area.size()));
            frame.moveCenter(area.center());
            pacsDock_->setGeometry(frame);
        }
        pacsDock_->show();
        pacsDock_->raise();
        pacsDock_->activateWindow();
    });
    connect(pacsDock_, &QDockWidget::topLevelChanged, pacsPanel_, &PacsPanel::setDetached);
}

void MainWindow::showPacsPanel()
{
    pacsDockWanted_ = true;
    pacsDock_->show();
    pacsDock_->raise();
    if (pacsPanel_)
        pacsPanel_->nameField()->setFocus();
}

} // namespace qd::app
