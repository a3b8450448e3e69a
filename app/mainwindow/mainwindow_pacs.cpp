// The main window's PACS dock: the panel it holds, the road of its files into
// the study database, and its messages on the status line.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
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
    const bool primary = !d_->primaryWindow_ && !d_->autoReportWindow_;
    d_->pacsPanel_ =
        new PacsPanel(qd::db::libraryFolder(qd::db::dataFolder()) / "Recebidos", d_->pacsDock_, primary);
    d_->pacsDock_->setWidget(d_->pacsPanel_);
    linkPacsToDatabase(d_->pacsPanel_, d_->databasePanel_);
    // What the import completion does with downloads (mainwindow_imports.cpp).
    connect(d_->pacsPanel_, &PacsPanel::retrieveFinished, this, &MainWindow::retrieveFinished);
    connect(d_->pacsPanel_, &PacsPanel::studyArriving, this, &MainWindow::studyArriving);
    connect(d_->pacsPanel_, &PacsPanel::openRequested, this, &MainWindow::studiesRequestedForOpening);
    connect(d_->pacsPanel_, &PacsPanel::studyCompleted, this, &MainWindow::studyCompleted);

    connect(d_->pacsPanel_, &PacsPanel::busy, this, [this](const QString& message) {
        showStatusPlain(message, true);
        showBusyBar(0, 0);
    });
    connect(d_->pacsPanel_, &PacsPanel::progress, this,
            [this](int done, int total) { showBusyBar(done, total); });
    connect(d_->pacsPanel_, &PacsPanel::finished, this, [this](const QString& message) {
        hideBusyBar();
        showStatusPlain(message);
    });
    connect(d_->pacsPanel_, &PacsPanel::detachToggled, this, [this] {
        if (d_->pacsDock_->isFloating()) {
            d_->pacsDock_->setFloating(false);
            return;
        }
        d_->pacsDock_->setFloating(true);
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry().adjusted(40, 40, -40, -40);
            QRect frame = d_->pacsDock_->geometry();
            frame.setSize(frame.size().boundedTo(area.size()));
            frame.moveCenter(area.center());
            d_->pacsDock_->setGeometry(frame);
        }
        d_->pacsDock_->show();
        d_->pacsDock_->raise();
        d_->pacsDock_->activateWindow();
    });
    connect(d_->pacsDock_, &QDockWidget::topLevelChanged, d_->pacsPanel_, &PacsPanel::setDetached);
}

void MainWindow::showPacsPanel()
{
    d_->pacsDockWanted_ = true;
    d_->pacsDock_->show();
    d_->pacsDock_->raise();
    if (d_->pacsPanel_)
        d_->pacsPanel_->nameField()->setFocus();
}

} // namespace qd::app
