// The sign-in window and its two moments: start-up and a revoked session.
#include "app/account/login_dialog.h"

#include "app/usererror/user_error.h"
#include "secure/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace qd::app {
namespace {

constexpr int kSignInErrorKind = 20; // "Sem conexão com o servidor..."

const char* kStyle =
    "QDialog{background:#1b1d1f;}"
    "QLabel{color:#e5e7eb;}"
    "QLabel[dim=\"true\"]{color:#9aa3ae;}"
    "QPushButton#primary{background:#147f83;color:white;border:1px solid #29aeaa;"
    "border-radius:8px;padding:9px 18px;font-weight:600;font-size:14px;}"
    "QPushButton#primary:hover{background:#1a9195;}"
    "QPushButton#primary:disabled{background:#2a2f33;color:#6b7378;border:1px solid #353a3f;}"
    "QPushButton#secondary{background:transparent;color:#c9ced4;border:1px solid #3a4046;"
    "border-radius:8px;padding:9px 18px;}";

} // namespace

QString signInMessageForUser(const QString& message)
{
    if (message.isEmpty() || !usererror::looksTechnical(message))
        return message;
    return usererror::report(kSignInErrorKind, message);
}

LoginDialog::LoginDialog(const QString& message, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvane Pro"));
    setModal(true);
    setMinimumWidth(420);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(12);

    auto* icon = new QLabel(this);
    const QPixmap pixmap(QStringLiteral(":/marca/icone-128.png"));
    if (!pixmap.isNull())
        icon->setPixmap(pixmap.scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* title = new QLabel(tr("Entre para usar o %1").arg(QStringLiteral("Orvane Pro")), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* subtitle =
        new QLabel(tr("Use a conta do Google cadastrada pela Brennic. O navegador abre para você entrar e "
                      "depois é só voltar para cá."),
                   this);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setProperty("dim", true);
    layout->addWidget(subtitle);

    message_ = new QLabel(signInMessageForUser(message), this);
    message_->setObjectName(QStringLiteral("mensagemEntrada"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText); // server texts never render as markup
    message_->setStyleSheet(QStringLiteral("color: #f0b46a;"));
    message_->setVisible(!message_->text().isEmpty());
    layout->addWidget(message_);
    layout->addSpacing(6);

    auto* row = new QHBoxLayout;
    auto* quit = new QPushButton(tr("Sair"), this);
    quit->setObjectName(QStringLiteral("secondary"));
    quit->setAutoDefault(false);
    primary_ = new QPushButton(tr("Entrar com o Google"), this);
    primary_->setObjectName(QStringLiteral("primary"));
    primary_->setDefault(true);
    row->addWidget(quit);
    row->addStretch(1);
    row->addWidget(primary_);
    layout->addLayout(row);

    auto* version = new QLabel(tr("Versão %1").arg(QString::fromLatin1(qd::secure::kAppVersion)), this);
    version->setAlignment(Qt::AlignCenter);
    version->setProperty("dim", true);
    version->setStyleSheet(QStringLiteral("font-size: 11px;"));
    layout->addWidget(version);

    auto* session = qd::secure::Session::instance();
    connect(primary_, &QPushButton::clicked, this, [this, session] {
        setWaiting(true);
        session->signIn();
    });
    connect(quit, &QPushButton::clicked, this, [this, session] {
        session->cancelSignIn();
        reject();
    });
    connect(session, &qd::secure::Session::signedIn, this, &QDialog::accept);
    connect(session, &qd::secure::Session::signInFailed, this, &LoginDialog::showFailure);
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::setWaiting(bool waiting)
{
    primary_->setText(waiting ? tr("Esperando o navegador…") : tr("Entrar com o Google"));
    // The button stays usable while waiting, so the user can reopen the
    // browser page.
    primary_->setEnabled(true);
    if (waiting) {
        message_->setText(tr("Termine o login no navegador. Se ele não abriu, clique de novo."));
        message_->setVisible(true);
    }
}

void LoginDialog::showFailure(const QString& message)
{
    setWaiting(false);
    message_->setText(signInMessageForUser(message));
    message_->setVisible(true);
}

bool LoginDialog::run(QWidget* parent, const QString& message)
{
    if (message.isEmpty() && qd::secure::Session::instance()->resumeStoredSignIn())
        return true;
    LoginDialog dialog(message, parent);
    const QString snapshot = qEnvironmentVariable("QD_JANELA_PNG");
    if (!snapshot.isEmpty())
        QTimer::singleShot(1500, &dialog, [&dialog, snapshot] {
            if (dialog.grab().save(snapshot))
                std::fputs("tela de entrada salva\n", stderr);
            else
                std::fputs("falha ao salvar a tela de entrada\n", stderr);
        });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qd::app
