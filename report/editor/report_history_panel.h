// The version history side panel of the report window: every saved state of
// the report, newest first, gathered off the GUI thread; the chosen one is
// compared word by word with the text on screen and can be restored into
// the editor (it is saved only by the next save).
#pragma once

#include "report/store/report_files.h"

#include <QFrame>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace qd::app {

class ReportHistoryPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ReportHistoryPanel(QWidget* parent);

    void setReport(const QString& reportPath, const QString& examTitle);
    std::function<QString()> currentText;
    std::function<void(const QString&)> restore;

    void refresh();
    const std::vector<ReportHistoryEntry>& entries() const { return entries_; }
    QListWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restoreButton_; }
    bool loading() const { return loading_; }

signals:
    void loaded();

private:
    void showEntry(int row);
    void restoreSelected();

    QString reportPath_;
    QString examTitle_;
    std::vector<ReportHistoryEntry> entries_;
    int generation_ = 0;
    bool loading_ = false;
    QLabel* status_ = nullptr;
    QListWidget* list_ = nullptr;
    QTextBrowser* diff_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
};

} // namespace qd::app
