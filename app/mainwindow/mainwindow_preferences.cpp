// Opening the preferences from the main window and applying what the user
// changed to every open main window.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/preferences/preferences_dialog.h"
#include "app/toolsbar/bar_buttons.h"
#include "dicom/volume.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace qd::app {
namespace {

// The monitor's key as the preferences store it: maker, model and serial
// joined by bars, or its name when it has no serial.
QString monitorKey(const QScreen* screen)
{
    if (screen->serialNumber().isEmpty())
        return screen->name();
    return QStringList{screen->manufacturer(), screen->model(), screen->serialNumber()}.join(
        QLatin1Char('|'));
}

bool monitorSwitchedOff(const QScreen* screen)
{
    return screen &&
           QSettings().value(QStringLiteral("telas/desligadas")).toStringList().contains(monitorKey(screen));
}

} // namespace

void MainWindow::openPreferences(bool showSpecialPage)
{
    // Images for the overlay preview: one of the active pane's series (the
    // current slice on the acquisition plane, else the middle one), then
    // every image of the open study.
    QStringList samples;
    if (qd::view::SliceView* view = activeView(); view && view->hasVolume()) {
        const qd::dicom::Volume& volume = view->volume();
        const int count = static_cast<int>(volume.slicePaths.size());
        if (count > 0) {
            const int index = view->axis() == 2 ? std::clamp(view->sliceIndex(), 0, count - 1) : count / 2;
            samples.append(QString::fromStdString(volume.slicePaths[static_cast<std::size_t>(index)]));
        }
        if (!volume.studyUid.empty())
            for (const auto& series : d_->seriesList_)
                if (series.studyUid == volume.studyUid)
                    for (const auto& image : series.images)
                        samples.append(QString::fromStdString(image.path));
    }
    auto* dialog = new PreferencesDialog(menuBar(), samples, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The hanging-protocol editor, the dashboards and the assistant's page
    // are not in this build yet.
    dialog->openHangingEditor = [this]() -> QDialog* {
        sayNotAvailable();
        return nullptr;
    };
    connect(dialog, &PreferencesDialog::overlayChanged, this, &MainWindow::refreshAllOverlays);
    connect(dialog, &PreferencesDialog::leftToolChanged, this, [this](int tool) {
        if (QAction* a = toolsbar::toolActionById(d_->mouseTools_, tool))
            a->setChecked(true);
    });
    for (auto signal : {&PreferencesDialog::dashboardRequested, &PreferencesDialog::doseReportRequested,
                        &PreferencesDialog::indicatorsRequested})
        connect(dialog, signal, this, &MainWindow::sayNotAvailable);
    connect(dialog, &QDialog::accepted, this, &MainWindow::applyPreferencesToWindows);
    if (showSpecialPage)
        dialog->selectAssistantPage();
    dialog->open();
}

void MainWindow::applyPreferencesToWindows()
{
    applySmartMeasureSetting(this, false);
    const bool propagate = QSettings().value(QStringLiteral("propagar/ajustes"), false).toBool();
    for (MainWindow* w : openWindows())
        if (QAction* a = w->findChild<QAction*>(QStringLiteral("propagarAjustes"));
            a && a->isChecked() != propagate)
            a->setChecked(propagate);
    refreshAllExamBands();
    // Extra windows on a monitor now switched off close.
    MainWindow* primary = hasLivePrimary() ? d_->primaryWindow_.data() : this;
    const QList<QPointer<MainWindow>> extras = primary->d_->extraWindows_;
    for (const QPointer<MainWindow>& extra : extras)
        if (extra && extra->d_->monitorScreen_ && monitorSwitchedOff(extra->d_->monitorScreen_))
            extra->close();
    // and the monitors switched on get their windows.
    primary->arrangeMonitorWindows(false);
}

void MainWindow::refreshAllOverlays()
{
    QList<MainWindow*> windows = openWindows();
    windows.removeAll(this);
    for (MainWindow* w : windows + QList<MainWindow*>{this}) {
        qd::view::ViewerGrid* grid = w->viewerGrid();
        for (int i = 0; i < kPanes; ++i)
            if (qd::view::SliceView* view = grid->pane(i)) {
                view->refresh();
                view->refreshLastMeasurementActors();
            }
        if (grid->volumePaneInUse() && grid->volumeView())
            grid->volumeView()->refreshOverlay();
    }
    // The exam-date labels of the other windows first, this one's last.
    for (MainWindow* w : windows)
        w->updateExamDateLabels();
    updateExamDateLabels();
}

} // namespace qd::app
