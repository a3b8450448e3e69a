// The window's status line (rich text with links, a notice flag, a busy
// mark and a hold) and the card that carries it with its progress bar.
#pragma once

#include <QFrame>
#include <QLabel>

#include <functional>

class QProgressBar;

namespace qd::app {

class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr);

    // Rich text the program writes itself; data (names, descriptions, file
    // texts) must be escaped by the caller or passed through showPlain.
    void showText(const QString& richText, bool busy = false);
    // A confirmation ("Imagem copiada"): sets the notice flag.
    void showNotice(const QString& richText);
    // Any text from outside the program, shown literally.
    void showPlain(const QString& text, bool busy = false);

    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    bool notice() const { return notice_; }
    bool busy() const { return busy_; }
    std::function<void()> onChange;

private:
    void write(const QString& text, bool busy, bool notice);

    bool held_ = false;
    bool notice_ = false;
    bool busy_ = false;
};

class StatusCard : public QFrame
{
    Q_OBJECT
public:
    explicit StatusCard(QWidget* parent);

    StatusLabel* label() const { return label_; }
    QProgressBar* progress() const { return progress_; }
    // Rectangles of the panes the card must keep clear of.
    std::function<QList<QRect>()> paneRects;

private:
    StatusLabel* label_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace qd::app
