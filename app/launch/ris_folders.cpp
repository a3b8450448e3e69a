// RIS download folders in the user's private cache.
#include "app/launch/ris_folders.h"

#include "app/jobs/path_jobs.h"
#include "platform/private_folder.h"
#include "secure/launch_link.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utime.h>

namespace qd::app {
namespace {

bool usableUid(const QString& uid)
{
    return qd::secure::isRisStudyUid(uid) && uid != QLatin1String(".") && uid != QLatin1String("..");
}

void touch(const QString& folder)
{
    ::utime(QFile::encodeName(folder).constData(), nullptr);
}

} // namespace

QString risTempRoot()
{
    const QString root = qd::platform::userCacheFolder();
    return qd::platform::ensurePrivateFolder(root) ? root : QString();
}

QString tempSubPath(const QString& sub, const QString& entry)
{
    const QString root = risTempRoot();
    if (root.isEmpty())
        return {};
    const QString folder = root + QLatin1Char('/') + sub;
    if (!qd::platform::ensurePrivateFolder(folder))
        return {};
    return folder + QLatin1Char('/') + entry;
}

QString risZipPath(const QString& studyUid)
{
    if (!usableUid(studyUid))
        return {};
    return tempSubPath(QStringLiteral("OrvanePro-download"), studyUid + QStringLiteral(".zip"));
}

QString risExtractFolder(const QString& key)
{
    return risExamWorkPath(key);
}

QString risWadoFolder(const QString& studyUid)
{
    if (!usableUid(studyUid))
        return {};
    return tempSubPath(QStringLiteral("OrvanePro-wado"), studyUid);
}

QString risReadyFolder(const QString& studyUid)
{
    if (!usableUid(studyUid))
        return {};
    const QString extracted = risExtractFolder(studyUid);
    if (qd::platform::isPrivateFolder(extracted) &&
        QFileInfo::exists(extracted + QLatin1Char('/') + QLatin1String(kExtractedMarker))) {
        touch(extracted);
        return extracted;
    }
    const QString wado = risWadoFolder(studyUid);
    if (!wado.isEmpty() && qd::platform::isPrivateFolder(wado) &&
        QFileInfo::exists(wado + QLatin1Char('/') + QLatin1String(kCompleteMarker))) {
        touch(wado);
        return wado;
    }
    return {};
}

void sweepOldFolders(const QString& parent, int days)
{
    if (!qd::platform::isPrivateFolder(parent))
        return;
    const QDate today = QDate::currentDate();
    const QFileInfoList folders =
        QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& info : folders) {
        if (info.isSymLink()) {
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        if (info.lastModified().date().daysTo(today) >= days)
            QDir(info.absoluteFilePath()).removeRecursively();
    }
}

bool writeMarker(const QString& folder, const char* name)
{
    QFile marker(folder + QLatin1Char('/') + QLatin1String(name));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    marker.close();
    return true;
}

} // namespace qd::app
