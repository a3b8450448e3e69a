// RIS service domains and room entries.
#include "app/ris/ris_sync.h"

#include <QRegularExpression>

namespace qd::app {
namespace {

QStringList& domainList()
{
    static QStringList domains{QStringLiteral("orvane.com.br")};
    return domains;
}

} // namespace

QStringList risServiceDomains()
{
    return domainList();
}

void setRisServiceDomains(const QStringList& domains)
{
    QStringList clean;
    for (const QString& d : domains)
        if (!d.trimmed().isEmpty())
            clean.append(d.trimmed().toLower());
    domainList() = clean;
}

bool isRisServiceHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (const QString& d : domainList())
        if (host == d || host.endsWith(QLatin1Char('.') + d))
            return true;
    return false;
}

RisSync& RisSync::instance()
{
    static RisSync sync;
    return sync;
}

void RisSync::applyStateMessage(const QJsonObject& message)
{
    if (message.value(QStringLiteral("origem")).toString() != QLatin1String("ris"))
        return;
    const int tab = message.value(QStringLiteral("aba")).toInt();
    if (tab <= 0)
        return;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].tab == tab) {
            entries_.removeAt(i);
            break;
        }
    if (message.value(QStringLiteral("fechado")).toBool())
        return;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,32}$"));
    Entry e;
    e.tab = tab;
    const QJsonValue exam = message.value(QStringLiteral("exame_id"));
    const QString examText =
        exam.isDouble() ? QString::number(exam.toVariant().toLongLong()) : exam.toString();
    e.examId = digits.match(examText).hasMatch() ? examText : QString();
    e.studyUid = message.value(QStringLiteral("study_uid")).toString().left(64);
    e.focusedAt =
        QDateTime::fromString(message.value(QStringLiteral("focado_em")).toString(), Qt::ISODateWithMs);
    entries_.append(e);
}

int RisSync::matchLatest(const QList<Entry>& entries, const QString& examId, Entry* newest,
                         bool* olderMatches)
{
    if (olderMatches)
        *olderMatches = false;
    if (entries.isEmpty() || examId.isEmpty())
        return 0;
    int best = 0;
    for (int i = 1; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Entry& b = entries[best];
        if (e.focusedAt > b.focusedAt || (e.focusedAt == b.focusedAt && e.tab > b.tab))
            best = i;
    }
    if (newest)
        *newest = entries[best];
    if (olderMatches)
        for (int i = 0; i < entries.size(); ++i)
            if (i != best && entries[i].examId == examId)
                *olderMatches = true;
    if (entries[best].examId.isEmpty())
        return 0;
    return entries[best].examId == examId ? 1 : 2;
}

} // namespace qd::app
