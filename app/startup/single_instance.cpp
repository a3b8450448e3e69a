// Local-socket hand-over between two starts of the workstation.
#include "app/startup/single_instance.h"

#include "app/log/program_log.h"
#include "app/startup/open_event_filter.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::app {

QString instanceSocketName()
{
    QString user;
    if (qEnvironmentVariableIsSet("USER"))
        user = qEnvironmentVariable("USER");
    else
        user = qEnvironmentVariable("USERNAME");
    // An empty name would be one socket for every user of the machine.
    if (user.isEmpty())
        user = QString::number(getuid());
    return QStringLiteral("OrvanePro-") +
           (qEnvironmentVariableIsEmpty("QD_TESTE") ? QString() : QStringLiteral("teste-")) + user;
}

bool ensurePrivateFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    struct stat st
    {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

QString instanceSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat st
        {};
        const QByteArray native = QFile::encodeName(runtime);
        if (lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & 0077) == 0)
            return runtime;
    }
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == QDir::rootPath())
        return {};
    const QString folder = home + QStringLiteral("/.cache/orvane-pro/run");
    return ensurePrivateFolder(folder) ? folder : QString();
}

QString instanceSocketPath()
{
    const QString folder = instanceSocketFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceSocketName();
}

uid_t peerUid(qintptr socketDescriptor)
{
    struct ucred cred
    {};
    socklen_t len = sizeof(cred);
    if (socketDescriptor < 0 ||
        getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return static_cast<uid_t>(-1);
    return cred.uid;
}

bool handOverToRunningInstance(const QString& message)
{
    const QString path = instanceSocketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    if (!socket.waitForConnected(500))
        return false;
    // Launch links can carry credentials: only our own user gets them.
    if (peerUid(socket.socketDescriptor()) != geteuid()) {
        socket.abort();
        return false;
    }
    const QByteArray bytes = message.toUtf8();
    socket.write(bytes);
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(1000)) {
            socket.abort();
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

bool listenForInstances(QLocalServer& server)
{
    const QString path = instanceSocketPath();
    if (path.isEmpty()) {
        logLine(QStringLiteral("Instância única: sem pasta particular para o soquete"));
        return false;
    }
    QLocalServer::removeServer(path);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        logLine(QStringLiteral("Instância única: não foi possível escutar (%1)").arg(server.errorString()));
        return false;
    }
    return true;
}

void connectInstanceReceiver(QLocalServer& server, OpenEventFilter& filter)
{
    QPointer<OpenEventFilter> target(&filter);
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, target] {
        while (server.hasPendingConnections()) {
            QLocalSocket* socket = server.nextPendingConnection();
            if (!socket)
                break;
            if (peerUid(socket->socketDescriptor()) != geteuid()) {
                logLine(QStringLiteral("Instância única: conexão de outro usuário recusada"));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            const auto deliver = [socket, target] {
                const QString text = QString::fromUtf8(socket->readAll());
                socket->deleteLater();
                if (target)
                    target->handleOpen(text);
            };
            if (socket->state() == QLocalSocket::UnconnectedState)
                deliver();
            else
                QObject::connect(socket, &QLocalSocket::disconnected, socket, deliver);
        }
    });
}

} // namespace qd::app
