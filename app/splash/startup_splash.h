// The start-up card shown while the workstation builds its main window.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace qd::app {

class StartupSplash : public QWidget
{
    Q_OBJECT
public:
    enum Stage : int { PreparingDrawing = 0, SigningIn = 1, OpeningWindow = 2 };

    explicit StartupSplash(int stageCount, QWidget* parent = nullptr);
    ~StartupSplash() override;

    // Shows the card once, centred on the screen the main window was last on.
    void present();
    void setStage(int stage);
    // Closes once the main window has drawn itself, at the latest after 2 s;
    // at once without a window.
    void finish(QWidget* mainWindow);
    void dismiss();

    static QString stageText(int stage);
    // A window other than ignore is in front (plain window, dialog, sheet,
    // drawer or tool, not a main window).
    bool anotherWindowVisible(const QWidget* ignore = nullptr) const;
    QString currentStageText() const { return stageText_; }
    double progress() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintNow();
    QPixmap iconPixmap(qreal ratio);

    int stageCount_ = 1;
    int stagesShown_ = 0;
    bool placed_ = false;
    bool finishing_ = false;
    bool closed_ = false;
    QString stageText_;
    QPointer<QWidget> mainWindow_;
    QPixmap icon_;
    QTimer* closeTimer_ = nullptr;
};

} // namespace qd::app
