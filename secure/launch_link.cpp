// Launch-link parsing and the checks of its values.
#include "secure/launch_link.h"

#include <QByteArray>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace qd::secure {
namespace {

using Items = QList<QPair<QString, QString>>; // key and value, both as they came (encoded)

constexpr int kMaxBatchChars = 199999;
constexpr int kMaxBatchEntries = 200;

const QRegularExpression& uidPattern()
{
    static const QRegularExpression re(QStringLiteral("^[0-9.]{1,128}$"));
    return re;
}

const QRegularExpression& examIdPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return re;
}

const QRegularExpression& requestKeyPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._-]{1,200}$"));
    return re;
}

const QRegularExpression& wsKeyPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,2000}\\.[A-Za-z0-9_-]{20,100}$"));
    return re;
}

const QRegularExpression& roomPattern()
{
    static const QRegularExpression re(QStringLiteral("^user:[A-Za-z0-9_-]{1,64}$"));
    return re;
}

const QRegularExpression& shortTextPattern()
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N} ._:/+-]{1,60}$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& portalPathPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^/paciente/viewer-(reports|report-pdf)/[0-9a-fA-F]{64}(/[0-9a-fA-F]{64})?/?$"));
    return re;
}

const QRegularExpression& redactPattern()
{
    // The room key is a bearer credential like the request key: it is
    // hidden as well.
    static const QRegularExpression re(
        QStringLiteral("((?:_viewer_request_key|zip_url|zipUrl|download_zip|downloadZip|portalReports|lote|"
                       "ws_key)(?:=|%3D|%253D))[^&#]*"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

bool matches(const QRegularExpression& re, const QString& text)
{
    return re.match(text).hasMatch();
}

Items splitQuery(const QString& query)
{
    Items items;
    for (const QString& piece : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            items.append({piece, QString()});
        else
            items.append({piece.left(eq), piece.mid(eq + 1)});
    }
    return items;
}

// The first non-empty value of a key wins, across the main query and the
// fragment.
void mergeInto(Items& combined, const Items& more)
{
    for (const auto& item : more) {
        const QString key = decoded(item.first);
        int present = -1;
        for (int i = 0; i < combined.size(); ++i)
            if (decoded(combined[i].first) == key) {
                present = i;
                break;
            }
        if (present < 0) {
            combined.append(item);
            continue;
        }
        const bool storedEmpty = decoded(combined[present].second).trimmed().isEmpty();
        const bool newEmpty = decoded(item.second).trimmed().isEmpty();
        if (!storedEmpty || newEmpty)
            continue;
        for (int i = combined.size() - 1; i >= 0; --i)
            if (decoded(combined[i].first) == key)
                combined.removeAt(i);
        combined.append(item);
    }
}

QString firstValue(const Items& items, const QStringList& keys)
{
    for (const QString& key : keys)
        for (const auto& item : items)
            if (decoded(item.first) == key) {
                const QString value = decoded(item.second).trimmed();
                if (!value.isEmpty())
                    return value;
                break;
            }
    return {};
}

QString jsonText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    return value.toVariant().toString();
}

QByteArray fromBase64Url(const QString& text)
{
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

QList<RisRequest::Entry> decodeBatch(const QString& text)
{
    QList<RisRequest::Entry> batch;
    if (text.isEmpty() || text.size() > kMaxBatchChars)
        return batch;
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return batch;
    const QJsonDocument doc = QJsonDocument::fromJson(fromBase64Url(text));
    if (!doc.isArray())
        return batch;
    QSet<QString> seen;
    for (const QJsonValue& element : doc.array()) {
        if (batch.size() >= kMaxBatchEntries)
            break;
        const QJsonObject o = element.toObject();
        RisRequest::Entry e;
        e.studyUid = o.value(QStringLiteral("u")).toString().trimmed();
        if (!matches(uidPattern(), e.studyUid) || seen.contains(e.studyUid))
            continue;
        e.zipUrl = risHttpUrl(o.value(QStringLiteral("z")).toString());
        if (e.zipUrl.isEmpty())
            continue;
        const QString exam = jsonText(o.value(QStringLiteral("e")));
        e.examId = matches(examIdPattern(), exam) ? exam : QString();
        const QString key = o.value(QStringLiteral("k")).toString();
        e.requestKey = matches(requestKeyPattern(), key) ? key : QString();
        e.priority = risShortText(o.value(QStringLiteral("p")).toString());
        e.attendance = risShortText(o.value(QStringLiteral("a")).toString());
        e.requestedAt = risShortText(o.value(QStringLiteral("d")).toString());
        seen.insert(e.studyUid);
        batch.append(e);
    }
    return batch;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}

// https, or http toward this computer: a web page must not make the
// workstation fetch plain-text addresses on the clinic's network.
bool acceptedWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QMutex& domainMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& domainList()
{
    static QStringList domains{QStringLiteral("orvane.com.br"), QStringLiteral("orvanepro.com.br")};
    return domains;
}

} // namespace

const QStringList& launchLinkSchemes()
{
    static const QStringList schemes{QStringLiteral("orvanepro"), QStringLiteral("orvanelt")};
    return schemes;
}

bool isLaunchLink(const QString& text)
{
    for (const QString& scheme : launchLinkSchemes()) {
        if (text.size() > scheme.size() && text.at(scheme.size()) == QLatin1Char(':') &&
            text.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString firstQueryValue(const QString& query, const QStringList& keys)
{
    return firstValue(splitQuery(query), keys);
}

QUrl risHttpUrl(const QString& text)
{
    QString t = text.trimmed();
    for (int round = 0; round < 2; ++round)
        if (!t.isEmpty() && t.contains(QLatin1Char('%')) &&
            !t.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
            t = decoded(t);
    const QUrl url(t, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || !acceptedWebScheme(url))
        return {};
    return url;
}

QStringList patientPortalDomains()
{
    QMutexLocker lock(&domainMutex());
    return domainList();
}

void setPatientPortalDomains(const QStringList& domains)
{
    QStringList clean;
    for (const QString& d : domains)
        if (!d.trimmed().isEmpty())
            clean.append(d.trimmed().toLower());
    QMutexLocker lock(&domainMutex());
    domainList() = clean;
}

bool hostIsOrUnder(const QString& host, const QString& domain)
{
    if (host.isEmpty() || domain.isEmpty())
        return false;
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

bool isPatientPortalReportUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    bool known = false;
    for (const QString& domain : patientPortalDomains())
        known = known || hostIsOrUnder(host, domain);
    return known && matches(portalPathPattern(), url.path(QUrl::FullyDecoded));
}

QString wsKeyRoom(const QString& key)
{
    const int dot = key.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    const QJsonObject payload = QJsonDocument::fromJson(fromBase64Url(key.left(dot))).object();
    const QString room = payload.value(QStringLiteral("room")).toString();
    return matches(roomPattern(), room) ? room : QString();
}

QString risShortText(const QString& text)
{
    const QString t = text.trimmed();
    return matches(shortTextPattern(), t) ? t : QString();
}

QString risWebOrigin(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 300)
        return {};
    for (const QChar c : t)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return {};
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !(url.path().isEmpty() || url.path() == QLatin1String("/")) ||
        !acceptedWebScheme(url))
        return {};
    QUrl origin;
    origin.setScheme(url.scheme().toLower());
    origin.setHost(url.host().toLower());
    origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

bool isRisRequestKey(const QString& text)
{
    return matches(requestKeyPattern(), text);
}

bool isRisStudyUid(const QString& text)
{
    return matches(uidPattern(), text);
}

RisRequest parseRisRequest(const QString& link)
{
    RisRequest r;
    QString text = link.trimmed();
    for (const QString& scheme : launchLinkSchemes()) {
        if (text.size() > scheme.size() && text.at(scheme.size()) == QLatin1Char(':') &&
            text.startsWith(scheme, Qt::CaseInsensitive)) {
            text = text.mid(scheme.size() + 1);
            while (text.startsWith(QLatin1Char('/')))
                text.remove(0, 1);
            break;
        }
    }
    for (int round = 0; round < 2; ++round) {
        const QString d = decoded(text);
        if (d != text && !(text.contains(QLatin1Char('?')) && text.contains(QLatin1Char('='))))
            text = d;
    }
    QStringList parts;
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        parts << text;
    else
        parts << text.left(hash) << text.mid(hash + 1);
    Items combined;
    for (const QString& part : parts) {
        QString query;
        const int question = part.indexOf(QLatin1Char('?'));
        if (question >= 0)
            query = part.mid(question + 1);
        else if (part.contains(QLatin1Char('=')))
            query = part;
        else
            continue;
        mergeInto(combined, splitQuery(query));
    }

    const QString uids =
        firstValue(combined, {QStringLiteral("StudyInstanceUIDs"), QStringLiteral("StudyInstanceUID"),
                              QStringLiteral("localStudyUIDs"), QStringLiteral("localStudyUID")});
    for (const QString& piece : uids.split(QLatin1Char(','))) {
        const QString uid = piece.trimmed();
        if (matches(uidPattern(), uid) && !r.studyUids.contains(uid))
            r.studyUids.append(uid);
    }
    r.studyUid = r.studyUids.isEmpty() ? QString() : r.studyUids.first();

    const QString exam = firstValue(combined, {QStringLiteral("exame_id"), QStringLiteral("exam_id")});
    r.examId = matches(examIdPattern(), exam) ? exam : QString();

    r.zipUrl =
        risHttpUrl(firstValue(combined, {QStringLiteral("zip_url"), QStringLiteral("zipUrl"),
                                         QStringLiteral("download_zip"), QStringLiteral("downloadZip")}));

    // The key goes into viewer-configuration addresses and log lines: only
    // the characters a key is made of pass.
    const QString key = firstValue(combined, {QStringLiteral("_viewer_request_key")});
    r.viewerRequestKey = isRisRequestKey(key) ? key : QString();

    const QUrl portal = risHttpUrl(firstValue(combined, {QStringLiteral("portalReports")}));
    r.portalReportsUrl = isPatientPortalReportUrl(portal) ? portal : QUrl();

    // The origin becomes the Origin header of the room's handshake.
    r.risOrigin = risWebOrigin(firstValue(combined, {QStringLiteral("ris_origin")}));

    const QString ws = firstValue(combined, {QStringLiteral("ws_key")});
    r.wsKey = matches(wsKeyPattern(), ws) && !wsKeyRoom(ws).isEmpty() ? ws : QString();

    r.priority =
        risShortText(firstValue(combined, {QStringLiteral("prioridade"), QStringLiteral("priority")}));
    r.attendance = risShortText(
        firstValue(combined, {QStringLiteral("atendimento"), QStringLiteral("tipo_atendimento")}));
    r.requestedAt =
        risShortText(firstValue(combined, {QStringLiteral("pedido_em"), QStringLiteral("data_pedido")}));

    r.batch = decodeBatch(firstValue(combined, {QStringLiteral("lote")}));
    return r;
}

QString redactLaunchLink(const QString& link)
{
    QString text = link.trimmed();
    text.replace(redactPattern(), QStringLiteral("\\1<oculto>"));
    if (text.size() > 600)
        text = text.left(600) + QChar(0x2026);
    return text;
}

QString risStudyKey(const QString& studyUid, const QHash<QString, QString>& examIdByUid,
                    const QString& lastExamId, const QString& lastStudyUid)
{
    if (studyUid.isEmpty())
        return {};
    const QString exam = examIdByUid.value(studyUid);
    if (!exam.isEmpty())
        return QStringLiteral("ris:") + exam;
    if (!lastExamId.isEmpty() && lastStudyUid == studyUid)
        return QStringLiteral("ris:") + lastExamId;
    return QStringLiteral("uid:") + studyUid;
}

} // namespace qd::secure
