// Launch links as hostile input: what a valid link gives, and that every
// hostile value (bad UIDs, header injection, plain http away from this
// computer, foreign report addresses, oversized batches) comes out empty.
#include "secure/launch_link.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace qd::secure;

namespace {

QString b64url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString wsKey(const QString& room, int signatureLength)
{
    const QByteArray payload =
        QJsonDocument(QJsonObject{{QStringLiteral("room"), room}}).toJson(QJsonDocument::Compact);
    return b64url(payload) + QLatin1Char('.') + QString(signatureLength, QLatin1Char('s'));
}

QString batch(const QJsonArray& entries)
{
    return b64url(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

QString hex64(char c = 'a')
{
    return QString(64, QLatin1Char(c));
}

} // namespace

TEST(LaunchLink, SchemesInAnyCase)
{
    const struct
    {
        const char* text;
        bool link;
    } cases[] = {{"orvanepro:?StudyInstanceUID=1.2", true},
                 {"ORVANEPRO://abrir", true},
                 {"OrvaneLT:x", true},
                 {"orvanepro:", true},
                 {"orvanepro", false},
                 {"orvaneprox:abc", false},
                 {"https://orvanepro:1", false},
                 {"", false},
                 {" orvanepro:x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isLaunchLink(QString::fromUtf8(c.text)), c.link) << c.text;
}

TEST(LaunchLink, StudyUidsExamIdAndEncodings)
{
    const struct
    {
        const char* link;
        const char* studyUid;
        const char* examId;
    } cases[] = {
        {"ORVANEPRO:///?StudyInstanceUID=1.2.3", "1.2.3", ""},
        {"orvanepro:StudyInstanceUID=1.2.3", "1.2.3", ""},
        {"orvanepro:abrir", "", ""},
        {"orvanepro:StudyInstanceUID%3D1.2.3%26exame_id%3D77", "1.2.3", "77"},
        {"orvanepro:StudyInstanceUID%253D1.2.3%2526exame_id%253D77", "1.2.3", "77"},
        {"orvanepro://x?StudyInstanceUID=&exame_id=5#StudyInstanceUID=1.2&exame_id=6", "1.2", "5"},
        {"orvanepro:?StudyInstanceUID=1.2&exam_id=A-7.x_1", "1.2", "A-7.x_1"},
        {"orvanepro:?StudyInstanceUID=1.2&exam_id=A%207", "1.2", ""},
        {"orvanepro:?StudyInstanceUID=1.2a", "", ""},
        {"https://ris.exemplo/abrir?localStudyUID=9.8", "9.8", ""},
    };
    for (const auto& c : cases) {
        const RisRequest r = parseRisRequest(QString::fromUtf8(c.link));
        EXPECT_EQ(r.studyUid, QString::fromUtf8(c.studyUid)) << c.link;
        EXPECT_EQ(r.examId, QString::fromUtf8(c.examId)) << c.link;
        EXPECT_EQ(r.studyUid.isEmpty(), r.studyUids.isEmpty()) << c.link;
    }

    const RisRequest list = parseRisRequest(
        QStringLiteral("orvanepro:?StudyInstanceUIDs=1.2,%201.2%20,x,,3.4&StudyInstanceUID=9.9"));
    EXPECT_EQ(list.studyUids, (QStringList{QStringLiteral("1.2"), QStringLiteral("3.4")}));
    EXPECT_EQ(list.studyUid, QStringLiteral("1.2"));
    const QString long129 = QString(129, QLatin1Char('1'));
    EXPECT_TRUE(parseRisRequest(QStringLiteral("orvanepro:?StudyInstanceUID=") + long129).studyUid.isEmpty());
    EXPECT_FALSE(parseRisRequest(QStringLiteral("orvanepro:?StudyInstanceUID=") + long129.left(128))
                     .studyUid.isEmpty());
}

// Every field of a link is checked: a hostile value leaves its field empty
// and never rejects the rest of the link.
TEST(LaunchLink, HostileValuesComeOutEmpty)
{
    setPatientPortalDomains({QStringLiteral("orvane.com.br")});
    const QString portal = QStringLiteral("https://portal.orvane.com.br/paciente/viewer-reports/") + hex64();
    const struct
    {
        const char* name;
        QString query;
        std::function<QString(const RisRequest&)> field;
        QString expected;
    } cases[] = {
        {"https archive", QStringLiteral("zip_url=https%3A%2F%2Fris.x%2Fa.zip"),
         [](const RisRequest& r) { return r.zipUrl.toString(); }, QStringLiteral("https://ris.x/a.zip")},
        {"ftp archive", QStringLiteral("zip_url=ftp%3A%2F%2Fh%2Fa.zip"),
         [](const RisRequest& r) { return r.zipUrl.toString(); }, QString()},
        {"plain http on the network", QStringLiteral("zipUrl=http%3A%2F%2F10.0.0.5%2Fa.zip"),
         [](const RisRequest& r) { return r.zipUrl.toString(); }, QString()},
        {"plain http on loopback", QStringLiteral("download_zip=http%3A%2F%2F127.0.0.1%3A8080%2Fa.zip"),
         [](const RisRequest& r) { return r.zipUrl.toString(); },
         QStringLiteral("http://127.0.0.1:8080/a.zip")},
        {"local file", QStringLiteral("zip_url=file%3A%2F%2F%2Fetc%2Fpasswd"),
         [](const RisRequest& r) { return r.zipUrl.toString(); }, QString()},
        {"request key", QStringLiteral("_viewer_request_key=abc.DEF_1-2"),
         [](const RisRequest& r) { return r.viewerRequestKey; }, QStringLiteral("abc.DEF_1-2")},
        {"request key with a line break", QStringLiteral("_viewer_request_key=abc%0D%0AX-Evil%3A%201"),
         [](const RisRequest& r) { return r.viewerRequestKey; }, QString()},
        {"request key with a slash", QStringLiteral("_viewer_request_key=..%2F..%2Fadmin"),
         [](const RisRequest& r) { return r.viewerRequestKey; }, QString()},
        {"origin", QStringLiteral("ris_origin=https%3A%2F%2FRIS.Clinica.com.br%3A8443%2F"),
         [](const RisRequest& r) { return r.risOrigin; }, QStringLiteral("https://ris.clinica.com.br:8443")},
        {"origin with a header injection",
         QStringLiteral("ris_origin=https%3A%2F%2Fris.x%0D%0ACookie%3A%20a"),
         [](const RisRequest& r) { return r.risOrigin; }, QString()},
        {"origin with a path", QStringLiteral("ris_origin=https%3A%2F%2Fris.x%2Fadmin"),
         [](const RisRequest& r) { return r.risOrigin; }, QString()},
        {"origin over plain http", QStringLiteral("ris_origin=http%3A%2F%2Fris.x"),
         [](const RisRequest& r) { return r.risOrigin; }, QString()},
        {"origin with credentials", QStringLiteral("ris_origin=https%3A%2F%2Fa%3Ab%40ris.x"),
         [](const RisRequest& r) { return r.risOrigin; }, QString()},
        {"portal report",
         QStringLiteral("portalReports=") + QString::fromLatin1(QUrl::toPercentEncoding(portal)),
         [](const RisRequest& r) { return r.portalReportsUrl.toString(); }, portal},
        {"portal over http",
         QStringLiteral("portalReports=http://portal.orvane.com.br/paciente/viewer-reports/") + hex64(),
         [](const RisRequest& r) { return r.portalReportsUrl.toString(); }, QString()},
        {"portal with user information",
         QStringLiteral("portalReports=https://u@portal.orvane.com.br/paciente/viewer-reports/") + hex64(),
         [](const RisRequest& r) { return r.portalReportsUrl.toString(); }, QString()},
        {"portal on another host",
         QStringLiteral("portalReports=https://orvane.com.br.evil.net/paciente/viewer-reports/") + hex64(),
         [](const RisRequest& r) { return r.portalReportsUrl.toString(); }, QString()},
        {"portal with a 63-digit token",
         QStringLiteral("portalReports=https://portal.orvane.com.br/paciente/viewer-report-pdf/") +
             hex64().left(63),
         [](const RisRequest& r) { return r.portalReportsUrl.toString(); }, QString()},
        {"room key", QStringLiteral("ws_key=") + wsKey(QStringLiteral("user:ab_9"), 20),
         [](const RisRequest& r) { return r.wsKey; }, wsKey(QStringLiteral("user:ab_9"), 20)},
        {"room key with a short signature",
         QStringLiteral("ws_key=") + wsKey(QStringLiteral("user:ab_9"), 19),
         [](const RisRequest& r) { return r.wsKey; }, QString()},
        {"room key of another kind of room",
         QStringLiteral("ws_key=") + wsKey(QStringLiteral("admin:ab"), 40),
         [](const RisRequest& r) { return r.wsKey; }, QString()},
        {"priority", QStringLiteral("prioridade=Urgente"), [](const RisRequest& r) { return r.priority; },
         QStringLiteral("Urgente")},
        {"priority of 61 characters", QStringLiteral("priority=") + QString(61, QLatin1Char('a')),
         [](const RisRequest& r) { return r.priority; }, QString()},
        {"priority with markup", QStringLiteral("prioridade=%3Cb%3EUrgente"),
         [](const RisRequest& r) { return r.priority; }, QString()},
        {"attendance in another script", QStringLiteral("atendimento=Emerg%C3%AAncia%201"),
         [](const RisRequest& r) { return r.attendance; }, QStringLiteral("Emergência 1")},
    };
    for (const auto& c : cases) {
        const RisRequest r = parseRisRequest(QStringLiteral("orvanepro:?StudyInstanceUID=1.2&") + c.query);
        EXPECT_EQ(c.field(r), c.expected) << c.name;
        EXPECT_EQ(r.studyUid, QStringLiteral("1.2")) << c.name; // the rest of the link stands
    }
}

TEST(LaunchLink, BatchIsBoundedDedupedAndChecked)
{
    QJsonArray many;
    for (int i = 0; i < 250; ++i)
        many.append(QJsonObject{{QStringLiteral("u"), QStringLiteral("1.2.%1").arg(i)},
                                {QStringLiteral("z"), QStringLiteral("https://ris.x/%1.zip").arg(i)}});
    EXPECT_EQ(parseRisRequest(QStringLiteral("orvanepro:?lote=") + batch(many)).batch.size(), 200);

    const QJsonArray mixed{
        QJsonObject{
            {"u", "1.1"}, {"z", "https://ris.x/a.zip"}, {"e", 123}, {"k", "chave-1"}, {"p", "Urgente"}},
        QJsonObject{{"u", "1.1"}, {"z", "https://ris.x/b.zip"}},
        QJsonObject{{"u", "2.2"}, {"z", "ftp://ris.x/c.zip"}},
        QJsonObject{{"u", "3.3"}, {"z", "http://10.1.1.1/c.zip"}},
        QJsonObject{{"u", "../4"}, {"z", "https://ris.x/d.zip"}},
        QJsonObject{{"u", "5.5"}, {"z", "https://ris.x/e.zip"}, {"k", "a/b"}, {"e", "x y"}, {"p", "<i>"}},
    };
    const QList<RisRequest::Entry> entries =
        parseRisRequest(QStringLiteral("orvanepro:?lote=") + batch(mixed)).batch;
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].studyUid, QStringLiteral("1.1"));
    EXPECT_EQ(entries[0].zipUrl.toString(), QStringLiteral("https://ris.x/a.zip"));
    EXPECT_EQ(entries[0].examId, QStringLiteral("123"));
    EXPECT_EQ(entries[0].requestKey, QStringLiteral("chave-1"));
    EXPECT_EQ(entries[0].priority, QStringLiteral("Urgente"));
    EXPECT_EQ(entries[1].studyUid, QStringLiteral("5.5"));
    EXPECT_TRUE(entries[1].requestKey.isEmpty());
    EXPECT_TRUE(entries[1].examId.isEmpty());
    EXPECT_TRUE(entries[1].priority.isEmpty());

    EXPECT_TRUE(
        parseRisRequest(QStringLiteral("orvanepro:?lote=") + b64url("{\"u\":\"1\"}")).batch.isEmpty());
    EXPECT_TRUE(parseRisRequest(QStringLiteral("orvanepro:?lote=%%%")).batch.isEmpty());
    const QString huge = batch(many) + QString(200000, QLatin1Char('A'));
    EXPECT_TRUE(parseRisRequest(QStringLiteral("orvanepro:?lote=") + huge).batch.isEmpty());
}

TEST(LaunchLink, RedactionHidesEveryCredential)
{
    const struct
    {
        const char* link;
        const char* logged;
    } cases[] = {
        {"orvanepro:?zip_url=https://h/a.zip&exame_id=7", "orvanepro:?zip_url=<oculto>&exame_id=7"},
        {"orvanepro:?ZIP_URL%253Dabc", "orvanepro:?ZIP_URL%253D<oculto>"},
        {"orvanepro:?ws_key=eyJ9.sig&_viewer_request_key=k#lote=xyz",
         "orvanepro:?ws_key=<oculto>&_viewer_request_key=<oculto>#lote=<oculto>"},
        {"orvanepro:?portalReports%3Dhttps%3A%2F%2Fa", "orvanepro:?portalReports%3D<oculto>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redactLaunchLink(QString::fromUtf8(c.link)), QString::fromUtf8(c.logged)) << c.link;
    const QString longLink = QStringLiteral("orvanepro:?StudyInstanceUID=") + QString(700, QLatin1Char('1'));
    const QString cut = redactLaunchLink(longLink);
    EXPECT_EQ(cut.size(), 601);
    EXPECT_EQ(cut.back(), QChar(0x2026));
}

TEST(LaunchLink, StudyKeyTowardTheRis)
{
    const QHash<QString, QString> exams{{QStringLiteral("1.2"), QStringLiteral("77")}};
    EXPECT_TRUE(risStudyKey(QString(), exams, QStringLiteral("9"), QString()).isEmpty());
    EXPECT_EQ(risStudyKey(QStringLiteral("1.2"), exams, QString(), QString()), QStringLiteral("ris:77"));
    EXPECT_EQ(risStudyKey(QStringLiteral("3.4"), exams, QStringLiteral("9"), QStringLiteral("3.4")),
              QStringLiteral("ris:9"));
    EXPECT_EQ(risStudyKey(QStringLiteral("5.6"), exams, QStringLiteral("9"), QStringLiteral("3.4")),
              QStringLiteral("uid:5.6"));
}
