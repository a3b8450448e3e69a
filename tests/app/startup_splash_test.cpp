// The start-up card and test-copy recognition.
#include "app/splash/startup_splash.h"
#include "app/splash/test_copy.h"
#include "tests/app/startup_env.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

TEST(StartupSplash, StagesProgressAndFinish)
{
    QPointer<StartupSplash> splash = new StartupSplash(2);
    EXPECT_EQ(splash->size(), QSize(440, 280));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("Orvane Pro"));
    splash->present();
    EXPECT_TRUE(splash->isVisible());
    splash->setStage(StartupSplash::PreparingDrawing);
    EXPECT_EQ(splash->currentStageText(), QStringLiteral("Preparando o desenho das imagens…"));
    EXPECT_DOUBLE_EQ(splash->progress(), 0.0);
    splash->setStage(StartupSplash::OpeningWindow);
    EXPECT_EQ(splash->currentStageText(), QStringLiteral("Abrindo a janela…"));
    EXPECT_DOUBLE_EQ(splash->progress(), 0.5);
    EXPECT_EQ(StartupSplash::stageText(1), QString());

    // Without a window to wait for it goes at once.
    splash->finish(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST(StartupSplash, StepsAsideForADialogAndClosesAfterTheWindowPaints)
{
    QPointer<StartupSplash> splash = new StartupSplash(3);
    splash->present();
    ASSERT_TRUE(splash->isVisible());
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.show();
    EXPECT_FALSE(splash->isVisible());
    dialog.hide();
    splash->setStage(StartupSplash::OpeningWindow);
    EXPECT_TRUE(splash->isVisible());

    QWidget window;
    splash->finish(&window);
    window.show();
    window.repaint();
    for (int i = 0; i < 50 && splash; ++i)
        qd::test::waitMs(20);
    EXPECT_TRUE(splash.isNull()); // well before the 2 s fallback
}

TEST(TestCopy, MarkerForms)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* label;
        qint64 time;
    };
    const Case cases[] = {
        {"local", true, "local", 0},
        {"  main 0123456789abcdef 1700000000 ", true, "main 01234567", 1700000000},
        {"feat/x-1 0123abc", true, "feat/x-1 0123abc", 0},
        {"main 0123ABC", false, "", 0},
        {"main 0123abc 12345678", false, "", 0},
        {"com espaco 0123abc", false, "", 0},
        {"main 0123abc 1700000000 mais", false, "", 0},
    };
    for (const auto& c : cases) {
        QString label;
        qint64 time = -1;
        EXPECT_EQ(parseTestCopyMarker(QString::fromUtf8(c.text), &label, &time), c.ok) << c.text;
        EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
    }
}

TEST(TestCopy, RegistryRoundTripAndIcon)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/copias-de-teste.json"));
    EXPECT_TRUE(readTestCopies(file).isEmpty());
    ASSERT_TRUE(writeTestCopies(file, {{QStringLiteral("/opt/a"), QStringLiteral("main 01234567"),
                                        QStringLiteral("medico"), 1700000000, 1700000100},
                                       {QString(), QStringLiteral("sem caminho"), {}, 0, 0}}));
    const auto back = readTestCopies(file);
    ASSERT_EQ(back.size(), 1); // an entry without path is dropped
    EXPECT_EQ(back[0].label, QStringLiteral("main 01234567"));
    EXPECT_EQ(back[0].committedAt, 1700000000);

    const QIcon icon = testCopyIcon();
    const QImage small = icon.pixmap(16, 16).toImage();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(QColor(small.pixel(0, 15)), QColor(QStringLiteral("#d9480f")));
}

} // namespace
