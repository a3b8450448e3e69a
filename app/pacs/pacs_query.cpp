// Search-form and result-list helpers (see pacs_query.h).
#include "app/pacs/pacs_query.h"

namespace qd::app {

std::string pacsNamePattern(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (!t.contains(QLatin1Char('*')) && !t.contains(QLatin1Char('?')))
        t.append(QLatin1Char('*'));
    return t.toUtf8().toStdString();
}

std::pair<QString, QString> searchDateRange(int choice, const QDate& today)
{
    if (!today.isValid())
        return {};
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
    switch (choice) {
    case 1:
        return {text(today), text(today)};
    case 2:
        return {text(today.addDays(-1)), text(today.addDays(-1))};
    case 3:
        return {text(today.addDays(-2)), text(today)};
    case 4:
        return {text(today.addDays(-6)), text(today)};
    case 5:
        return {text(today.addDays(-29)), text(today)};
    case 6:
        return {text(today.addDays(-364)), text(today)};
    default:
        return {};
    }
}

} // namespace qd::app
