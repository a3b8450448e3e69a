// Real DICOM peers started for a test on free loopback ports.
#include "tests/support/dicom_peers.h"

#include "tests/support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QThread>

namespace qd::test {

namespace {

void stopProcess(std::unique_ptr<QProcess>& p)
{
    if (!p)
        return;
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    p.reset();
}

bool waitForPorts(QProcess& p, std::initializer_list<quint16> ports, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (p.state() == QProcess::NotRunning)
            return false;
        bool all = true;
        for (quint16 port : ports)
            all = all && portAnswers(port);
        if (all)
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

bool portAnswers(quint16 port, int timeoutMs)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    const bool ok = s.waitForConnected(timeoutMs);
    s.abort();
    return ok;
}

OrthancServer::OrthancServer() = default;

OrthancServer::~OrthancServer()
{
    stop();
}

void OrthancServer::addModality(const Modality& modality)
{
    modalities_.push_back(modality);
}

void OrthancServer::enableDicomWeb(bool on)
{
    dicomWeb_ = on;
}

void OrthancServer::setOption(const QString& key, const QJsonValue& value)
{
    options_.insert(key, value);
}

void OrthancServer::kill()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
}

QString OrthancServer::httpBase() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(httpPort_);
}

QString OrthancServer::dicomWebBase() const
{
    return httpBase() + QStringLiteral("/dicom-web");
}

QString OrthancServer::storageDir() const
{
    return dir_.filePath(QStringLiteral("storage"));
}

QString OrthancServer::log() const
{
    QFile f(dir_.filePath(QStringLiteral("orthanc.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool OrthancServer::start(int timeoutMs)
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    // Ports are free when probed but may be taken before Orthanc binds them:
    // try a few times with fresh ports.
    for (int attempt = 0; attempt < 3; ++attempt) {
        dicomPort_ = freeTcpPort();
        httpPort_ = freeTcpPort();
        if (dicomPort_ == 0 || httpPort_ == 0 || dicomPort_ == httpPort_)
            continue;

        QJsonObject modalities;
        for (const Modality& m : modalities_)
            modalities.insert(m.name, QJsonArray{m.aet, QStringLiteral("127.0.0.1"), int(m.port)});
        QJsonObject cfg{
            {"Name", "qd-test"},
            {"StorageDirectory", storageDir()},
            {"IndexDirectory", dir_.filePath(QStringLiteral("index"))},
            {"StorageCompression", false},
            {"DicomAet", aet()},
            {"DicomPort", int(dicomPort_)},
            {"DicomServerEnabled", true},
            {"DicomCheckCalledAet", false},
            {"DicomAlwaysAllowEcho", true},
            {"DicomAlwaysAllowStore", true},
            {"DicomCheckModalityHost", false},
            {"UnknownSopClassAccepted", true},
            {"HttpPort", int(httpPort_)},
            {"HttpServerEnabled", true},
            {"RemoteAccessAllowed", false},
            {"AuthenticationEnabled", false},
            {"SslEnabled", false},
            {"DicomModalities", modalities},
            {"ConcurrentJobs", 2},
            {"LimitFindResults", 0},
            {"SaveJobs", false},
        };
        if (dicomWeb_) {
            cfg.insert("Plugins",
                       QJsonArray{QStringLiteral(QD_ORTHANC_PLUGINS_DIR "/libOrthancDicomWeb.so")});
            cfg.insert("DicomWeb", QJsonObject{{"Enable", true}, {"Root", "/dicom-web/"}});
        }
        for (auto it = options_.begin(); it != options_.end(); ++it)
            cfg.insert(it.key(), it.value());
        const QString cfgPath = dir_.filePath(QStringLiteral("orthanc.json"));
        QFile f(cfgPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error_ = QStringLiteral("cannot write %1").arg(cfgPath);
            return false;
        }
        f.write(QJsonDocument(cfg).toJson());
        f.close();

        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setStandardOutputFile(dir_.filePath(QStringLiteral("orthanc.log")), QIODevice::Append);
        process_->start(QStringLiteral("/usr/sbin/Orthanc"), {cfgPath});
        if (waitForPorts(*process_, {dicomPort_, httpPort_}, timeoutMs))
            return true;
        error_ = QStringLiteral("Orthanc did not come up:\n%1").arg(log().right(4000));
        stopProcess(process_);
    }
    return false;
}

void OrthancServer::stop()
{
    stopProcess(process_);
}

StoreScp::StoreScp(QString aet) : aet_(std::move(aet))
{}

StoreScp::~StoreScp()
{
    stop();
}

QString StoreScp::receivedDir() const
{
    return dir_.filePath(QStringLiteral("recebidos"));
}

QStringList StoreScp::receivedFiles() const
{
    QStringList files;
    QDirIterator it(receivedDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

bool StoreScp::start(int timeoutMs)
{
    if (!dir_.isValid() || !QDir().mkpath(receivedDir())) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freeTcpPort();
        if (port_ == 0)
            continue;
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setStandardOutputFile(dir_.filePath(QStringLiteral("storescp.log")), QIODevice::Append);
        QStringList args{QStringLiteral("-aet"), aet_, QStringLiteral("-od"), receivedDir()};
        if (acceptCompressed_)
            args << QStringLiteral("+xa");
        args << extraArgs_ << QString::number(port_);
        process_->start(QStringLiteral("storescp"), args);
        if (waitForPorts(*process_, {port_}, timeoutMs))
            return true;
        QFile log(dir_.filePath(QStringLiteral("storescp.log")));
        error_ = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                               : QStringLiteral("storescp did not come up");
        stopProcess(process_);
    }
    return false;
}

void StoreScp::stop()
{
    stopProcess(process_);
}

ToolServer::ToolServer(QString program, QStringList args)
    : program_(std::move(program)), args_(std::move(args))
{}

ToolServer::~ToolServer()
{
    stop();
}

bool ToolServer::start(int timeoutMs)
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString logPath = dir_.filePath(QStringLiteral("tool.log"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = fixedPort_ != 0 ? fixedPort_ : freeTcpPort();
        if (port_ == 0)
            continue;
        QStringList args;
        for (const QString& a : args_)
            args << QString(a).replace(QStringLiteral("{port}"), QString::number(port_));
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->setStandardOutputFile(logPath, QIODevice::Append);
        if (!workDir_.isEmpty())
            process_->setWorkingDirectory(workDir_);
        process_->start(program_, args);
        if (waitForPorts(*process_, {port_}, timeoutMs))
            return true;
        QFile log(logPath);
        error_ = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                               : QStringLiteral("%1 did not come up").arg(program_);
        stopProcess(process_);
    }
    return false;
}

void ToolServer::stop()
{
    stopProcess(process_);
}

} // namespace qd::test
