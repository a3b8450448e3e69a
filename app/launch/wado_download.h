// One study fetched image by image from a DICOMweb service (WADO-RS): the
// study's metadata lists its instances, each goes to
// folder/series UID/SOP instance UID.dcm, and an instance already stored
// there is not fetched again. UIDs from the server are checked before they
// name a file.
#pragma once

#include "app/launch/viewer_config.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace qd::app {

class WadoDownload : public QObject
{
    Q_OBJECT
public:
    WadoDownload(QNetworkAccessManager* network, const DicomWebEndpoint& endpoint, const QString& studyUid,
                 const QString& folder, int parallel, QObject* parent = nullptr);
    ~WadoDownload() override;

    // Used when the primary's metadata fails or lists nothing, before any
    // file was written.
    void setBackup(const DicomWebEndpoint& backup) { backup_ = backup; }
    void setSkipSops(const QSet<QString>& sops) { skip_ = sops; }
    // Leaves out structured reports, presentation states, RT objects and the
    // other non-image kinds.
    void setSkipNonImages(bool on) { skipNonImages_ = on; }

    void start();
    void cancel();

    // A UID that may name a file: 1 to 64 digits and dots.
    static bool isFileUid(const QString& uid);
    static bool isNonImage(const QString& modality, const QString& sopClass);

signals:
    void progress(int done, int total);
    void finished(bool ok, int files, const QString& error);

private:
    struct Item
    {
        QString series;
        QString sop;
    };
    void requestMetadata(const DicomWebEndpoint& endpoint);
    void metadataArrived(QNetworkReply* reply);
    void pump();
    void fetch(const Item& item);
    void instanceArrived(QNetworkReply* reply, const Item& item, const QString& partPath);
    void finish(bool ok, const QString& error);
    QNetworkReply* get(const QString& url, const QByteArray& accept);

    QPointer<QNetworkAccessManager> network_;
    DicomWebEndpoint endpoint_;
    DicomWebEndpoint backup_;
    bool onBackup_ = false;
    QString studyUid_;
    QString folder_;
    int parallel_ = 1;
    QSet<QString> skip_;
    bool skipNonImages_ = false;
    QList<Item> pending_;
    QList<QPointer<QNetworkReply>> running_;
    int total_ = 0;
    int done_ = 0;
    int written_ = 0;
    int failed_ = 0;
    bool ended_ = false;
    QString error_;
};

// The first part of a multipart/related body, or the body itself when the
// content type is not multipart; empty when the multipart body is broken.
// Works on the file at `path`, rewriting it in place.
bool unwrapFirstPart(const QString& path, const QByteArray& contentType);

} // namespace qd::app
