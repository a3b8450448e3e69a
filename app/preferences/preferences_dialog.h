// The preferences window: a side list of pages over a page stack, with the
// signals the main window answers. Its pages come with the preferences
// themselves; until then the window says so.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;
class QMenuBar;
class QStackedWidget;

namespace qd::app {

class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // menuBar: the window's menus (for the shortcut page); samples: image
    // files for the overlay preview.
    PreferencesDialog(QMenuBar* menuBar, const QStringList& samples, QWidget* parent = nullptr);

    const QStringList& samplePaths() const { return samples_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // Opens the hanging-protocol editor with the dialog as parent.
    std::function<QDialog*()> openHangingEditor;
    // Shows the assistant's page ("Sovra") first; false while it is not there.
    bool selectAssistantPage();
    int pageCount() const;

signals:
    void overlayChanged();
    void leftToolChanged(int tool);
    void mcpEnabled(bool on);
    void dashboardRequested();
    void doseReportRequested();
    void indicatorsRequested();

private:
    QMenuBar* menuBar_ = nullptr;
    QStringList samples_;
    QListWidget* pageList_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

} // namespace qd::app
