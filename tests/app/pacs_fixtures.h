// Shared pieces of the PACS panel tests: a small HTTP stand-in server on a
// loopback address of choice (for answers no real peer gives on demand:
// redirects, HTML pages, scripted failures), waiting on a condition, and an
// answer for the next modal box.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHostAddress>
#include <QMessageBox>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qd::test {

struct HttpRequest
{
    QByteArray method;
    QByteArray target;                        // path and query as sent
    std::map<QByteArray, QByteArray> headers; // names in lower case
};

struct HttpResponse
{
    int status = 200;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// One HTTP/1.1 server on its own thread; every answer closes the connection.
class HttpFake
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit HttpFake(Handler handler,
                      const QHostAddress& address = QHostAddress(QStringLiteral("127.0.0.1")))
        : handler_(std::move(handler))
    {
        anchor_.moveToThread(&thread_);
        thread_.start();
        std::mutex m;
        std::unique_lock lock(m);
        bool ready = false;
        std::condition_variable cv;
        QMetaObject::invokeMethod(
            &anchor_,
            [&] {
                server_ = new QTcpServer;
                server_->listen(address, 0);
                port_ = server_->serverPort();
                QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { accept(); });
                std::lock_guard inner(m);
                ready = true;
                cv.notify_one();
            },
            Qt::QueuedConnection);
        cv.wait(lock, [&] { return ready; });
    }
    ~HttpFake()
    {
        QMetaObject::invokeMethod(
            &anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    quint16 port() const { return port_; }
    QString base(const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2").arg(host).arg(port_);
    }
    std::vector<HttpRequest> requests() const
    {
        std::lock_guard lock(log_);
        return requests_;
    }
    int count() const
    {
        std::lock_guard lock(log_);
        return int(requests_.size());
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                HttpRequest request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers[lines[i].left(colon).trimmed().toLower()] =
                            lines[i].mid(colon + 1).trimmed();
                }
                {
                    std::lock_guard lock(log_);
                    requests_.push_back(request);
                }
                const HttpResponse response = handler_(request);
                QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
                for (const auto& [name, value] : response.headers)
                    out += name + ": " + value + "\r\n";
                out += "Content-Length: " + QByteArray::number(response.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
                out += response.body;
                socket->write(out);
                socket->disconnectFromHost();
                buffer->clear();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    Handler handler_;
    QThread thread_;
    QObject anchor_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable std::mutex log_;
    std::vector<HttpRequest> requests_;
};

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Answers every modal message box that shows while it lives with the
// button, and records each box's text.
class ModalAnswer
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton button) : button_(button)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                        box = b;
            }
            if (!box || handled_.contains(box))
                return;
            handled_.append(box);
            texts.append(box->text());
            if (QAbstractButton* b = box->button(button_))
                b->click();
            else
                box->close();
        });
        timer_.start();
    }
    QStringList texts;

private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

} // namespace qd::test
