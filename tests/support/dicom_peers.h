// Real DICOM peers for network tests: an Orthanc server and DCMTK's storescp,
// each on free loopback ports with private temporary storage, stopped when
// the object goes away.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace qd::test {

class OrthancServer
{
public:
    struct Modality
    {
        QString name; // Orthanc's symbolic name
        QString aet;
        quint16 port = 0;
    };

    OrthancServer();
    ~OrthancServer();
    OrthancServer(const OrthancServer&) = delete;
    OrthancServer& operator=(const OrthancServer&) = delete;

    // Before start(): peers Orthanc may send to (C-MOVE destinations).
    void addModality(const Modality& modality);
    // Before start(): load the DICOMweb plug-in (QIDO-RS, WADO-RS, STOW-RS).
    void enableDicomWeb(bool on = true);
    // Before start(): sets (or replaces) one key of Orthanc's configuration,
    // e.g. "DefaultEncoding" or "DicomAssociationCloseDelay".
    void setOption(const QString& key, const QJsonValue& value);

    // Starts the server and waits until both its DICOM and HTTP ports answer.
    // Returns false with errorText() set when it did not come up.
    bool start(int timeoutMs = 30000);
    void stop();
    // Ends the server at once (SIGKILL), as a peer that drops mid-transfer.
    void kill();

    QString aet() const { return QStringLiteral("ORTHANC"); }
    quint16 dicomPort() const { return dicomPort_; }
    quint16 httpPort() const { return httpPort_; }
    QString httpBase() const;     // e.g. http://127.0.0.1:8042
    QString dicomWebBase() const; // e.g. http://127.0.0.1:8042/dicom-web
    QString storageDir() const;
    QString errorText() const { return error_; }
    QString log() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    std::vector<Modality> modalities_;
    QJsonObject options_;
    bool dicomWeb_ = false;
    quint16 dicomPort_ = 0;
    quint16 httpPort_ = 0;
    QString error_;
};

// DCMTK's storescp, accepting every supported transfer syntax and writing what
// it receives into receivedDir().
class StoreScp
{
public:
    explicit StoreScp(QString aet = QStringLiteral("STORESCP"));
    ~StoreScp();
    StoreScp(const StoreScp&) = delete;
    StoreScp& operator=(const StoreScp&) = delete;

    // Before start(): accept compressed transfer syntaxes too ("+xa", the
    // default) or only the uncompressed ones; extra storescp options such as
    // "--refuse", "--abort-after", "--ignore" or "--sleep-during" "5".
    void setAcceptCompressed(bool on) { acceptCompressed_ = on; }
    void setExtraArguments(const QStringList& args) { extraArgs_ = args; }

    bool start(int timeoutMs = 15000);
    void stop();

    QString aet() const { return aet_; }
    quint16 port() const { return port_; }
    QString receivedDir() const;
    QStringList receivedFiles() const;
    QString errorText() const { return error_; }

private:
    QString aet_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    QString error_;
    bool acceptCompressed_ = true;
    QStringList extraArgs_;
};

// Any DICOM tool that serves on a port (wlmscpfs, dcmqrscp, dcmrecv, ...):
// every "{port}" in the arguments becomes a free loopback port.
class ToolServer
{
public:
    ToolServer(QString program, QStringList args);
    ~ToolServer();
    ToolServer(const ToolServer&) = delete;
    ToolServer& operator=(const ToolServer&) = delete;

    void setWorkingDirectory(const QString& dir) { workDir_ = dir; }
    // For tools that read their port from a file: serve on this port.
    void setFixedPort(quint16 port) { fixedPort_ = port; }
    bool start(int timeoutMs = 15000);
    void stop();

    quint16 port() const { return port_; }
    QString errorText() const { return error_; }

private:
    QString program_;
    QStringList args_;
    QString workDir_;
    quint16 fixedPort_ = 0;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    quint16 port_ = 0;
    QString error_;
};

// True when a TCP connection to 127.0.0.1:port is accepted.
bool portAnswers(quint16 port, int timeoutMs = 200);

} // namespace qd::test
