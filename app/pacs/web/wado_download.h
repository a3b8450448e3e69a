// One study fetched from a DICOMweb service by WADO-RS into a folder of
// DICOM files (one sub-folder per series): study metadata first, then the
// instances, a bounded number at a time, with other Accept forms when the
// server refuses one, retries of transient failures and atomic writes.
#pragma once

#include "app/pacs/web/web_endpoint.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <deque>
#include <map>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::app {

// True when the whole text is a plain UID: digits and dots, 1 to 64.
bool isDicomUid(const QString& text);
// At least 132 bytes with "DICM" at offset 128.
bool looksLikeDicom(const QByteArray& bytes);
// The first part of a multipart body (boundary from the content type, or
// from the body's first line when it starts with "--"), else the body.
QByteArray firstMultipartPart(const QByteArray& contentType, const QByteArray& body);

class WadoDownload : public QObject
{
    Q_OBJECT
public:
    // The parallel limit is kept within 1 to 32. The manager must outlive
    // the download and live on this thread.
    WadoDownload(QNetworkAccessManager* manager, WebEndpoint endpoint, QString studyUid, QString folder,
                 int parallel, QObject* parent = nullptr);

    // Asks for this syntax first (two Accept forms naming it), then for any.
    void setTransferSyntax(const QString& uid);
    void start();
    void cancel();

    int parallelLimit() const { return parallel_; }
    const QList<QByteArray>& acceptList() const { return accept_; }

    QSet<QString> knownInstances; // SOP instance UIDs the caller holds: skipped
    bool imagesOnly = false;      // skip objects without images
    QStringList savedFiles;       // every file written, in order

signals:
    void progress(int done, int total);
    void seriesFinished(const QStringList& files);
    void finished(bool ok, int files, const QString& error);

private:
    struct Pending
    {
        QString seriesUid;
        QString sopUid;
        int acceptIndex = -1;
        int retries = 0;
    };

    void requestMetadata();
    void onMetadata(QNetworkReply* reply, const QString& refusal);
    void startNext();
    void onInstance(QNetworkReply* reply, const QString& refusal, Pending entry);
    void finish(const QString& error);
    QString instancePath(const QString& seriesUid, const QString& sopUid) const;

    QNetworkAccessManager* manager_;
    // The given manager and, above six in flight, managers of its own: Qt
    // opens at most six connections per host and manager.
    std::vector<QNetworkAccessManager*> instanceManagers_;
    std::size_t nextManager_ = 0;
    WebEndpoint endpoint_;
    QString studyUid_;
    QString folder_;
    int parallel_ = 1;
    int skipped_ = 0;
    std::deque<Pending> queue_;
    int total_ = 0;
    int done_ = 0;
    int inFlight_ = 0;
    int files_ = 0;
    QString stop_;
    bool finished_ = false;
    QList<QPointer<QNetworkReply>> requests_;
    QList<QByteArray> accept_;
    std::map<QString, int> remaining_;
    std::map<QString, QStringList> seriesFiles_;
    int preferredAccept_ = 0;
};

} // namespace qd::app
