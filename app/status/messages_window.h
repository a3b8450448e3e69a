// The window that lists the status line's message history, newest first.
#pragma once

#include <QDialog>

#include <functional>

class QTextBrowser;

namespace qd::app::status {

class MessagesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MessagesWindow(QWidget* parent);

    QTextBrowser* view() const { return view_; }
    void setPage(const QString& html);

    // "Limpar" was pressed.
    std::function<void()> onClear;

signals:
    // A link in a message; the owner treats it like a link in the status line.
    void linkClicked(const QString& link);

private:
    QTextBrowser* view_ = nullptr;
};

} // namespace qd::app::status
