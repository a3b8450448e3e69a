// The status line's message history: what the line said, with its times,
// merged when a text only counts up, and its page in the messages window.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace qd::app::status {

struct Message
{
    QDateTime time;
    QString text;
};

inline constexpr int kMaxMessages = 200;

// Every run of decimal digits (any script) becomes one "#"; a digit right
// after a "#" is absorbed into it.
QString digitMask(const QString& text);

class StatusHistory
{
public:
    // A text the status line showed. Nothing happens when it equals the last
    // one taken; a text that differs from the newest entry only in its
    // numbers replaces that entry. True when the history changed.
    bool record(const QString& text, const QDateTime& now = QDateTime::currentDateTime());
    // A message from elsewhere: always a new entry (empty texts are ignored).
    bool add(const QString& text, const QDateTime& now = QDateTime::currentDateTime());
    void clear();

    const QList<Message>& messages() const { return messages_; }
    bool isEmpty() const { return messages_.isEmpty(); }
    int size() const { return static_cast<int>(messages_.size()); }
    const QString& lastRecorded() const { return lastRecorded_; }

private:
    void append(const QString& text, const QDateTime& now);

    QList<Message> messages_;
    QString lastRecorded_;
};

// The messages window's page, newest first. Plain texts are escaped (line
// breaks kept); texts that are already rich text go in as they are.
QString renderMessages(const QList<Message>& messages, const QColor& textColour, const QColor& timeColour);

} // namespace qd::app::status
