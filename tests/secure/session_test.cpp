// Launch-link test, the offline sign-in gate and the API call without a
// service address.
#include "secure/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using qd::secure::Session;

TEST(SessionOffline, SignedInLocallyWithoutServiceAddress)
{
    ASSERT_FALSE(qd::secure::serverBaseUrl().isValid());
    Session* session = Session::instance();
    EXPECT_EQ(session, Session::instance());
    EXPECT_TRUE(session->resumeStoredSignIn());
    EXPECT_EQ(session->state(), Session::Offline);
}

TEST(SessionOffline, CallApiAnswersOnceLaterAndNotToADeadReceiver)
{
    QObject receiver;
    int calls = 0;
    int status = -1;
    QString error;
    Session::instance()->callApi(QStringLiteral("/v1/registro"), QJsonObject{{"a", 1}}, &receiver,
                                 [&](int s, const QJsonObject& reply, const QString& e) {
                                     ++calls;
                                     status = s;
                                     error = e;
                                     EXPECT_TRUE(reply.isEmpty());
                                 });
    EXPECT_EQ(calls, 0); // never inside the call

    auto gone = std::make_unique<QObject>();
    bool lateCall = false;
    Session::instance()->callApi(QStringLiteral("/v1/registro"), {}, gone.get(),
                                 [&](int, const QJsonObject&, const QString&) { lateCall = true; });
    gone.reset();

    QElapsedTimer t;
    t.start();
    while (calls == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(error, QStringLiteral("Endereço do servidor não configurado nesta versão."));
    EXPECT_FALSE(lateCall);
}
