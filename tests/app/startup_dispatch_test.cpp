// Guarded event delivery, desktop open requests and the receiving side of the
// single-instance hand-over.
#include "app/mainwindow/main_window.h"
#include "app/startup/guarded_application.h"
#include "app/startup/open_event_filter.h"
#include "app/startup/single_instance.h"
#include "tests/app/startup_env.h"

#include <QDateTime>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

using namespace qd::app;

// An object whose event handler throws what it is told to.
class Thrower : public QObject
{
public:
    int kind = 0;
    bool event(QEvent*) override
    {
        if (kind == 0)
            throw std::runtime_error("falha no manipulador");
        if (kind == 1)
            throw std::bad_alloc();
        throw 42;
    }
};

QList<QMessageBox*> visibleBoxes()
{
    QList<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            out.append(box);
    return out;
}

void closeBoxes()
{
    for (auto* box : visibleBoxes())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(GuardedDispatch, ThrowingHandlerIsCaughtAndTheUserTold)
{
    closeBoxes();
    Thrower thrower;
    for (int kind : {0, 1, 2}) {
        thrower.kind = kind;
        QEvent event(QEvent::User);
        // Plain QApplication::notify lets the exception out; the guard stops it.
        EXPECT_FALSE(deliverGuarded([&] { return qApp->QApplication::notify(&thrower, &event); })) << kind;
    }
    // A slot that throws, reached through a queued call.
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [] { throw std::logic_error("slot falhou"); }, Qt::QueuedConnection);
    EXPECT_TRUE(deliverGuarded([] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                    return true;
                }) == false);
    qd::test::waitMs(20);
    const auto boxes = visibleBoxes();
    ASSERT_EQ(boxes.size(), 1); // four failures within 30 s, one notice
    EXPECT_EQ(boxes.first()->text(), interruptedActionText(false));
    EXPECT_EQ(boxes.first()->windowTitle(), QStringLiteral("Orvane Pro"));
    EXPECT_FALSE(boxes.first()->isModal());
    closeBoxes();
    EXPECT_TRUE(deliverGuarded([] { return true; }));
}

TEST(GuardedDispatch, NoticesAreThirtySecondsApartAndNameTheCause)
{
    closeBoxes();
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    EXPECT_TRUE(reportInterruptedActionAt("sem memória", true, t0));
    EXPECT_FALSE(reportInterruptedActionAt("outra", false, t0 + 29999));
    qd::test::waitMs(20);
    ASSERT_EQ(visibleBoxes().size(), 1);
    EXPECT_EQ(visibleBoxes().first()->text(), interruptedActionText(true));
    EXPECT_TRUE(visibleBoxes().first()->text().startsWith(QStringLiteral("Faltou memória")));
    closeBoxes();
    EXPECT_TRUE(reportInterruptedActionAt("de novo", false, t0 + 31000));
    qd::test::waitMs(20);
    ASSERT_EQ(visibleBoxes().size(), 1);
    EXPECT_TRUE(visibleBoxes().first()->text().startsWith(QStringLiteral("A última ação falhou")));
    closeBoxes();
}

TEST(OpenEventFilter, HoldsRequestsUntilTheWindowExists)
{
    OpenEventFilter filter;
    QFileOpenEvent fileEvent(QStringLiteral("/exames/tc/1.dcm"));
    QFileOpenEvent linkEvent(QUrl(QStringLiteral("orvanepro://abrir?id=7")));
    EXPECT_TRUE(filter.eventFilter(qApp, &fileEvent));
    EXPECT_TRUE(filter.eventFilter(qApp, &linkEvent));
    QEvent other(QEvent::User);
    EXPECT_FALSE(filter.eventFilter(qApp, &other));
    EXPECT_EQ(filter.pending(),
              (QStringList{QStringLiteral("/exames/tc/1.dcm"), QStringLiteral("orvanepro://abrir?id=7")}));

    MainWindow window;
    QList<QStringList> paths;
    QStringList links;
    QObject::connect(&window, &MainWindow::openRequested, [&](const QStringList& p) { paths.append(p); });
    QObject::connect(&window, &MainWindow::launchUrlRequested, [&](const QString& l) { links.append(l); });
    filter.setMainWindow(&window);
    for (const QString& r : filter.takePending())
        filter.handleOpen(r);
    EXPECT_TRUE(filter.pending().isEmpty());
    ASSERT_EQ(paths.count(), 1);
    EXPECT_EQ(paths.at(0), QStringList{QStringLiteral("/exames/tc/1.dcm")});
    ASSERT_EQ(links.count(), 1); // a link goes to the link opener, not the path opener
    EXPECT_EQ(links.at(0), QStringLiteral("orvanepro://abrir?id=7"));
    EXPECT_TRUE(window.isVisible()); // a hidden window is shown

    window.hide();
    filter.handleOpen(QString()); // empty: only brings the window forward
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(paths.count(), 1);
    EXPECT_EQ(links.count(), 1);
}

// Receiving side in this process; the real executable is the second start.
TEST(SingleInstance, SecondStartHandsItsLinkToTheRunningInstance)
{
    QTemporaryDir dir;
    const auto env = qd::test::isolatedEnvironment(dir);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedUser = qgetenv("USER");
    qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toUtf8());
    qputenv("USER", "medico");

    MainWindow window;
    OpenEventFilter filter(&window);
    QLocalServer server;
    ASSERT_TRUE(listenForInstances(server));
    EXPECT_EQ(server.fullServerName(), dir.filePath(QStringLiteral("run/OrvanePro-medico")));
    connectInstanceReceiver(server, filter);
    QStringList links;
    QObject::connect(&window, &MainWindow::launchUrlRequested, [&](const QString& l) { links.append(l); });

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(qd::test::workstationBinary(), {QStringLiteral("orvanepro://exame?id=99")});
    ASSERT_TRUE(second.waitForStarted());
    for (int i = 0; i < 400 && second.state() != QProcess::NotRunning; ++i)
        qd::test::waitMs(25);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    for (int i = 0; i < 100 && links.isEmpty(); ++i)
        qd::test::waitMs(20);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0), QStringLiteral("orvanepro://exame?id=99"));

    // Three quick clients: each message once, none lost.
    for (const char* text : {"", "/a", "/b"}) {
        QLocalSocket client;
        client.connectToServer(server.fullServerName());
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(text);
        client.flush();
        client.disconnectFromServer();
    }
    int paths = 0;
    QObject::connect(&window, &MainWindow::openRequested, [&] { ++paths; });
    for (int i = 0; i < 100 && paths < 2; ++i)
        qd::test::waitMs(20);
    qd::test::waitMs(100);
    EXPECT_EQ(paths, 2);

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("USER", savedUser);
}

} // namespace
