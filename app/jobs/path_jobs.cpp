// Archive extraction job, private work folders and the launch-link completion.
#include "app/jobs/path_jobs.h"

#include "platform/private_folder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace qd::app {

namespace {

QString workRoot()
{
    const QString root = qd::platform::userCacheFolder() + QStringLiteral("/OrvanePro-zip");
    qd::platform::ensurePrivateFolder(root);
    return root;
}

} // namespace

ArchiveResult extractArchive(const QString& archive, const QString& target)
{
    qd::platform::ArchiveToolOptions options;
    QSettings settings;
    const double gib = settings.value(QStringLiteral("arquivos/extracaoLimiteGB"), 16.0).toDouble();
    const qint64 items = settings.value(QStringLiteral("arquivos/extracaoLimiteItens"), 100000).toLongLong();
    if (gib > 0)
        options.maxBytes = qint64(gib * double(qint64(1) << 30));
    if (items > 0)
        options.maxEntries = items;
    return qd::platform::extractArchive(archive, target, options);
}

QString zipWorkPath(const QString& name)
{
    return workRoot() + QLatin1Char('/') + name;
}

QString risExamWorkPath(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return zipWorkPath(QStringLiteral("ris-") + QString::fromLatin1(digest.left(16)));
}

QString newArchiveWorkFolder()
{
    const QString root = workRoot();
    if (!qd::platform::isPrivateFolder(root))
        return {};
    return qd::platform::makeUniqueFolder(root, QStringLiteral("zip-"));
}

QString archiveWorkFolder(const QString& archive)
{
    const QFileInfo info(archive);
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(info.absoluteFilePath())
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return zipWorkPath(info.completeBaseName().left(40) + QLatin1Char('-') +
                       QString::fromLatin1(digest.left(12)));
}

bool isArchiveWorkFolder(const QString& folder)
{
    const QString root = workRoot();
    if (!qd::platform::isPrivateFolder(root) || !qd::platform::isPrivateFolder(folder))
        return false;
    const QString parent = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).absolutePath();
    return QFileInfo(parent).canonicalFilePath() == QFileInfo(root).canonicalFilePath();
}

bool prepareArchiveWorkFolder(const QString& folder)
{
    const QString root = workRoot();
    const QString parent = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).absolutePath();
    if (!qd::platform::isPrivateFolder(root) ||
        QFileInfo(parent).canonicalFilePath() != QFileInfo(root).canonicalFilePath())
        return false;
    return qd::platform::ensurePrivateFolder(folder) && isArchiveWorkFolder(folder);
}

QString extractedMarkerName()
{
    return QStringLiteral(".extraido");
}

std::function<void(bool)> launchLinkCompletion(LaunchLinkWindow window, const QString& studyUid,
                                               const QString& archive, std::function<void(bool)> done)
{
    return [window = std::move(window), studyUid, archive, done](bool ok) {
        QFile::remove(archive);
        // A newer launch link that took the window's place is left alone.
        if (window.window && window.pendingLink && window.pendingLink() == studyUid && !studyUid.isEmpty() &&
            window.clearPendingLink)
            window.clearPendingLink();
        if (done)
            done(ok);
        if (!ok || !window.window || !QSettings().value(QStringLiteral("ris/mesmoDia"), true).toBool())
            return;
        if (window.setSameDayStudy)
            window.setSameDayStudy(studyUid);
        QPointer<QObject> alive = window.window;
        const std::function<void()> show = window.showSameDayExams;
        QTimer::singleShot(1500, alive.data(), [alive, show] {
            if (alive && show)
                show();
        });
    };
}

} // namespace qd::app
