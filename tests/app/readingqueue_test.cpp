// The reading queue: its pure rules as tables (next and previous rows, the
// jump history, the RIS verdicts) and the queue in a real window over a real
// study list, with the RIS check answered by an HTTPS stand-in of the
// service: reported and taken exams passed over, late answers not waited
// for, refusals that pause the checks.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/readingqueue/reading_queue.h"
#include "db/study_database.h"
#include "db/study_row.h"
#include "dicom/scan/file_scan.h"
#include "secure/session.h"
#include "tests/support/http_standin.h"
#include "tools/samplegen/sample_generator.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qd::app;
using namespace qd::app::readingqueue;
namespace sg = qd::tools::samplegen;

TEST(ReadingQueueRules, NextAndPreviousRows)
{
    const std::vector<std::string> list{"a", "", "b", "c", "d"};
    const auto skipC = [](const std::string& uid) { return uid == "c"; };
    const struct
    {
        const char* anchor;
        const char* current;
        bool skip;
        int next;
        int previous;
    } cases[] = {
        {"a", "", false, 2, -1}, // the first row: nothing before it
        {"b", "", true, 4, 0},   // c is passed over forward, never backward
        {"d", "", false, -1, 3}, // the end of the list
        {"x", "c", false, 3, 3}, // an exam outside the list: the current row itself
        {"x", "", false, 0, -1}, // no current row either: from the top
        {"", "b", false, 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextQueueIndex(list, c.anchor, c.current, c.skip ? SkipTest(skipC) : SkipTest()), c.next)
            << c.anchor << "/" << c.current;
        EXPECT_EQ(previousQueueIndex(list, c.anchor, c.current), c.previous) << c.anchor << "/" << c.current;
    }
    EXPECT_EQ(nextQueueIndex({}, "a", "", {}), -1);
}

TEST(ReadingQueueRules, HistoryAndVerdicts)
{
    History h;
    pushQueueHistory(h, "a", "b");
    pushQueueHistory(h, "b", "c");
    pushQueueHistory(h, "c", "c"); // no jump
    pushQueueHistory(h, "", "d");
    ASSERT_EQ(h.size(), 2u);
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(popQueueHistory(h, "c", all), "b");
    EXPECT_EQ(popQueueHistory(h, "b", all), "a");
    EXPECT_EQ(popQueueHistory(h, "a", all), "");

    // A deleted exam is skipped along the chain; a hand opening clears it.
    pushQueueHistory(h, "a", "b");
    pushQueueHistory(h, "b", "c");
    EXPECT_EQ(popQueueHistory(h, "c", [](const std::string& uid) { return uid != "b"; }), "a");
    pushQueueHistory(h, "a", "b");
    EXPECT_EQ(popQueueHistory(h, "z", all), "");
    EXPECT_TRUE(h.empty());
    for (int i = 0; i < 250; ++i)
        pushQueueHistory(h, std::to_string(i), std::to_string(i + 1));
    EXPECT_EQ(h.size(), 200u);
    EXPECT_EQ(h.front().first, "50");

    const struct
    {
        bool found, may;
        const char* reason;
        int verdict;
    } verdicts[] = {{true, false, "outro_medico", OtherDoctor}, {true, false, "liberado", Reported},
                    {true, false, "laudado", Reported},         {true, false, "pendente", Readable},
                    {false, false, "laudado", Readable},        {true, true, "laudado", Readable}};
    for (const auto& v : verdicts) {
        EXPECT_EQ(risVerdict(v.found, v.may, QString::fromLatin1(v.reason)), v.verdict) << v.reason;
        EXPECT_EQ(verdictSkips(v.verdict), v.verdict == OtherDoctor || v.verdict == Reported);
    }
}

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class QueueWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QD_DATA_DIR", dir.filePath(QStringLiteral("dados")).toUtf8());
        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
        for (const char* seed : {"fila-1", "fila-2", "fila-3", "fila-4"}) {
            sg::CtOptions o;
            o.columns = 16;
            o.rows = 16;
            o.slices = 2;
            o.seed = seed;
            const auto folder =
                std::filesystem::u8path(dir.filePath(QString::fromLatin1(seed)).toStdString());
            ASSERT_TRUE(sg::writeCt(o, folder).error.empty());
            const auto series = qd::dicom::scanFolder(folder, {}, 0);
            ASSERT_GT(db.addSeries(series), 0);
        }
        window = std::make_unique<MainWindow>();
        window->databasePanel()->refresh(QString());
        uids = window->databasePanel()->visibleStudyUids();
        ASSERT_EQ(uids.size(), 4u);
        qd::secure::Session::instance()->resetForTests();
    }
    void TearDown() override
    {
        window.reset();
        qd::secure::Session::instance()->resetForTests();
        qd::secure::setServiceConfig(qd::secure::ServiceConfig{});
        qunsetenv("QD_DATA_DIR");
    }
    QString onScreen() const
    {
        return window->seriesList().empty() ? QString()
                                            : QString::fromStdString(window->seriesList().front().studyUid);
    }
    bool step(int direction, const std::string& expected)
    {
        window->readingQueueStep(direction);
        return waitFor([&] { return onScreen().toStdString() == expected; });
    }
    QString status() const { return window->statusLabel()->text(); }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    std::vector<std::string> uids;
};

} // namespace

TEST_F(QueueWindow, WalksTheListSkipsReportedAndComesBack)
{
    auto* next = window->findChild<QAction*>(QStringLiteral("filaLeituraProximo"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Right")));
    EXPECT_FALSE(next->property("qdIndisponivel").toBool());

    // The third exam has a saved report: it is passed over.
    QDir(dir.filePath(QStringLiteral("dados"))).mkpath(QStringLiteral("Laudos"));
    QFile report(dir.filePath(QStringLiteral("dados/Laudos/%1.json").arg(QString::fromStdString(uids[2]))));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();

    ASSERT_TRUE(step(1, uids[0]));
    EXPECT_EQ(status(), QStringLiteral("Fila de leitura: exame 1 de 4 da lista."));
    ASSERT_TRUE(step(1, uids[1]));
    ASSERT_TRUE(step(1, uids[3]));
    EXPECT_EQ(status(), QStringLiteral("Fila de leitura: exame 4 de 4 da lista."));
    window->readingQueueStep(1);
    EXPECT_EQ(status(), QStringLiteral("Fim da lista: nenhum exame sem laudo depois deste."));

    // Back follows the queue's own jumps: 4 → 2 → 1.
    ASSERT_TRUE(step(-1, uids[1]));
    EXPECT_EQ(status(), QStringLiteral("Fila de leitura: de volta ao exame lido antes."));
    ASSERT_TRUE(step(-1, uids[0]));
    window->readingQueueStep(-1);
    EXPECT_EQ(status(), QStringLiteral("Este é o primeiro exame da lista."));

    // Opened by hand: the history is gone; back opens the row above it.
    window->openStudyQuick(QString::fromStdString(uids[3]));
    ASSERT_TRUE(waitFor([&] { return onScreen().toStdString() == uids[3]; }));
    ASSERT_TRUE(step(-1, uids[2]));
    EXPECT_EQ(status(), QStringLiteral("Fila de leitura: exame 3 de 4 da lista."));
}

TEST_F(QueueWindow, TheRisSaysWhoReadsAndNeverHoldsTheQueue)
{
    if (!QSslSocket::supportsSsl() || !qd::test::TestCertificates::shared().ok)
        GTEST_SKIP() << "no TLS here";
    const auto& certs = qd::test::TestCertificates::shared();
    qd::test::HttpStandIn service(certs.leaf, certs.leafKey);
    QMap<QString, QByteArray> answers; // study UID → JSON answer ("late" waits past the check)
    int risStatus = 200;
    service.handler = [&](const qd::test::HttpRequest& r) {
        const QString uid =
            QJsonDocument::fromJson(r.body).object().value(QStringLiteral("study_uid")).toString();
        const QByteArray body = answers.value(uid, R"({"encontrado":true,"pode_laudar":true})");
        if (body == "late") {
            qd::test::HttpResponse slow = qd::test::HttpResponse::json(R"({"encontrado":false})");
            slow.delayMs = 800;
            return slow;
        }
        return qd::test::HttpResponse::json(body, risStatus);
    };
    qd::secure::ServiceConfig config;
    config.baseUrl = QUrl(service.base());
    config.pins = QStringList{qd::secure::publicKeyPin(certs.leaf)};
    config.extraCaCertificates = {certs.rootCa};
    qd::secure::setServiceConfig(config);
    ASSERT_TRUE(qd::secure::Session::instance()
                    ->storeTokens(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("t")}})
                    .isEmpty());
    ASSERT_EQ(qd::secure::Session::instance()->state(), qd::secure::Session::Active);

    answers[QString::fromStdString(uids[0])] =
        R"({"encontrado":true,"pode_laudar":false,"motivo":"outro_medico"})";
    answers[QString::fromStdString(uids[1])] =
        R"({"encontrado":true,"pode_laudar":false,"motivo":"laudado"})";
    answers[QString::fromStdString(uids[2])] = "late";
    window->readingQueueStep(1);
    ReadingQueue* queue = window->readingQueue();
    ASSERT_TRUE(queue);
    queue->risWaitMs = 200;
    ASSERT_TRUE(waitFor([&] { return onScreen().toStdString() == uids[2]; }));
    EXPECT_EQ(queue->verdictOf(QString::fromStdString(uids[0])), OtherDoctor);
    EXPECT_EQ(queue->verdictOf(QString::fromStdString(uids[1])), Reported);
    // The late answer still fills the table.
    ASSERT_TRUE(waitFor([&] { return queue->verdictOf(QString::fromStdString(uids[2])) == Readable; }));

    // The service refuses: checks pause for 30 minutes and steps go on.
    risStatus = 403;
    const int before = service.requests.size();
    ASSERT_TRUE(step(1, uids[3]));
    EXPECT_EQ(service.requests.size(), before + 1);
    EXPECT_GT(queue->risPausedUntil(), 1700000);
}
