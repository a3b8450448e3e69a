// The patient's earlier exams that are not on this computer yet: asked of
// the clinic PACS behind the RIS over DICOMweb (QIDO-RS, through the viewer
// configuration of the study's request key) and of every configured DICOM
// node over C-FIND, merged into one list per window and shown as rows of the
// series column.
#pragma once

#include "app/launch/viewer_config.h"
#include "net/local_ae.h"
#include "net/node.h"
#include "net/remote_study.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

class QNetworkAccessManager;

namespace qd::app {

struct RemotePrior
{
    QString studyUid;
    QString date; // dd/MM/yyyy
    QString description;
    QString modalities; // joined by "/"
    int imageCount = 0;
    int nodeIndex = -1; // -1: the clinic PACS; 0 or more: a configured node
    QString requestKey;
    bool downloading = false;
};

// The QIDO-RS address of the patient's studies (limit 200).
QUrl clinicPriorsUrl(const QString& root, const QString& patientId);
// The studies of a QIDO answer (DICOM JSON): structured reports and
// presentation states are left out of the modalities.
QList<RemotePrior> parseClinicPriors(const QByteArray& body, const QString& requestKey);
// One node's answer: only studies of exactly this patient ID.
QList<RemotePrior> priorsFromNode(int nodeIndex, const std::string& patientId,
                                  const std::vector<qd::net::RemoteStudy>& studies);
// Every node in order; a node that fails is passed over. Blocking.
QList<RemotePrior> searchNodes(const qd::net::LocalAe& local, const std::vector<qd::net::Node>& nodes,
                               const std::string& patientId);
// The merge rule: a new study is stored; a node's entry gives way to the
// clinic's unless it is downloading. True when the stored entry changed.
bool storePrior(std::map<QString, RemotePrior>& priors, const RemotePrior& record);

class PriorsHost
{
public:
    virtual ~PriorsHost() = default;
    virtual QString openStudyUid() const = 0;
    virtual QString patientId() const = 0; // of the first series, trimmed
    virtual QString firstImagePath() const = 0;
    virtual QString requestKeyFor(const QString& studyUid) const = 0;
    // The local database holds series of the study, or it is a local prior.
    virtual bool isLocalStudy(const QString& studyUid) const = 0;
    virtual qd::net::LocalAe localAe() const = 0;
    virtual std::vector<qd::net::Node> nodes() const = 0;
    virtual bool risDownloadRunning() const = 0;
    virtual void whenRisDownloadDone(const QString& key, std::function<void()> action) = 0;
    // A row for each prior newly listed, then the column is arranged.
    virtual void showRemotePriors(const QList<RemotePrior>& added) = 0;
    // The other windows of the group that show the same study.
    virtual void shareRemotePriors(const QList<RemotePrior>& priors) = 0;
};

class RemotePriorSearch : public QObject
{
    Q_OBJECT
public:
    RemotePriorSearch(PriorsHost& host, QObject* parent);

    void search();
    void queryClinic(int generation, const QString& patientId, const QString& requestKey,
                     const DicomWebEndpoint& endpoint, const DicomWebEndpoint& backup);
    void add(int generation, const QList<RemotePrior>& priors, bool fromGroup);

    const std::map<QString, RemotePrior>& priors() const { return priors_; }
    RemotePrior* prior(const QString& studyUid);
    int generation() const { return generation_; }
    QString searchUid() const { return searchUid_; }

private:
    PriorsHost& host_;
    std::map<QString, RemotePrior> priors_;
    QString searchUid_;
    int generation_ = 0;
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace qd::app
