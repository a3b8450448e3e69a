// Tool windows that open where the user left them: geometry restored from and
// kept in the settings group "janelas/".
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QTimer;
class QWidget;

namespace qd::app {

// Sizes and places a tool window at its first show and keeps its geometry.
class ToolWindowPlacer : public QObject
{
    Q_OBJECT
public:
    ToolWindowPlacer(QWidget* window, QWidget* anchor, QSize preferred, QString key, QSize minimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void save();

    QWidget* window_;
    QPointer<QWidget> anchor_;
    QSize preferred_;
    QString key_;
    QSize minimum_;
    bool placed_ = false;
    QTimer* saveTimer_;
};

// Installs a placer once per window (dynamic property "qdToolWindowPlaced"):
// at the first show the window gets its minimum size (an invalid one means
// the layout's own, at least 400 × 300) and its stored geometry when that
// fits on a screen, else `preferred` on the anchor's screen; moves and
// resizes are stored 400 ms after they stop. Later calls do nothing.
void placeToolWindow(QWidget* window, QWidget* anchor, QSize preferred, const QString& key, QSize minimum);

} // namespace qd::app
