// What the launch-link opening and the RIS downloads need of the window that
// shows the exam. The window implements it; the room never includes the
// window's header.
#pragma once

#include "dicom/series_info.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace qd::app {

class DatabasePanel;
namespace examrefresh {
class StudyLock;
}

class LaunchHost
{
public:
    virtual ~LaunchHost() = default;

    virtual QWidget* hostWidget() = 0;
    virtual DatabasePanel* databasePanel() const = 0;
    // The study's series as the local database holds them (no file read).
    virtual std::vector<qd::dicom::SeriesInfo> storedSeries(const QString& studyUid) = 0;
    // The study UID of the first series on screen; empty when none.
    virtual QString openStudyUid() const = 0;
    // The study of the active pane (the first series when none); empty when none.
    virtual QString activeStudyUid() const = 0;

    virtual void openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series,
                                std::function<void(bool)> done) = 0;
    virtual void openFolder(const QString& folder, std::function<void(bool)> done) = 0;
    virtual void openZip(const QString& archive, std::function<void(bool)> done, bool import,
                         const QString& targetFolder) = 0;
    virtual void importFolder(const QString& folder) = 0;
    virtual void importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                             const QString& source) = 0;
    // A database import runs or waits in this window.
    virtual bool importsBusy() const = 0;

    // The status title (a working text or a plain result) and its bar.
    virtual void showStatus(const QString& text, bool working) = 0;
    virtual void showBar(int value, int maximum) = 0;
    virtual void hideBar() = 0;

    virtual void readingQueueStudyOpened(const QString& studyUid, bool outsideQueue) = 0;
    virtual void closeResumeBar() = 0;
    // The patient-portal reports address of the last link (invalid: none).
    virtual void setPortalReportsUrl(const QUrl& url) = 0;
    // A launch link opened its study: the same-day check 1.5 s later.
    virtual void armSameDayCheck(const QString& studyUid) = 0;

    // The PACS panel's completion of a study; false when it did not start.
    virtual bool hasPacsPanel() const = 0;
    virtual bool completeStudyOnPacs(const QString& studyUid, const std::map<std::string, int>& seriesCounts,
                                     const QSet<QString>& knownSops) = 0;
    // Keeps the study's lock until the PACS panel reports the completion's end.
    virtual void holdCompletionLock(const QString& studyUid,
                                    std::shared_ptr<examrefresh::StudyLock> lock) = 0;
    // The open series list of the study is refreshed when its import ends.
    virtual void refreshAfterImport(const QString& studyUid) = 0;
};

} // namespace qd::app
