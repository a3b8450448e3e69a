// The study-list panel of the main window: for now its frame, which the main
// window and the theme already hold on to.
#pragma once

#include <QWidget>

namespace qd::app {

class DatabasePanel : public QWidget
{
    Q_OBJECT
public:
    explicit DatabasePanel(QWidget* parent = nullptr);

    // Re-reads the critical-finding and priority marks of the listed studies
    // and redraws them (after a theme change).
    void updateRowMarks();
    // Queues a folder (or disc) for import into the local library.
    void importFolder(const QString& folder);

signals:
    void importRequested(const QString& folder);
};

} // namespace qd::app
