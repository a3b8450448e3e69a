// Message history of the status line and its page in the messages window.
#include "app/status/status_history.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocument>

namespace qd::app::status {

QString digitMask(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            if (!out.endsWith(QLatin1Char('#')))
                out.append(QLatin1Char('#'));
            continue;
        }
        out.append(ch);
    }
    return out;
}

bool StatusHistory::record(const QString& text, const QDateTime& now)
{
    if (text == lastRecorded_)
        return false;
    lastRecorded_ = text;
    if (!messages_.isEmpty() && digitMask(messages_.last().text) == digitMask(text)) {
        messages_.last() = Message{now, text};
        return true;
    }
    append(text, now);
    return true;
}

bool StatusHistory::add(const QString& text, const QDateTime& now)
{
    if (text.isEmpty())
        return false;
    append(text, now);
    return true;
}

void StatusHistory::clear()
{
    messages_.clear();
    lastRecorded_.clear();
}

void StatusHistory::append(const QString& text, const QDateTime& now)
{
    messages_.append(Message{now, text});
    while (messages_.size() > kMaxMessages)
        messages_.removeFirst();
}

QString renderMessages(const QList<Message>& messages, const QColor& textColour, const QColor& timeColour)
{
    QString html = QStringLiteral("<div style='color:%1; font-size:13px;'>").arg(textColour.name());
    if (messages.isEmpty())
        html += QCoreApplication::translate("StatusCard", "Nenhuma mensagem ainda.");
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        QString text = it->text;
        if (!Qt::mightBeRichText(text))
            text = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html +=
            QStringLiteral("<p style='margin:0 0 10px 0;'><span style='color:%3; font-weight:600;'>%1</span>"
                           "&nbsp;&nbsp;%2</p>")
                .arg(it->time.toString(QStringLiteral("dd/MM HH:mm:ss")), text, timeColour.name());
    }
    html += QStringLiteral("</div>");
    return html;
}

} // namespace qd::app::status
