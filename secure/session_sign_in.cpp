// Browser sign-in: the authorisation address with its PKCE challenge, the
// loopback listener that takes the browser's return, its pages, and the
// signed code exchange.
#include "secure/session.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHostAddress>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace qd::secure {
namespace {

LoopbackTimings& timings()
{
    static LoopbackTimings t;
    return t;
}

const char* kAnswered = "qd_respondido";
const char* kGathered = "qd_pedido";

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString badgeSvg(const QString& badge)
{
    const QString circle =
        badge == QLatin1String("failure") ? QStringLiteral("#e0a33a") : QStringLiteral("#29aeaa");
    QString symbol;
    if (badge == QLatin1String("success"))
        symbol = QStringLiteral("<path d=\"M19 33l9 9 17-19\"/>");
    else if (badge == QLatin1String("waiting"))
        symbol = QStringLiteral("<path d=\"M32 18v14l9 6\"/>");
    else
        symbol = QStringLiteral("<path d=\"M32 17v20\"/><path d=\"M32 46v1\"/>");
    return QStringLiteral("<svg width=\"64\" height=\"64\" viewBox=\"0 0 64 64\" aria-hidden=\"true\">"
                          "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"%1\"/>"
                          "<g fill=\"none\" stroke=\"#fff\" stroke-width=\"5\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\">%2</g></svg>")
        .arg(circle, symbol);
}

} // namespace

void Session::setLoopbackTimings(const LoopbackTimings& t)
{
    timings() = t;
}

QByteArray resultPageHtml(const QString& badge, const QString& title, const QString& text, bool closeTab)
{
    const QString hint = Session::tr("Pode fechar esta aba.");
    QString page = QStringLiteral(
        "<!DOCTYPE html><html lang=\"pt-br\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<link rel=\"icon\" href=\"data:,\"><title>Orvane Pro</title><style>"
        ":root{--fundo:#f4f6f7;--cartao:#fff;--texto:#1f2933;--suave:#5f6b76;--linha:#e3e8eb;--marca:#29aeaa}"
        "@media (prefers-color-scheme: dark){:root{--fundo:#141618;--cartao:#1d2023;--texto:#e7eaec;"
        "--suave:#9aa4ad;--linha:#2a2e32}}"
        "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
        "background:var(--fundo);color:var(--texto);font-family:-apple-system,BlinkMacSystemFont,\"Segoe "
        "UI\","
        "Roboto,Helvetica,Arial,sans-serif}"
        ".cartao{max-width:440px;background:var(--cartao);border:1px solid var(--linha);border-radius:16px;"
        "padding:36px 32px 28px;text-align:center;box-shadow:0 8px 30px rgba(0,0,0,.08)}"
        ".marca{font-size:13px;font-weight:600;letter-spacing:.08em;text-transform:uppercase;color:var(--"
        "marca)}"
        "h1{font-size:22px}p{color:var(--suave);font-size:15px;line-height:1.5}"
        ".dica{font-size:13px;border-top:1px solid var(--linha);padding-top:12px}"
        "</style></head><body><div class=\"cartao\"><div class=\"marca\">Orvane Pro</div>%1"
        "<h1>%2</h1><p>%3</p><p class=\"dica\">%4</p></div>%5</body></html>");
    const QString script =
        closeTab ? QStringLiteral("<script>setTimeout(function(){window.close();},1500);</script>")
                 : QString();
    return page.arg(badgeSvg(badge), escaped(title), escaped(text), escaped(hint), script).toUtf8();
}

QByteArray resultPage(PageKind kind, const QString& message, bool risLink)
{
    switch (kind) {
    case PageKind::Success:
        return risLink
                   ? resultPageHtml(QStringLiteral("success"), Session::tr("Conta do RIS ligada"),
                                    Session::tr("Volte ao Orvane Pro: a conta já aparece em Contas do RIS."),
                                    true)
                   : resultPageHtml(
                         QStringLiteral("success"), Session::tr("Login concluído"),
                         Session::tr("Você já está conectado. Volte ao Orvane Pro para continuar."), true);
    case PageKind::Waiting:
        return resultPageHtml(
            QStringLiteral("waiting"), Session::tr("Quase pronto"),
            risLink ? Session::tr("Estamos terminando de ligar a conta. Volte ao Orvane Pro para continuar.")
                    : Session::tr("Estamos terminando de conectar. Volte ao Orvane Pro para continuar."),
            false);
    case PageKind::Failure:
        break;
    }
    if (risLink)
        return resultPageHtml(
            QStringLiteral("failure"), Session::tr("A conta do RIS não foi ligada"),
            message.isEmpty() ? Session::tr("Volte ao Orvane Pro e tente de novo.") : message, false);
    return resultPageHtml(
        QStringLiteral("failure"), Session::tr("O login não foi concluído"),
        message.isEmpty() ? Session::tr("Volte ao Orvane Pro e clique em Entrar de novo.") : message, false);
}

void sendLoopbackAnswer(QTcpSocket* socket, const QByteArray& status, const QByteArray& body)
{
    if (!socket || socket->property(kAnswered).toBool())
        return;
    socket->setProperty(kAnswered, true);
    QByteArray head =
        "HTTP/1.1 " + status +
        "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
        "Content-Length: " +
        QByteArray::number(body.size()) + "\r\n";
    if (!body.isEmpty())
        head += "Content-Type: text/html; charset=utf-8\r\n";
    head += "\r\n";
    socket->write(head + body);
    socket->flush();
    socket->disconnectFromHost();
}

quint16 Session::loopbackPort() const
{
    return listener_ && listener_->isListening() ? listener_->serverPort() : 0;
}

bool Session::openBrowser(const QUrl& url)
{
    const auto& opener = serviceConfig().openBrowser;
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void Session::signIn()
{
    if (!risLinkMode_ && listener_ && listener_->isListening() && !stateValue_.isEmpty() &&
        pendingAddress_.isValid()) {
        if (!openBrowser(pendingAddress_))
            emit signInFailed(tr("Não consegui abrir o navegador."));
        return;
    }
    cancelSignIn();
    risLinkMode_ = false;
    const QUrl base = serverBaseUrl();
    // Without an https address and its pinned keys the code exchange could
    // never be sent: the sign-in does not start.
    if (!base.isValid() || base.isEmpty() || !pinningRefusal(base, serviceConfig().pins).isEmpty()) {
        emit signInFailed(tr("Endereço do servidor não configurado nesta versão."));
        return;
    }
    const QString device = deviceId();
    if (device.isEmpty()) {
        emit signInFailed(tr("Não consegui criar a chave deste computador."));
        return;
    }
    closeListener();
    listener_ = new QTcpServer(this);
    if (!listener_->listen(QHostAddress::LocalHost, 0)) {
        emit signInFailed(tr("Não consegui abrir a porta local para o retorno do login."));
        cancelSignIn();
        return;
    }
    connect(listener_.data(), &QTcpServer::newConnection, this, &Session::acceptLoopbackConnections);
    verifier_ = pkceVerifier();
    stateValue_ = toBase64Url(randomBytes(24));
    returnAddress_ = QStringLiteral("http://127.0.0.1:%1/retorno").arg(listener_->serverPort());
    pageOutcome_ = 0;
    pageMessage_.clear();

    QUrl address = serviceUrl(serviceConfig().authorisePath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("redirect_uri"), returnAddress_);
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(stateValue_));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(pkceChallenge(verifier_)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("dispositivo"), device);
    query.addQueryItem(QStringLiteral("chave_publica"),
                       QString::fromLatin1(toBase64Url(deviceKey_.publicKey)));
    query.addQueryItem(QStringLiteral("nome_dispositivo"), deviceName());
    query.addQueryItem(QStringLiteral("plataforma"), QStringLiteral("linux"));
    query.addQueryItem(QStringLiteral("maquina"), machineId());
    query.addQueryItem(QStringLiteral("versao"), QString::fromLatin1(kAppVersion));
    // Every value is sent fully encoded: "+" and "/" of the base64 texts
    // survive the trip.
    QString encoded;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    }
    address.setQuery(encoded, QUrl::StrictMode);
    pendingAddress_ = address;
    if (!openBrowser(address)) {
        emit signInFailed(tr("Não consegui abrir o navegador."));
        cancelSignIn();
    }
}

void Session::cancelSignIn()
{
    answerWaitingPages(3, tr("O login foi cancelado no Orvane Pro."));
    // A code exchange in flight stops here: the tokens the user declined are
    // never stored.
    ++signInGeneration_;
    if (exchangeReply_)
        exchangeReply_->abort();
    closeListener();
    pageOutcome_ = 0;
    verifier_.clear();
    stateValue_.clear();
    pendingAddress_.clear();
}

void Session::closeListener()
{
    if (listener_) {
        listener_->close();
        listener_->deleteLater();
    }
    listener_.clear();
}

void Session::acceptLoopbackConnections()
{
    if (!listener_)
        return;
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(timings().connectionMs, socket, [socket] { socket->abort(); });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            if (socket->property(kAnswered).toBool()) {
                socket->readAll();
                return;
            }
            QByteArray gathered = socket->property(kGathered).toByteArray() + socket->readAll();
            if (gathered.contains("\r\n\r\n") || gathered.size() >= timings().maxRequestBytes) {
                socket->setProperty(kGathered, QByteArray());
                handleLoopbackRequest(socket, gathered);
            } else {
                socket->setProperty(kGathered, gathered);
            }
        });
    }
}

void Session::holdConnection(QTcpSocket* socket)
{
    held_.append(QPointer<QTcpSocket>(socket));
    const bool ris = risLinkMode_;
    QTimer::singleShot(timings().waitingPageMs, socket, [socket, ris] {
        sendLoopbackAnswer(socket, "200 OK", resultPage(PageKind::Waiting, QString(), ris));
    });
}

void Session::handleLoopbackRequest(QTcpSocket* socket, const QByteArray& request)
{
    const int lineEnd = request.indexOf("\r\n");
    const QByteArray line = lineEnd < 0 ? QByteArray() : request.left(lineEnd);
    const QList<QByteArray> parts = line.split(' ');
    const QByteArray method = parts.value(0);
    const QByteArray target = parts.size() >= 2 ? parts.at(1) : QByteArray();
    if (method != "GET") {
        sendLoopbackAnswer(socket, "405 Method Not Allowed", QByteArray());
        return;
    }
    const QUrl url(QString::fromLatin1(target), QUrl::TolerantMode);
    const QString path = url.path();
    if (path == QLatin1String("/favicon.ico")) {
        sendLoopbackAnswer(socket, "204 No Content", QByteArray());
        return;
    }
    if (path != QLatin1String("/retorno")) {
        sendLoopbackAnswer(
            socket, "404 Not Found",
            resultPage(PageKind::Failure, tr("Endereço desconhecido. Volte ao Orvane Pro."), risLinkMode_));
        return;
    }
    const QUrlQuery query(url);
    if (!stateValue_.isEmpty()) {
        const QByteArray state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toLatin1();
        const QByteArray code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).toLatin1();
        const QString error = query.queryItemValue(QStringLiteral("erro"), QUrl::FullyDecoded);
        if (!constantTimeEqual(state, stateValue_)) {
            sendLoopbackAnswer(
                socket, "400 Bad Request",
                resultPage(PageKind::Failure,
                           tr("Este link não vale mais. Volte ao Orvane Pro e use a aba mais recente."),
                           risLinkMode_));
            return;
        }
        if (error.isEmpty() && !code.isEmpty()) {
            pageOutcome_ = 1;
            holdConnection(socket);
            exchangeCode(code, returnAddress_);
            return;
        }
        const QString message = serverErrorText(error, risLinkMode_ ? tr("A conta do RIS não foi ligada.")
                                                                    : tr("O login não foi concluído."));
        verifier_.clear();
        stateValue_.clear();
        pendingAddress_.clear();
        pageOutcome_ = 1;
        holdConnection(socket);
        answerWaitingPages(3, message);
        if (risLinkMode_)
            emit risLinkFailed(message);
        else
            emit signInFailed(message);
        return;
    }
    if (pageOutcome_ == 1) {
        holdConnection(socket);
        return;
    }
    sendLoopbackAnswer(socket, "200 OK",
                       pageOutcome_ == 2 ? resultPage(PageKind::Success, QString(), risLinkMode_)
                                         : resultPage(PageKind::Failure, pageMessage_, risLinkMode_));
}

void Session::answerWaitingPages(int outcome, const QString& message)
{
    if (pageOutcome_ != 1)
        return;
    pageOutcome_ = outcome;
    pageMessage_ = message;
    const QByteArray page = outcome == 2 ? resultPage(PageKind::Success, QString(), risLinkMode_)
                                         : resultPage(PageKind::Failure, message, risLinkMode_);
    const QList<QPointer<QTcpSocket>> held = std::move(held_);
    held_.clear();
    for (const auto& socket : held)
        sendLoopbackAnswer(socket.data(), "200 OK", page);
    if (listener_) {
        QPointer<QTcpServer> listener = listener_;
        QTimer::singleShot(timings().closeListenerMs, this, [this, listener] {
            if (listener && listener == listener_ && stateValue_.isEmpty())
                closeListener();
        });
    }
}

void Session::exchangeCode(const QByteArray& code, const QString& returnAddress)
{
    const QByteArray verifier = verifier_;
    verifier_.clear();
    stateValue_.clear();
    pendingAddress_.clear();
    const QString device = deviceId();
    const QByteArray signature =
        signEd25519(deviceKey_.seed, serviceConfig().exchangePrefix + code + '|' + device.toLatin1());
    const QJsonObject body{{QStringLiteral("code"), QString::fromLatin1(code)},
                           {QStringLiteral("code_verifier"), QString::fromLatin1(verifier)},
                           {QStringLiteral("redirect_uri"), returnAddress},
                           {QStringLiteral("dispositivo"), device},
                           {QStringLiteral("maquina"), machineId()},
                           {QStringLiteral("assinatura"), QString::fromLatin1(toBase64Url(signature))}};
    const quint64 generation = signInGeneration_;
    exchangeReply_ = postPinnedJson(
        network_, serviceUrl(serviceConfig().exchangePath), body, QString(), this,
        [this, generation](int status, const QJsonObject& reply, const QString& transport) {
            if (generation != signInGeneration_)
                return; // cancelled: nothing of a late answer is kept
            exchangeReply_.clear();
            if (status == 200) {
                const QString error = storeTokens(reply);
                if (!error.isEmpty()) {
                    answerWaitingPages(3, error);
                    emit signInFailed(error);
                    return;
                }
                refreshTimer_->start();
                answerWaitingPages(2, QString());
                emit signedIn();
                return;
            }
            const QString text = serverErrorText(reply.value(QStringLiteral("erro")).toString(), transport);
            answerWaitingPages(
                3, status == 0 ? tr("Não consegui falar com o servidor da Brennic. Volte ao Orvane Pro "
                                    "e tente de novo.")
                               : text);
            emit signInFailed(text);
        });
}

} // namespace qd::secure
