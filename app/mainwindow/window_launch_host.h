// The main window as the launch-link room sees it: forwarding lines only.
#pragma once

#include "app/launch/launch_host.h"

namespace qd::app {

class MainWindow;

class WindowLaunchHost : public LaunchHost
{
public:
    explicit WindowLaunchHost(MainWindow& window) : window_(window) {}

    QWidget* hostWidget() override;
    DatabasePanel* databasePanel() const override;
    std::vector<qd::dicom::SeriesInfo> storedSeries(const QString& studyUid) override;
    QString openStudyUid() const override;
    QString activeStudyUid() const override;
    void openSeriesList(const std::vector<qd::dicom::SeriesInfo>& series,
                        std::function<void(bool)> done) override;
    void openFolder(const QString& folder, std::function<void(bool)> done) override;
    void openZip(const QString& archive, std::function<void(bool)> done, bool import,
                 const QString& targetFolder) override;
    void importFolder(const QString& folder) override;
    void importFiles(const std::vector<std::filesystem::path>& files, const QString& label,
                     const QString& source) override;
    bool importsBusy() const override;
    void showStatus(const QString& text, bool working) override;
    void showBar(int value, int maximum) override;
    void hideBar() override;
    void readingQueueStudyOpened(const QString& studyUid, bool outsideQueue) override;
    void closeResumeBar() override;
    void setPortalReportsUrl(const QUrl& url) override;
    void armSameDayCheck(const QString& studyUid) override;
    bool hasPacsPanel() const override;
    bool completeStudyOnPacs(const QString& studyUid, const std::map<std::string, int>& seriesCounts,
                             const QSet<QString>& knownSops) override;
    void holdCompletionLock(const QString& studyUid, std::shared_ptr<examrefresh::StudyLock> lock) override;
    void refreshAfterImport(const QString& studyUid) override;

private:
    MainWindow& window_;
};

} // namespace qd::app
