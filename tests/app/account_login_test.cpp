// The sign-in window and the account menu's sign-out: the window is skipped
// when the stored sign-in resumes (or no service exists), shows the session's
// outcome, never shows technical texts raw, and "Sair" cancels and says no.
#include "app/account/account_menu.h"
#include "app/account/login_dialog.h"
#include "secure/session.h"
#include "secure/vault.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using qd::app::LoginDialog;
using qd::secure::Session;

namespace {

class SignInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qd::secure::setVaultStore(std::make_shared<qd::secure::MemoryVaultStore>());
        Session::instance()->resetForTests();
    }
    void TearDown() override
    {
        Session::instance()->resetForTests();
        qd::secure::setServiceConfig(qd::secure::ServiceConfig{});
        qd::secure::setVaultStore(nullptr);
    }
    void configure(bool browserOpens)
    {
        qd::secure::ServiceConfig config;
        config.baseUrl = QUrl(QStringLiteral("https://127.0.0.1:9"));
        config.pins = QStringList{QStringLiteral("cGlu")};
        config.openBrowser = [this, browserOpens](const QUrl&) {
            ++opens;
            return browserOpens;
        };
        qd::secure::setServiceConfig(config);
    }
    int opens = 0;
};

QLabel* messageOf(LoginDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("mensagemEntrada"));
}

} // namespace

TEST_F(SignInWindow, SkippedWithoutServiceOrWithAStoredSignIn)
{
    EXPECT_TRUE(LoginDialog::run(nullptr, QString()));
    EXPECT_EQ(Session::instance()->state(), Session::Offline);

    configure(true);
    ASSERT_TRUE(qd::secure::writeSecret(qd::secure::refreshTokenSecretName(), "guardado"));
    EXPECT_TRUE(LoginDialog::run(nullptr, QString()));
    EXPECT_EQ(Session::instance()->state(), Session::Offline); // the renewal comes later
}

TEST_F(SignInWindow, ShowsTheOutcomeAndSairSaysNo)
{
    configure(false);
    {
        LoginDialog dialog(QString(), nullptr);
        auto* primary = dialog.findChild<QPushButton*>(QStringLiteral("primary"));
        ASSERT_TRUE(primary);
        EXPECT_TRUE(messageOf(dialog)->isHidden());
        primary->click();
        // The browser did not open: the window says so and is idle again.
        EXPECT_EQ(primary->text(), QStringLiteral("Entrar com o Google"));
        EXPECT_EQ(messageOf(dialog)->text(), QStringLiteral("Não consegui abrir o navegador."));
        EXPECT_FALSE(messageOf(dialog)->isHidden());
    }
    configure(true);
    {
        LoginDialog dialog(QString(), nullptr);
        auto* primary = dialog.findChild<QPushButton*>(QStringLiteral("primary"));
        const int before = opens;
        primary->click();
        EXPECT_EQ(opens, before + 1);
        EXPECT_EQ(primary->text(), QStringLiteral("Esperando o navegador…"));
        EXPECT_TRUE(primary->isEnabled());
        EXPECT_TRUE(Session::instance()->signInPending());
        // A technical failure text is never shown raw.
        emit Session::instance()->signInFailed(QStringLiteral("Connection refused (socket error 0x2f)"));
        EXPECT_EQ(messageOf(dialog)->text(),
                  QStringLiteral("Sem conexão com o servidor. Confira a internet e entre de novo."));
        emit Session::instance()->signInFailed(QStringLiteral("Esta conta do RIS está desativada."));
        EXPECT_EQ(messageOf(dialog)->text(), QStringLiteral("Esta conta do RIS está desativada."));
    }

    // "Sair" abandons the pending sign-in and the window answers false.
    Session::instance()->signIn();
    ASSERT_TRUE(Session::instance()->signInPending());
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<LoginDialog*>(w))
                dialog->findChild<QPushButton*>(QStringLiteral("secondary"))->click();
    });
    EXPECT_FALSE(
        LoginDialog::run(nullptr, QStringLiteral("A sessão expirou. Entre de novo com a sua conta.")));
    EXPECT_FALSE(Session::instance()->signInPending());
}

TEST_F(SignInWindow, AccountMenuOffersSignOut)
{
    QMainWindow window;
    qd::app::installAccountMenu(&window);
    qd::app::installAccountMenu(&window); // once per window
    const auto menus = window.menuBar()->findChildren<QMenu*>(QStringLiteral("menuConta"));
    ASSERT_EQ(menus.size(), 1);
    auto* signOut = menus.first()->findChild<QAction*>(QStringLiteral("sairDaConta"));
    ASSERT_TRUE(signOut);
    EXPECT_EQ(signOut->text(), QStringLiteral("Sair desta conta neste computador"));
    EXPECT_FALSE(signOut->property("qdIndisponivel").toBool());
}
