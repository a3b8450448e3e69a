// The main window as the reading queue sees it: forwarding lines only.
#pragma once

#include "app/readingqueue/reading_queue.h"

namespace qd::app {

class MainWindow;

class WindowQueueHost : public ReadingQueueHost
{
public:
    explicit WindowQueueHost(MainWindow& window) : window_(window) {}
    DatabasePanel* databasePanel() const override;
    QString studyOnScreen() const override;
    void openStudyQuick(const QString& studyUid) override;
    void showStatus(const QString& text) override;
    void clearPendingOpenLists() override;

private:
    MainWindow& window_;
};

} // namespace qd::app
