// The main window's side of reports: one report window per study across all
// main windows, the report context built from the open study (or the study
// database), the hooks the window installs in it, the template library, and
// the critical-finding evaluation of every saved report.
#pragma once

#include "report/critical/critical_config.h"
#include "report/document/report_context.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qd::app {

class MainWindow;
class ReportDialog;

class ReportRoom : public QObject
{
    Q_OBJECT
public:
    // The room of a window, made on first use (its child).
    static ReportRoom* of(MainWindow* window);
    // Wires the report windows to the workstation's services (audit,
    // presentation mode, log, user-error texts); done once per process.
    static void installServices();
    // The data folder's "Laudos".
    static std::filesystem::path reportsFolder();
    // The report window open for a study in any main window, or null.
    static ReportDialog* openDialogFor(const QString& studyUid);
    // The report windows this main window opened that are still there.
    QList<ReportDialog*> openDialogs() const;

    // Opens (or brings up) the report of the study in the active pane; says
    // so when no study is open.
    ReportDialog* openForActive();
    ReportDialog* openForStudy(const QString& studyUid);
    // Closes this window's report windows of studies other than `keep`
    // (each asks about unsaved text first and may stay open).
    void closeOtherStudies(const QString& keep);
    void openHistoryForActive();
    void openTemplates();

    // The context of a study: from the window's series when it is open,
    // else from the study database.
    ReportContext contextFor(const QString& studyUid) const;

    // Critical findings of a saved report or draft: evaluated against the
    // table (loaded once per run) and stored as the study's automatic mark.
    void evaluateCriticalFindings(const QString& studyUid,
                                  const std::vector<std::pair<std::string, std::string>>& sections,
                                  const QString& source);

protected:
    // Closing the main window first closes its report windows, each with
    // its question: unsaved text is never dropped with the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReportRoom(MainWindow* window);
    void hookDialog(ReportDialog* dialog, const QString& studyUid);
    QString activeStudy() const;

    MainWindow* window_ = nullptr;
};

} // namespace qd::app
