// Account session: state, tokens, the shared renewal, API calls, sign-out
// and the device key. The browser sign-in is in session_sign_in.cpp.
#include "secure/session.h"

#include "secure/vault.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSysInfo>
#include <QTcpServer>
#include <QTimer>

namespace qd::secure {
namespace {

QString noServiceText()
{
    return Session::tr("Endereço do servidor não configurado nesta versão.");
}

QString expiredText()
{
    return Session::tr("A sessão expirou. Entre de novo com a sua conta.");
}

QString serverSilentText()
{
    return Session::tr("Não foi possível falar com o servidor da Brennic.");
}

bool serviceConfigured()
{
    const QUrl base = serverBaseUrl();
    return base.isValid() && !base.isEmpty();
}

} // namespace

QString vaultNameSuffix()
{
    static const QString suffix = [] {
        QString s;
        if (!qEnvironmentVariableIsEmpty("QD_TESTE"))
            s += QStringLiteral("-teste");
        if (!qEnvironmentVariableIsEmpty("QD_REGUA"))
            s += QStringLiteral("-regua");
        return s;
    }();
    return suffix;
}

QString refreshTokenSecretName()
{
    return QStringLiteral("ornep-renovacao") + vaultNameSuffix();
}

QString serverErrorText(const QString& code, const QString& fallback)
{
    if (code == QLatin1String("dispositivo_revogado"))
        return Session::tr(
            "Este computador foi desconectado da sua conta (a conta entrou em outro computador ou o acesso "
            "foi revogado). Entre de novo.");
    if (code == QLatin1String("sessao_invalida") || code == QLatin1String("assinatura_invalida"))
        return expiredText();
    if (code == QLatin1String("versao_antiga"))
        return Session::tr("Esta versão do Orvane Pro não é mais aceita. Atualize o aplicativo.");
    if (code == QLatin1String("de_outro"))
        return Session::tr(
            "Esta conta do RIS já está ligada a outro acesso do Orvane Pro. Uma conta do RIS só pode ter um "
            "dono; se isso está errado, fale com a Brennic.");
    if (code == QLatin1String("nao_medico"))
        return Session::tr(
            "Só contas de médico do RIS podem ser ligadas pelo aplicativo. Entre com a sua conta de médico.");
    if (code == QLatin1String("inativa"))
        return Session::tr("Esta conta do RIS está desativada.");
    if (code == QLatin1String("limite_contas"))
        return Session::tr(
            "Você já tem o máximo de contas do RIS ligadas. Desconecte uma antes de ligar outra.");
    if (code == QLatin1String("codigo_invalido") || code == QLatin1String("bilhete_invalido"))
        return Session::tr(
            "O pedido para ligar a conta do RIS venceu. Clique de novo em Conectar conta do RIS.");
    if (code == QLatin1String("cancelado"))
        return Session::tr("Cancelado. Nada foi ligado.");
    return fallback.isEmpty() ? serverSilentText() : fallback;
}

QString machineId()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        return {};
    return QString::fromLatin1(toBase64Url(sha256(serviceConfig().machinePrefix + id)));
}

QString deviceName()
{
    return QSysInfo::machineHostName().left(80) + QStringLiteral(" (") +
           QSysInfo::prettyProductName().left(60) + QLatin1Char(')');
}

Session::Session()
{
    network_ = new QNetworkAccessManager(this);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(1800000);
    connect(refreshTimer_, &QTimer::timeout, this, &Session::refresh);
}

Session* Session::instance()
{
    static Session* session = new Session();
    return session;
}

void Session::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

qint64 Session::now() const
{
    return clock_ ? clock_() : QDateTime::currentSecsSinceEpoch();
}

void Session::setClockForTests(std::function<qint64()> nowSeconds)
{
    clock_ = std::move(nowSeconds);
}

void Session::resetForTests()
{
    cancelSignIn();
    closeListener();
    ++generation_;
    refreshTimer_->stop();
    refreshing_ = false;
    waiting_.clear();
    accessToken_.clear();
    expiry_ = 0;
    lastMessage_.clear();
    deviceKey_ = {};
    risLinkMode_ = false;
    state_ = SignedOut;
}

QString Session::accessToken() const
{
    return !accessToken_.isEmpty() && now() < expiry_ ? accessToken_ : QString();
}

void Session::ensureDeviceKey()
{
    if (deviceKey_.isComplete())
        return;
    if (const auto seed = readSecret(QString::fromLatin1(kDeviceSecretName)))
        deviceKey_ = deviceKeyFromSeed(*seed);
    if (!deviceKey_.isComplete()) {
        deviceKey_ = generateDeviceKey();
        // When the vault refuses, the key lives for this run only.
        if (deviceKey_.isComplete())
            writeSecret(QString::fromLatin1(kDeviceSecretName), deviceKey_.seed);
    }
}

QString Session::deviceId()
{
    ensureDeviceKey();
    if (!deviceKey_.isComplete())
        return {};
    return QString::fromLatin1(sha256(deviceKey_.publicKey).toHex().left(32));
}

QByteArray Session::devicePublicKey()
{
    ensureDeviceKey();
    return deviceKey_.isComplete() ? deviceKey_.publicKey : QByteArray();
}

bool Session::restore()
{
    if (!serviceConfigured()) {
        // No service to ask: the local user works offline.
        setState(Offline);
        return true;
    }
    const auto token = readSecret(refreshTokenSecretName());
    if (!token || token->isEmpty()) {
        setState(SignedOut);
        return false;
    }
    setState(Offline);
    refreshTimer_->start();
    QTimer::singleShot(0, this, &Session::refresh);
    return true;
}

void Session::answerWaiting(const QString& token, const QString& error)
{
    const QList<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Waiting& w : waiting)
        if (w.context && w.callback)
            w.callback(token, error);
}

void Session::withAccessToken(QObject* context, TokenCallback callback)
{
    if (!callback)
        return;
    const QString token = accessToken();
    if (!token.isEmpty()) {
        callback(token, QString());
        return;
    }
    if (!serviceConfigured()) {
        QPointer<QObject> guard(context);
        QTimer::singleShot(0, this, [guard, callback] {
            if (guard)
                callback(QString(), noServiceText());
        });
        return;
    }
    waiting_.append(Waiting{QPointer<QObject>(context), std::move(callback)});
    refresh();
}

void Session::refresh()
{
    if (refreshing_ || !serviceConfigured())
        return;
    const auto stored = readSecret(refreshTokenSecretName());
    if (!stored || stored->isEmpty()) {
        // Nobody is signed in: a caller waiting for a token is told so now
        // instead of waiting for a renewal that never comes.
        answerWaiting(QString(), lastMessage_.isEmpty() ? expiredText() : lastMessage_);
        return;
    }
    refreshing_ = true;
    const QString refreshToken = QString::fromUtf8(*stored);
    const QString device = deviceId();
    const QString ts = QString::number(now());
    const QByteArray signed_ =
        serviceConfig().refreshPrefix + stored.value() + '|' + device.toLatin1() + '|' + ts.toLatin1();
    const QString signature = QString::fromLatin1(toBase64Url(signEd25519(deviceKey_.seed, signed_)));
    const QJsonObject body{{QStringLiteral("refresh_token"), refreshToken},
                           {QStringLiteral("dispositivo"), device},
                           {QStringLiteral("ts"), ts},
                           {QStringLiteral("versao"), QString::fromLatin1(kAppVersion)},
                           {QStringLiteral("maquina"), machineId()},
                           {QStringLiteral("assinatura"), signature}};
    const quint64 generation = generation_;
    postJson(serviceConfig().refreshPath, body, QString(),
             [this, generation](int status, const QJsonObject& reply, const QString& transport) {
                 if (generation != generation_)
                     return; // signed out meanwhile
                 refreshing_ = false;
                 QString message;
                 if (status == 401 || status == 403 || status == 426) {
                     message = serverErrorText(reply.value(QStringLiteral("erro")).toString(), QString());
                     endSession(message, true);
                 } else if (status == 200) {
                     message = storeTokens(reply);
                     if (!message.isEmpty()) {
                         // Only a refresh token the vault would not keep ends
                         // the session; a broken answer leaves it offline.
                         const bool refused =
                             !reply.value(QStringLiteral("access_token")).toString().isEmpty();
                         endSession(message, refused);
                     }
                 } else {
                     message = transport.isEmpty() ? serverSilentText() : transport;
                     endSession(message, false);
                 }
                 if (!message.isEmpty())
                     answerWaiting(QString(), message);
                 else
                     answerWaiting(accessToken_, QString());
             });
}

QString Session::storeTokens(const QJsonObject& answer)
{
    const QString access = answer.value(QStringLiteral("access_token")).toString();
    // An answer without an access token is no session: it never turns the
    // state Active with an empty token.
    if (access.isEmpty())
        return tr("O servidor respondeu sem a sessão. Tente de novo.");
    const QString refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
    if (!refreshToken.isEmpty() && !writeSecret(refreshTokenSecretName(), refreshToken.toUtf8()))
        return tr("Não consegui guardar a sessão no cofre do sistema.");
    accessToken_ = access;
    qint64 lifetime = 900;
    const QJsonValue expires = answer.value(QStringLiteral("expires_in"));
    if (expires.isDouble())
        lifetime = static_cast<qint64>(expires.toDouble());
    if (lifetime <= 60)
        lifetime = 60;
    expiry_ = now() + lifetime - 30;
    lastMessage_.clear();
    setState(Active);
    const QString collect = answer.value(QStringLiteral("coletar_registro")).toString();
    if (!collect.isEmpty())
        emit diagnosticsRequested(collect);
    return {};
}

void Session::endSession(const QString& message, bool refused)
{
    lastMessage_ = message;
    if (!refused) {
        setState(Offline);
        return;
    }
    accessToken_.clear();
    expiry_ = 0;
    deleteSecret(refreshTokenSecretName());
    setState(Revoked);
    emit revoked(message);
}

void Session::postJson(const QString& path, const QJsonObject& body, const QString& token,
                       JsonCallback callback)
{
    postPinnedJson(network_, serviceUrl(path), body, token, this, std::move(callback));
}

void Session::callApi(const QString& path, const QJsonObject& body, QObject* receiver, ApiCallback callback)
{
    if (!receiver || !callback)
        return;
    QPointer<QObject> guard(receiver);
    if (!serviceConfigured()) {
        // Always answered later, never inside the call, so callers see one
        // behaviour whether or not a service exists.
        QTimer::singleShot(0, receiver,
                           [cb = std::move(callback)] { cb(0, QJsonObject(), noServiceText()); });
        return;
    }
    withAccessToken(this, [this, path, body, guard, callback](const QString& token, const QString& error) {
        if (!guard)
            return;
        if (token.isEmpty()) {
            const QString text = error.isEmpty() ? expiredText() : error;
            // A token known at once still answers later, on the receiver's turn.
            QTimer::singleShot(0, guard.data(), [callback, text] { callback(0, QJsonObject(), text); });
            return;
        }
        postJson(path, body, token,
                 [guard, callback](int status, const QJsonObject& reply, const QString& transport) {
                     if (!guard)
                         return;
                     if (status == 200) {
                         callback(200, reply, QString());
                         return;
                     }
                     const QString message = reply.value(QStringLiteral("mensagem")).toString();
                     callback(
                         status, reply,
                         !message.isEmpty()
                             ? message
                             : serverErrorText(reply.value(QStringLiteral("erro")).toString(), transport));
                 });
    });
}

void Session::signOut()
{
    const auto stored = readSecret(refreshTokenSecretName());
    if (stored && !stored->isEmpty() && !accessToken_.isEmpty() && serviceConfigured())
        postJson(serviceConfig().signOutPath,
                 QJsonObject{{QStringLiteral("refresh_token"), QString::fromUtf8(*stored)}}, accessToken_,
                 [](int, const QJsonObject&, const QString&) {});
    ++generation_; // a renewal in flight no longer counts
    refreshing_ = false;
    refreshTimer_->stop();
    accessToken_.clear();
    expiry_ = 0;
    deleteSecret(refreshTokenSecretName());
    setState(SignedOut);
    // Callers still waiting for a token learn that none will come.
    answerWaiting(QString(), expiredText());
}

} // namespace qd::secure
