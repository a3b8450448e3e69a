// Message history of the status line: number-only merging, the 200 cap and
// the messages page.
#include "app/status/pane_pills.h"
#include "app/status/status_history.h"

#include <gtest/gtest.h>

namespace {

using namespace qd::app::status;

TEST(StatusHistory, DigitMaskFoldsEveryRunOfDigits)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"Carregando 10 de 250 imagens", "Carregando # de # imagens"},
        {"Série #12 pronta", "Série # pronta"},
        {"1,5 MB", "#,# MB"},
        {"sem números", "sem números"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digitMask(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Digits of another script count too (Arabic-Indic four and two).
    EXPECT_EQ(digitMask(QString::fromUtf8("Lote \xd9\xa4\xd9\xa2")), QStringLiteral("Lote #"));
}

TEST(StatusHistory, CountingUpKeepsOneEntryWithTheLaterTextAndTime)
{
    StatusHistory h;
    const QDateTime t0(QDate(2026, 1, 2), QTime(10, 0));
    EXPECT_TRUE(h.record(QStringLiteral("Carregando 10 imagens..."), t0));
    EXPECT_TRUE(h.record(QStringLiteral("Carregando 20 imagens..."), t0.addSecs(5)));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.messages().last().text, QStringLiteral("Carregando 20 imagens..."));
    EXPECT_EQ(h.messages().last().time, t0.addSecs(5));
    // The same text again is not a new entry.
    EXPECT_FALSE(h.record(QStringLiteral("Carregando 20 imagens..."), t0.addSecs(9)));
    EXPECT_EQ(h.size(), 1);
    EXPECT_EQ(h.messages().last().time, t0.addSecs(5));
    EXPECT_TRUE(h.record(QStringLiteral("Pronto"), t0.addSecs(10)));
    EXPECT_EQ(h.size(), 2);
    // A message from elsewhere is never merged.
    EXPECT_TRUE(h.add(QStringLiteral("Pronto"), t0.addSecs(11)));
    EXPECT_FALSE(h.add(QString()));
    EXPECT_EQ(h.size(), 3);
}

TEST(StatusHistory, TheTwoHundredAndFirstEntryDropsTheOldest)
{
    StatusHistory h;
    for (int i = 0; i < kMaxMessages + 1; ++i)
        h.add(QStringLiteral("m%1").arg(i));
    ASSERT_EQ(h.size(), kMaxMessages);
    EXPECT_EQ(h.messages().first().text, QStringLiteral("m1"));
    EXPECT_EQ(h.messages().last().text, QStringLiteral("m200"));
    h.clear();
    EXPECT_TRUE(h.isEmpty());
    EXPECT_TRUE(h.lastRecorded().isEmpty());
}

TEST(StatusHistory, PageIsNewestFirstAndEscapesPlainText)
{
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QList<Message> messages{{t, QStringLiteral("Paciente 1 < 2 & x\nsegunda linha")},
                                  {t.addSecs(1), QStringLiteral("<a href=\"estacao-pronta\">Abrir</a>")}};
    const QString page = renderMessages(messages, QColor(0xe8e8e8), QColor(0x29aeaa));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<div style='color:#e8e8e8; font-size:13px;'>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Paciente 1 &lt; 2 &amp; x<br>segunda linha")));
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"estacao-pronta\">Abrir</a>")));
    EXPECT_LT(page.indexOf(QStringLiteral("estacao-pronta")), page.indexOf(QStringLiteral("Paciente")));
    EXPECT_TRUE(page.contains(QStringLiteral(">04/03 05:06:07</span>")));
    EXPECT_TRUE(renderMessages({}, Qt::white, Qt::white).contains(QStringLiteral("Nenhuma mensagem ainda.")));
}

TEST(StatusPills, PillOnlyMovesLeftAndStopsFourPixelsFromTheEdge)
{
    const QRect area(100, 50, 300, 200); // right 399, bottom 249
    const QSize pill(80, 20);
    const PillPlace home = placePill(area, pill, 0);
    EXPECT_EQ(home.topLeft, QPoint(399 - 80 - 6, 249 - 20 - 4));
    EXPECT_EQ(placePill(area, pill, 50).topLeft.x(), home.topLeft.x());
    EXPECT_EQ(placePill(area, pill, 50).offset, 0);
    const PillPlace far = placePill(area, pill, -10000);
    EXPECT_EQ(far.topLeft.x(), 104);
    EXPECT_EQ(far.offset, 104 - home.topLeft.x());
    EXPECT_EQ(pillText(3, false), QStringLiteral("ⓘ  Mensagens (3)"));
    EXPECT_EQ(pillText(3, true), QStringLiteral("●  Mensagens (3)"));
}

} // namespace
