// The RIS archive download as a state machine, against a loopback stand-in
// of the RIS: cut transfers resumed with a guarded range, servers that ignore
// or garble the range, retries with their pauses, archives without their
// end, web pages in their place, stalls and abandoned downloads.
#include "app/launch/ris_zip_download.h"
#include "app/log/program_log.h"
#include "tests/support/http_standin.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qd::app;
using qd::test::HttpRequest;
using qd::test::HttpResponse;
using qd::test::HttpStandIn;

namespace {

// A real ZIP of incompressible content, made with the zip tool.
QByteArray makeZip(const QString& folder, int bytes)
{
    QDir(folder).mkpath(QStringLiteral("conteudo"));
    QFile content(folder + QStringLiteral("/conteudo/imagem.dcm"));
    content.open(QIODevice::WriteOnly);
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (int i = 0; i < bytes; ++i)
        random[i] = char(generator.bounded(256));
    content.write(random);
    content.close();
    const auto r = qd::test::runProcess(QStringLiteral("zip"),
                                        {QStringLiteral("-0"), QStringLiteral("-q"), QStringLiteral("-r"),
                                         QStringLiteral("exame.zip"), QStringLiteral("conteudo")},
                                        60000, QProcessEnvironment::systemEnvironment(), folder);
    QFile zip(folder + QStringLiteral("/exame.zip"));
    return r.exitCode == 0 && zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

HttpResponse whole(const QByteArray& body, const QByteArray& etag = "\"forte-1\"")
{
    HttpResponse r;
    r.body = body;
    if (!etag.isEmpty())
        r.headers.append(qMakePair(QByteArray("ETag"), etag));
    return r;
}

HttpResponse partial(const QByteArray& body, qint64 first, qint64 total)
{
    HttpResponse r;
    r.status = 206;
    r.reason = "Partial Content";
    r.body = body.mid(int(first));
    r.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                                QByteArray::number(total - 1) + '/' +
                                                                QByteArray::number(total)));
    return r;
}

HttpResponse status(int code)
{
    HttpResponse r;
    r.status = code;
    r.reason = "Erro";
    r.body = "erro";
    return r;
}

struct Result
{
    QString outcome; // "ok", "falha", "incompleto", "trocado"
    QString message;
};

class ZipDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        zip = makeZip(dir.path(), 3 << 20);
        if (zip.isEmpty())
            GTEST_SKIP() << "no zip tool here";
        downloads.retryPausesMs = {20, 50, 100};
        downloads.incompletePauseMs = 20;
        downloads.showBar = [this](int value, int maximum) { bars.append({value, maximum}); };
        server.handler = [this](const HttpRequest& r) {
            const int index = server.requests.size() - 1;
            return index < script.size() ? script[index](r) : whole(zip);
        };
    }

    std::shared_ptr<RisZipDownload> make(bool withFallback)
    {
        auto d = std::make_shared<RisZipDownload>();
        d->studyUid = QStringLiteral("1.2.3");
        d->url = QUrl(server.base() + QStringLiteral("/exame.zip"));
        d->zipPath = dir.filePath(QStringLiteral("1.2.3.zip"));
        d->generation = downloads.generation;
        d->timer.start();
        d->file.setFileName(d->zipPath + QStringLiteral(".parcial"));
        EXPECT_TRUE(d->file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d->onSuccess = [this] { result = {QStringLiteral("ok"), {}}; };
        d->onFailure = [this](const QString& m) { result = {QStringLiteral("falha"), m}; };
        if (withFallback)
            d->onIncomplete = [this] { result = {QStringLiteral("incompleto"), {}}; };
        d->onSuperseded = [this] { result = {QStringLiteral("trocado"), {}}; };
        return d;
    }

    Result run(bool withFallback = false)
    {
        const auto d = make(withFallback);
        download = d;
        downloads.startAttempt(d);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!result.outcome.isEmpty(), 30000); }();
        return result;
    }

    bool logged(const QString& text) const
    {
        for (const QString& line : recentActions())
            if (line.contains(text))
                return true;
        return false;
    }

    QByteArray stored() const
    {
        QFile f(dir.filePath(QStringLiteral("1.2.3.zip")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray zip;
    HttpStandIn server;
    RisDownloads downloads;
    QList<std::function<HttpResponse(const HttpRequest&)>> script;
    QList<QPair<int, int>> bars;
    std::shared_ptr<RisZipDownload> download;
    Result result;
};

} // namespace

// A cut after 1 MB is resumed with "Range" and the validator in "If-Range";
// which validator goes back depends on what the server gave.
TEST_F(ZipDownload, CutTransferResumesWithTheRightValidator)
{
    const struct
    {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray ifRange;
    } cases[] = {
        {"strong tag",
         {{"ETag", "\"forte-1\""}, {"Last-Modified", "Tue, 01 Jul 2025 10:00:00 GMT"}},
         "\"forte-1\""},
        {"weak tag",
         {{"ETag", "W/\"fraca\""}, {"Last-Modified", "Tue, 01 Jul 2025 10:00:00 GMT"}},
         "Tue, 01 Jul 2025 10:00:00 GMT"},
        {"no validator", {{"ETag", "W/\"fraca\""}}, ""},
    };
    for (const auto& c : cases) {
        result = {};
        server.requests.clear();
        script = {[&](const HttpRequest&) {
                      HttpResponse first;
                      first.body = zip;
                      first.headers = c.headers;
                      first.cutAfter = 1 << 20;
                      return first;
                  },
                  [&](const HttpRequest&) { return partial(zip, 1 << 20, zip.size()); }};
        const Result r = run();
        ASSERT_EQ(r.outcome, QStringLiteral("ok")) << c.name << ": " << r.message.toStdString();
        ASSERT_EQ(server.requests.size(), 2) << c.name;
        const HttpRequest& resumed = server.requests[1];
        EXPECT_EQ(resumed.headers.value("range"), QByteArray("bytes=1048576-")) << c.name;
        EXPECT_EQ(resumed.headers.value("if-range"), c.ifRange) << c.name;
        EXPECT_EQ(resumed.headers.value("accept-encoding"), QByteArray("identity")) << c.name;
        EXPECT_EQ(stored(), zip) << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("1.2.3.zip.parcial")))) << c.name;
    }
    EXPECT_TRUE(logged(QStringLiteral("RIS 1.2.3: download retomado de 1.0 MB")));
    EXPECT_TRUE(logged(QStringLiteral("(1 nova(s) tentativa(s))")));
}

TEST_F(ZipDownload, RangeIgnoredOrGarbledRestartsFromZero)
{
    // The server answers the range with the whole archive.
    const auto cut = [&](const HttpRequest&) {
        HttpResponse first = whole(zip);
        first.cutAfter = 1 << 20;
        return first;
    };
    script = {cut, [&](const HttpRequest&) { return whole(zip); }};
    Result r = run();
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    EXPECT_EQ(stored(), zip);
    EXPECT_TRUE(logged(QStringLiteral("o servidor não retoma o download (HTTP 200); recomeça do zero")));

    // A 206 starting at another byte is discarded; the next attempt asks from zero.
    result = {};
    server.requests.clear();
    script = {cut, [&](const HttpRequest&) { return partial(zip, 0, zip.size()); },
              [&](const HttpRequest&) { return whole(zip); }};
    r = run();
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_TRUE(server.requests[1].headers.contains("range"));
    EXPECT_FALSE(server.requests[2].headers.contains("range"));
    EXPECT_EQ(stored(), zip);
    EXPECT_TRUE(logged(QStringLiteral("retomada com faixa inesperada")));

    // 416: the range cannot be served; a retry from zero.
    result = {};
    server.requests.clear();
    script = {cut, [](const HttpRequest&) { return status(416); },
              [&](const HttpRequest&) { return whole(zip); }};
    r = run();
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_FALSE(server.requests[2].headers.contains("range"));
}

TEST_F(ZipDownload, RetriesPauseThenGiveUp)
{
    script = {[](const HttpRequest&) { return status(503); }, [](const HttpRequest&) { return status(502); },
              [](const HttpRequest&) { return status(504); }};
    Result r = run();
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    EXPECT_EQ(downloads.scheduledPauses, (QList<int>{20, 50, 100}));
    EXPECT_TRUE(logged(QStringLiteral("(3 nova(s) tentativa(s))")));
    EXPECT_TRUE(logged(QStringLiteral("tentativa 2 de 4")));

    const struct
    {
        const char* name;
        int code;
        int requests;
    } cases[] = {{"four 503", 503, 4}, {"404 at once", 404, 1}, {"401 at once", 401, 1}};
    for (const auto& c : cases) {
        result = {};
        server.requests.clear();
        script = {};
        for (int i = 0; i < 5; ++i)
            script.append([code = c.code](const HttpRequest&) { return status(code); });
        r = run();
        EXPECT_EQ(r.outcome, QStringLiteral("falha")) << c.name;
        EXPECT_EQ(r.message, QStringLiteral("Não deu para baixar o exame. Abra de novo pelo RIS.")) << c.name;
        EXPECT_EQ(server.requests.size(), c.requests) << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("1.2.3.zip.parcial")))) << c.name;
    }
    EXPECT_TRUE(logged(QStringLiteral("RIS 1.2.3: falha no download (HTTP 404")));
}

// What arrives must end like a ZIP: a web page or an archive without its end
// is downloaded once more from zero, then goes to the fallback or fails
// with the cause.
TEST_F(ZipDownload, ArchiveWithoutItsEndGoesToTheFallback)
{
    const QByteArray page = "<html><body>Entre no RIS</body></html>";
    script = {[&](const HttpRequest&) { return whole(page); },
              [&](const HttpRequest&) { return whole(page); }};
    Result r = run(true);
    EXPECT_EQ(r.outcome, QStringLiteral("incompleto"));
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests[1].headers.contains("range"));
    EXPECT_TRUE(logged(QStringLiteral("não é zip; começo: <html><body>Entre no RIS")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("1.2.3.zip"))));

    // The same archive minus its last 100 bytes, served with its own size.
    const QByteArray cut = zip.left(zip.size() - 100);
    result = {};
    server.requests.clear();
    script = {[&](const HttpRequest&) { return whole(cut); }, [&](const HttpRequest&) { return whole(cut); }};
    r = run(false);
    EXPECT_EQ(r.outcome, QStringLiteral("falha"));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("O RIS mandou o exame incompleto duas vezes")));
    EXPECT_TRUE(logged(QStringLiteral("zip cortado")));

    // Once more: the second download from zero brings the whole archive.
    result = {};
    server.requests.clear();
    script = {[&](const HttpRequest&) { return whole(page); }};
    r = run(true);
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    EXPECT_EQ(stored(), zip);
}

// No data for the stall time-out ends an attempt; the retry brings it.
TEST_F(ZipDownload, StalledTransferIsRetried)
{
    downloads.stallTimeoutMs = 400;
    script = {[](const HttpRequest&) {
        HttpResponse never;
        never.stall = true;
        return never;
    }};
    const Result r = run();
    EXPECT_EQ(r.outcome, QStringLiteral("ok"));
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(stored(), zip);
}

// A newer launch during the retry pause: the partial file goes and nothing
// is reported but the abandonment.
TEST_F(ZipDownload, AbandonedDuringThePauseCleansUp)
{
    downloads.retryPausesMs = {300, 300, 300};
    script = {[](const HttpRequest&) { return status(503); }};
    const auto d = make(false);
    downloads.startAttempt(d);
    QTRY_VERIFY(downloads.retryPending);
    downloads.generation += 1;
    QTRY_COMPARE(result.outcome, QStringLiteral("trocado"));
    EXPECT_FALSE(downloads.retryPending);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("1.2.3.zip.parcial"))));
}

// Without a size from the server, the bar follows the image count and never
// claims the end.
TEST_F(ZipDownload, ProgressFromTheImageCountNeverReachesTheEnd)
{
    QSettings().remove(QStringLiteral("ris/bytesPorImagem"));
    QByteArray big = zip;
    while (big.size() < (10 << 20))
        big += zip;
    big.truncate(10 << 20);
    script = {[&](const HttpRequest&) {
        HttpResponse r = whole(big + zip);
        r.noContentLength = true;
        r.trickleBytes = 1 << 20;
        r.holdAfter = 10 << 20; // long enough for the progress of exactly 10 MB
        r.holdMs = 600;
        return r;
    }};
    const auto d = make(false);
    *d->expectedImages = 200;
    downloads.startAttempt(d);
    QTRY_VERIFY_WITH_TIMEOUT(!result.outcome.isEmpty(), 30000);
    int highest = 0;
    int estimated = 0;
    for (const auto& bar : bars) {
        if (bar.second != 100)
            continue; // Qt learns the size with the last chunk: then it is known, not estimated
        ++estimated;
        EXPECT_LE(bar.first, 99);
        highest = std::max(highest, bar.first);
    }
    ASSERT_GT(estimated, 0);
    // 10 MB of 200 images at 102400 bytes each: 51 %, then more.
    EXPECT_GE(highest, 51);
    EXPECT_EQ(result.outcome, QStringLiteral("ok")); // the archive ends the stream
    // The measured size per image is kept for the next estimate.
    EXPECT_GT(QSettings().value(QStringLiteral("ris/bytesPorImagem")).toDouble(), 1024.0);
}

TEST(ZipChecks, ContentRangeAndArchiveEnd)
{
    const struct
    {
        const char* header;
        qint64 first, total;
    } cases[] = {{"bytes 10-19/20", 10, 20}, {"bytes 10-19/*", 10, -1}, {" bytes 0-9/10 ", 0, 10},
                 {"bytes -1/5", -1, 5},      {"items 0-1/2", -1, -1},   {"bytes x-y/z", -1, -1}};
    for (const auto& c : cases) {
        qint64 first = 0, total = 0;
        parseContentRange(c.header, &first, &total);
        EXPECT_EQ(first, c.first) << c.header;
        EXPECT_EQ(total, c.total) << c.header;
    }
    QTemporaryDir dir;
    const auto write = [&](const QByteArray& bytes) {
        QFile f(dir.filePath(QStringLiteral("a.zip")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_TRUE(zipHasEnd(write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'))));
    EXPECT_FALSE(zipHasEnd(write(QByteArray(21, 'x'))));
    // The signature further back than the longest comment does not count.
    EXPECT_FALSE(zipHasEnd(write(QByteArray("PK\x05\x06", 4) + QByteArray(70000, '\0'))));
    EXPECT_FALSE(zipHasEnd(dir.filePath(QStringLiteral("ausente.zip"))));
}
