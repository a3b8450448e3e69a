// The choice of the series to preload and the preload job.
#include "app/opening/study_preload.h"

#include "app/log/program_log.h"
#include "dicom/cache/volume_cache.h"
#include "dicom/load/load_volume.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qd::app {
namespace {

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kTwelveGiB = 12884901888ULL;

QThreadPool* preloadPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return pool;
}

// Qt's thread priorities do nothing on Linux: the thread's nice value does.
void lowerThisThread()
{
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

} // namespace

PreloadLimits preloadLimitsFor(std::uint64_t physicalBytes, std::uint64_t budgetBytes)
{
    if (physicalBytes > kTwelveGiB)
        return {4, budgetBytes / 2};
    return {2, budgetBytes / 3};
}

std::vector<int> pickPreloadSeries(const std::vector<PreloadCandidate>& candidates,
                                   const PreloadLimits& limits)
{
    std::vector<int> picked;
    if (candidates.empty() || limits.maxSeries <= 0)
        return picked;
    std::size_t start = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].shown) {
            start = i + 1;
            break;
        }
    std::uint64_t total = 0;
    for (std::size_t step = 0; step < candidates.size(); ++step) {
        const PreloadCandidate& c = candidates[(start + step) % candidates.size()];
        if (c.cached || c.shown || !c.multiImage)
            continue;
        if (total + c.bytes > limits.maxBytes)
            continue;
        total += c.bytes;
        picked.push_back(c.index);
        if (int(picked.size()) >= limits.maxSeries)
            break;
    }
    return picked;
}

QString preloadStopReason(std::uint64_t cacheUsed, std::uint64_t budget, std::uint64_t size,
                          std::uint64_t footprint, std::uint64_t physical, bool pressure)
{
    if (cacheUsed + size > budget * 9 / 10)
        return QStringLiteral("cache %1 MiB + série %2 MiB passaria de %3 MiB")
            .arg(cacheUsed / kMiB)
            .arg(size / kMiB)
            .arg(budget * 9 / 10 / kMiB);
    if (physical > 0 && footprint > 0 && footprint + size > physical * 2 / 5)
        return QStringLiteral("app com %1 MiB + série %2 MiB passaria de 40% da RAM (%3 MiB)")
            .arg(footprint / kMiB)
            .arg(size / kMiB)
            .arg(physical * 2 / 5 / kMiB);
    if (pressure)
        return QStringLiteral("sistema com pouca memória livre");
    return {};
}

void runPreload(std::vector<qd::dicom::SeriesInfo> series, std::vector<std::uint64_t> sizes,
                std::shared_ptr<qd::dicom::VolumeCache> cache, std::shared_ptr<std::atomic<bool>> cancel)
{
    if (series.empty() || !cache || !cancel)
        return;
    QtConcurrent::run(preloadPool(), [series = std::move(series), sizes = std::move(sizes), cache, cancel] {
        lowerThisThread();
        int loaded = 0;
        for (std::size_t i = 0; i < series.size() && !cancel->load(); ++i) {
            const std::uint64_t size = i < sizes.size() ? sizes[i] : 0;
            const QString reason =
                preloadStopReason(cache->usedBytes(), cache->budget, size, qd::dicom::processFootprintBytes(),
                                  qd::dicom::physicalMemoryBytes(), qd::dicom::memoryPressureHigh());
            if (!reason.isEmpty()) {
                logLine(
                    QStringLiteral("Pré-carga parou (%1 série(s) carregada(s)): %2").arg(loaded).arg(reason));
                return;
            }
            if (cache->contains(series[i]))
                continue;
            const qd::dicom::Volume volume = qd::dicom::loadVolume(series[i], {}, cancel.get(), 1, nullptr);
            if (cancel->load())
                return;
            if (volume.error.empty()) {
                cache->put(series[i], volume);
                ++loaded;
            }
        }
    });
}

} // namespace qd::app
