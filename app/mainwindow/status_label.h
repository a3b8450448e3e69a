// The window's station status line (rich text with links) and the floating
// card that carries it with the running task's progress, its message history
// and the message pills on the viewer panes.
#pragma once

#include "app/status/messages_window.h"
#include "app/status/status_history.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>

class QProgressBar;
class QTimer;
class QToolButton;

namespace qd::app {

class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr);

    // Rich text the program writes itself. Text built from DICOM data or file
    // names must be escaped first, or go through showPlain.
    void showText(const QString& text) { write(text, false, false); }
    // A short note ("Imagem copiada"): the card shows it in its compact form.
    void showNote(const QString& text) { write(text, true, false); }
    // The caption of a running task: it neither opens the minimised card nor
    // outlives the task.
    void showCaption(const QString& text) { write(text, false, true); }
    // The loading code's form: busy texts are task captions.
    void showText(const QString& text, bool busy) { write(text, false, busy); }
    // Any text from outside the program, shown literally.
    void showPlain(const QString& text, bool busy = false) { write(text.toHtmlEscaped(), false, busy); }

    void setHeld(bool value) { held = value; }

    // Called after every change made through the operations above.
    std::function<void()> onChange;
    bool note = false;
    bool caption = false;
    // While set the text operations do nothing.
    bool held = false;

private:
    void write(const QString& text, bool asNote, bool asCaption);
};

class StatusCard : public QFrame
{
    Q_OBJECT
public:
    using Message = status::Message;

    // parent: the widget the card floats in; host: the area it is placed in
    // (the parent's whole rectangle when null).
    explicit StatusCard(QWidget* parent, QWidget* host = nullptr);
    ~StatusCard() override;

    StatusLabel* title() const { return title_; }
    QProgressBar* bar() const { return bar_; }
    // The viewer pane rectangles in the parent's coordinates; optional.
    std::function<QList<QRect>()> areaProvider;

    // Recomputes everything shown.
    void refresh();
    // A message from another feature: always a new history entry, and the
    // pills show that something new arrived.
    void addMessage(const QString& text);
    // An outcome kept in the history for later without showing the card or
    // marking the pills (an import that ended well, for example).
    void noteInHistory(const QString& text);
    void updatePills();
    // Shows or hides the messages window.
    void toggleMessages();
    // The message on the card stays until the user closes it or another one
    // replaces it: for what the user may not be looking at yet (a path from
    // the command line that failed while the window came up). Nothing while a
    // task shows or the card is hidden.
    void keepShown();

    const QList<Message>& messages() const { return history_.messages(); }
    bool isCompact() const { return compact_; }
    bool isThin() const { return thin_; }
    bool isMinimized() const { return minimized_; }
    bool isDismissed() const { return dismissed_; }
    bool hasNewMessage() const { return newMessage_; }
    bool isMirroring() const { return !mirrorSource_.isNull(); }
    QLabel* mirrorTitle() const { return mirrorTitle_; }
    QProgressBar* mirrorBar() const { return mirrorBar_; }
    QTimer* hideTimer() const { return hideTimer_; }
    QList<QToolButton*> pills() const;
    status::MessagesWindow* messagesWindow() const { return messagesDialog_; }

    static constexpr int kHideMs = 5000;
    static const QString& placeholderCaption();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Pill
    {
        QToolButton* button = nullptr;
        int offset = 0;
    };

    void setMinimized(bool value);
    void stopMirror();
    void tellOtherCards(bool ownBusy);
    void place();
    QRect hostArea() const;
    QList<QRect> paneAreas() const;
    QString thinToolTip() const;
    int percentOf(const QProgressBar* shown) const;
    void recordTitle(const QString& text);
    void renderMessages();
    void layoutPills();
    bool pillEvent(QToolButton* pill, QEvent* e);

    bool compact_ = false;
    QWidget* host_ = nullptr;
    StatusLabel* title_ = nullptr;
    QLabel* percent_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* mirrorTitle_ = nullptr;
    QProgressBar* mirrorBar_ = nullptr;
    QPointer<StatusCard> mirrorSource_;
    QToolButton* minimizeButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QTimer* hideTimer_ = nullptr;
    status::StatusHistory history_;
    QString hoveredLink_;
    QList<Pill> pills_;
    bool dismissed_ = false;
    bool minimized_ = false;
    bool thin_ = false;
    bool busyShown_ = false;
    QString taskCaption_;
    QString clippedText_; // a title longer than the area could show
    QString lastBusyTitle_;
    int dragStartX_ = -1;
    int dragStartOffset_ = 0;
    bool dragging_ = false;
    QPointer<status::MessagesWindow> messagesDialog_;
    bool newMessage_ = false;
    bool inRefresh_ = false;
};

} // namespace qd::app
