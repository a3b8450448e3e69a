// The image disk cache's settings and installation over qd::dicom's
// VolumeDiskCache.
#include "app/imagecache/image_cache.h"

#include "dicom/cache/volume_cache.h"
#include "dicom/cache/volume_disk_cache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace qd::app::ImageCache {
namespace {

const QString kLimitKey = QStringLiteral("cache/imagensGb");
constexpr double kMaxGb = 500.0;

double clampGb(double gb)
{
    return std::isfinite(gb) ? std::clamp(gb, 0.0, kMaxGb) : 0.0;
}

std::uint64_t bytesOf(double gb)
{
    return gb > 0 ? static_cast<std::uint64_t>(std::llround(std::min(gb, kMaxGb) * 1e9)) : 0;
}

} // namespace

QString folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("imagens"));
}

double limitGb()
{
    bool ok = false;
    const double gb = QSettings().value(kLimitKey, 5.0).toDouble(&ok);
    return ok ? clampGb(gb) : 5.0;
}

QString versionKey()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return QStringLiteral("%1|%2|%3|%4")
        .arg(QStringLiteral(__DATE__ " " __TIME__), QStringLiteral("1.1.18"))
        .arg(exe.lastModified().toMSecsSinceEpoch())
        .arg(exe.size());
}

bool switchedOff(const QByteArray& oldPerformance, bool cacheSet, const QByteArray& cacheValue)
{
    bool ok = false;
    if (oldPerformance.trimmed().toInt(&ok) == 1 && ok)
        return true;
    return cacheSet && cacheValue == "0";
}

void install()
{
    if (qd::dicom::currentDiskCache())
        return;
    if (switchedOff(qgetenv("QD_DESEMPENHO_ANTIGO"), qEnvironmentVariableIsSet("QD_CACHE_IMAGENS"),
                    qgetenv("QD_CACHE_IMAGENS")))
        return;
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    const std::string path = QDir::toNativeSeparators(dir).toUtf8().toStdString();
    auto cache = std::make_shared<qd::dicom::VolumeDiskCache>(std::filesystem::u8path(path),
                                                              bytesOf(limitGb()), versionKey().toStdString(),
                                                              qd::dicom::volumeCacheBudget() / 4);
    qd::dicom::setDiskCache(std::move(cache));
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { qd::dicom::setDiskCache(nullptr); });
}

void setLimitGb(double gb)
{
    gb = clampGb(gb);
    QSettings().setValue(kLimitKey, gb);
    if (const auto cache = qd::dicom::currentDiskCache())
        cache->setLimit(bytesOf(gb));
}

void clear()
{
    if (const auto cache = qd::dicom::currentDiskCache()) {
        cache->removeAll();
        return;
    }
    if (const QString dir = folder(); !dir.isEmpty())
        QDir(QDir(dir).filePath(QStringLiteral("volumes"))).removeRecursively();
}

std::uint64_t usedBytes()
{
    const auto cache = qd::dicom::currentDiskCache();
    return cache ? cache->usedBytes() : 0;
}

QString formatSize(std::uint64_t bytes)
{
    const double gb = static_cast<double>(bytes) / 1e9;
    if (gb >= 1.0)
        return QCoreApplication::translate("ImageCache", "%1 GB").arg(QLocale().toString(gb, 'f', 1));
    return QCoreApplication::translate("ImageCache", "%1 MB")
        .arg(QLocale().toString(static_cast<double>(bytes) / 1e6, 'f', 0));
}

} // namespace qd::app::ImageCache
