// Turns the desktop's open requests (files and launch links) and the
// single-instance hand-over into opens of the main window; requests that come
// before the window exists are held until it is shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace qd::app {

class MainWindow;

class OpenEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit OpenEventFilter(MainWindow* window = nullptr);

    void setMainWindow(MainWindow* window);
    MainWindow* mainWindow() const;

    // Empties and returns the requests held so far, in arrival order.
    QStringList takePending();
    const QStringList& pending() const { return pending_; }

    // One request: a launch link, a path, or empty (only brings the window
    // forward).
    void handleOpen(const QString& text);

    // File-open events become requests (and stop there); others pass.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<MainWindow> window_;
    QStringList pending_;
};

} // namespace qd::app
