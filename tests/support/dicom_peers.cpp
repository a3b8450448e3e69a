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
    m_modalities.push_back(modality);
}

void OrthancServer::enableDicomWeb(bool on)
{
    m_dicomWeb = on;
}

void OrthancServer::setOption(const QString& key, const QJsonValue& value)
{
    m_options.insert(key, value);
}

void OrthancServer::kill()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_process.reset();
}

QString OrthancServer::httpBase() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_httpPort);
}

QString OrthancServer::dicomWebBase() const
{
    return httpBase() + QStringLiteral("/dicom-web");
}

QString OrthancServer::storageDir() const
{
    return m_dir.filePath(QStringLiteral("storage"));
}

QString OrthancServer::log() const
{
    QFile f(m_dir.filePath(QStringLiteral("orthanc.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool OrthancServer::start(int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Ports are free when probed but may be taken before Orthanc binds them:
    // try a few times with fresh ports.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_dicomPort = freeTcpPort();
        m_httpPort = freeTcpPort();
        if (m_dicomPort == 0 || m_httpPort == 0 || m_dicomPort == m_httpPort)
            continue;

        QJsonObject modalities;
        for (const Modality& m : m_modalities)
            modalities.insert(m.name, QJsonArray{m.aet, QStringLiteral("127.0.0.1"), int(m.port)});
        QJsonObject cfg{
            {"Name", "qd-test"},
            {"StorageDirectory", storageDir()},
            {"IndexDirectory", m_dir.filePath(QStringLiteral("index"))},
            {"StorageCompression", false},
            {"DicomAet", aet()},
            {"DicomPort", int(m_dicomPort)},
            {"DicomServerEnabled", true},
            {"DicomCheckCalledAet", false},
            {"DicomAlwaysAllowEcho", true},
            {"DicomAlwaysAllowStore", true},
            {"DicomCheckModalityHost", false},
            {"UnknownSopClassAccepted", true},
            {"HttpPort", int(m_httpPort)},
            {"HttpServerEnabled", true},
            {"RemoteAccessAllowed", false},
            {"AuthenticationEnabled", false},
            {"SslEnabled", false},
            {"DicomModalities", modalities},
            {"ConcurrentJobs", 2},
            {"LimitFindResults", 0},
            {"SaveJobs", false},
        };
        if (m_dicomWeb) {
            cfg.insert("Plugins",
                       QJsonArray{QStringLiteral(QD_ORTHANC_PLUGINS_DIR "/libOrthancDicomWeb.so")});
            cfg.insert("DicomWeb", QJsonObject{{"Enable", true}, {"Root", "/dicom-web/"}});
        }
        for (auto it = m_options.begin(); it != m_options.end(); ++it)
            cfg.insert(it.key(), it.value());
        const QString cfgPath = m_dir.filePath(QStringLiteral("orthanc.json"));
        QFile f(cfgPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("cannot write %1").arg(cfgPath);
            return false;
        }
        f.write(QJsonDocument(cfg).toJson());
        f.close();

        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("orthanc.log")), QIODevice::Append);
        m_process->start(QStringLiteral("/usr/sbin/Orthanc"), {cfgPath});
        if (waitForPorts(*m_process, {m_dicomPort, m_httpPort}, timeoutMs))
            return true;
        m_error = QStringLiteral("Orthanc did not come up:\n%1").arg(log().right(4000));
        stopProcess(m_process);
    }
    return false;
}

void OrthancServer::stop()
{
    stopProcess(m_process);
}

StoreScp::StoreScp(QString aet) : m_aet(std::move(aet))
{}

StoreScp::~StoreScp()
{
    stop();
}

QString StoreScp::receivedDir() const
{
    return m_dir.filePath(QStringLiteral("recebidos"));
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
    if (!m_dir.isValid() || !QDir().mkpath(receivedDir())) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freeTcpPort();
        if (m_port == 0)
            continue;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("storescp.log")), QIODevice::Append);
        QStringList args{QStringLiteral("-aet"), m_aet, QStringLiteral("-od"), receivedDir()};
        if (m_acceptCompressed)
            args << QStringLiteral("+xa");
        args << m_extraArgs << QString::number(m_port);
        m_process->start(QStringLiteral("storescp"), args);
        if (waitForPorts(*m_process, {m_port}, timeoutMs))
            return true;
        QFile log(m_dir.filePath(QStringLiteral("storescp.log")));
        m_error = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                                : QStringLiteral("storescp did not come up");
        stopProcess(m_process);
    }
    return false;
}

void StoreScp::stop()
{
    stopProcess(m_process);
}

ToolServer::ToolServer(QString program, QStringList args)
    : m_program(std::move(program)), m_args(std::move(args))
{}

ToolServer::~ToolServer()
{
    stop();
}

bool ToolServer::start(int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString logPath = m_dir.filePath(QStringLiteral("tool.log"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = m_fixedPort != 0 ? m_fixedPort : freeTcpPort();
        if (m_port == 0)
            continue;
        QStringList args;
        for (const QString& a : m_args)
            args << QString(a).replace(QStringLiteral("{port}"), QString::number(m_port));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(logPath, QIODevice::Append);
        if (!m_workDir.isEmpty())
            m_process->setWorkingDirectory(m_workDir);
        m_process->start(m_program, args);
        if (waitForPorts(*m_process, {m_port}, timeoutMs))
            return true;
        QFile log(logPath);
        m_error = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                                : QStringLiteral("%1 did not come up").arg(m_program);
        stopProcess(m_process);
    }
    return false;
}

void ToolServer::stop()
{
    stopProcess(m_process);
}

} // namespace qd::test
