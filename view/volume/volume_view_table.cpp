// 3D view: table and splint removal in the background, with masks cached and
// running jobs shared between views of the same volume.
#include "measure/organs/engine/table_removal.h"
#include "view/volume/volume_view_p.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QSettings>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <vtkWeakPointer.h>

#include <exception>

namespace qd::view {
namespace {

using Watcher = QFutureWatcher<qd::measure::organs::TableRemovalResult>;

struct CachedMask
{
    vtkWeakPointer<vtkImageData> volume;
    vtkMTimeType time = 0;
    vtkSmartPointer<vtkImageData> mask;
};

struct RunningJob
{
    vtkWeakPointer<vtkImageData> volume;
    vtkMTimeType time = 0;
    QPointer<Watcher> watcher;
};

std::vector<CachedMask>& maskCache()
{
    static std::vector<CachedMask> cache;
    return cache;
}

std::vector<RunningJob>& runningJobs()
{
    static std::vector<RunningJob> jobs;
    return jobs;
}

// The parameters every removal of the view runs with.
qd::measure::organs::TableRemovalParams viewParams()
{
    return qd::measure::organs::TableRemovalParams{-400, -600, 5, 12, 250, 20, 1.5, 0.3, 0.35};
}

QString tableRemovedText()
{
    return QCoreApplication::translate("qd::view::VolumeView", "Mesa e talas removidas");
}

} // namespace

bool VolumeView::removeTableOn() const
{
    return d->removeTable;
}

bool VolumeView::tableRemovalRunning() const
{
    return d->tableRemovalRunning;
}

// Rebuilds the masked volume after a table mask arrived; a failure shows the
// whole volume again.
static void applyTableMask(const std::function<void()>& rebuild, const std::function<void()>& fallBack)
{
    try {
        rebuild();
    } catch (const std::exception& e) {
        qWarning().noquote()
            << QStringLiteral("3D: remoção da mesa não aplicada (%1)").arg(QString::fromUtf8(e.what()));
        fallBack();
    }
}

void VolumeView::startTableRemoval()
{
    vtkImageData* volume = d->volume.image;
    if (!d->removeTable || d->tableRemovalRunning || d->tableMask || !volume || d->volume.modality != "CT" ||
        volume->GetNumberOfScalarComponents() != 1)
        return;
    const auto fallBack = [this] {
        d->tableMask = nullptr;
        d->notice.clear();
        d->maskedImage = nullptr;
        d->maskedKey = {};
        uploadVolume(d->volume.image);
    };

    for (const CachedMask& entry : maskCache())
        if (entry.volume.Get() == volume && entry.time == volume->GetMTime() && entry.mask) {
            d->tableMask = entry.mask;
            d->notice = tableRemovedText();
            if (!d->released)
                applyTableMask([this] { rebuildMaskedVolume(true); }, fallBack);
            refreshOverlay();
            render();
            return;
        }

    d->tableRemovalRunning = true;
    d->notice = tr("Removendo mesa e talas...");
    d->volumeProp->VisibilityOff();
    const int generation = d->volumeGeneration;
    // A slow removal never hides the volume for more than 20 s.
    QTimer::singleShot(20000, this, [this, generation] {
        if (generation == d->volumeGeneration && !d->volumeProp->GetVisibility()) {
            d->volumeProp->VisibilityOn();
            render();
        }
    });
    refreshOverlay();
    render();

    auto& jobs = runningJobs();
    jobs.erase(
        std::remove_if(jobs.begin(), jobs.end(), [](const RunningJob& j) { return !j.volume || !j.watcher; }),
        jobs.end());
    Watcher* watcher = nullptr;
    if (!legacyPerformanceMode())
        for (const RunningJob& j : jobs)
            if (j.volume.Get() == volume && j.time == volume->GetMTime() && j.watcher &&
                !j.watcher->isFinished()) {
                watcher = j.watcher;
                break;
            }
    if (!watcher) {
        watcher = new Watcher(QCoreApplication::instance());
        connect(watcher, &Watcher::finished, watcher, &QObject::deleteLater);
        jobs.push_back({volume, volume->GetMTime(), watcher});
        vtkSmartPointer<vtkImageData> held(volume);
        watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [held]() mutable {
            qd::measure::organs::TableRemovalResult result;
            try {
                result = qd::measure::organs::removeTable(held, viewParams());
            } catch (const std::exception& e) {
                result = {};
                result.error = e.what();
            }
            held = nullptr;
            return result;
        }));
    }
    vtkSmartPointer<vtkImageData> held(volume);
    QPointer<Watcher> guarded(watcher);
    connect(watcher, &Watcher::finished, this, [this, guarded, generation, held, fallBack] {
        if (!guarded)
            return;
        const qd::measure::organs::TableRemovalResult result = guarded->result();
        d->tableRemovalRunning = false;
        d->volumeProp->VisibilityOn();
        if (generation != d->volumeGeneration) {
            startTableRemoval();
            return;
        }
        if (!result.mask) {
            qInfo().noquote() << QStringLiteral("3D: remoção da mesa não aplicada (%1)")
                                     .arg(QString::fromStdString(result.error));
            d->notice.clear();
            refreshOverlay();
            render();
            return;
        }
        qInfo().noquote() << QStringLiteral("3D: mesa e talas removidas em %1 s (%2 ml fora do paciente; %3 "
                                            "peça(s) do paciente, %4 objeto(s) grande(s))")
                                 .arg(result.seconds, 0, 'f', 1)
                                 .arg(result.outside_ml, 0, 'f', 0)
                                 .arg(result.patient_pieces)
                                 .arg(result.large_objects);
        auto& cache = maskCache();
        cache.erase(std::remove_if(cache.begin(), cache.end(), [](const CachedMask& c) { return !c.volume; }),
                    cache.end());
        const bool present = std::any_of(cache.begin(), cache.end(), [&](const CachedMask& c) {
            return c.volume.Get() == held.Get() && c.time == held->GetMTime() &&
                   c.mask.Get() == result.mask.Get();
        });
        if (!present) {
            if (cache.size() >= 3)
                cache.erase(cache.begin());
            cache.push_back({held.Get(), held->GetMTime(), result.mask});
        }
        d->tableMask = result.mask;
        if (!d->removeTable)
            return;
        d->notice = tableRemovedText();
        if (hasVolume() && !d->released)
            applyTableMask([this] { rebuildMaskedVolume(true); }, fallBack);
        refreshOverlay();
        render();
    });
}

void VolumeView::setRemoveTable(bool on)
{
    QSettings().setValue(QStringLiteral("3d/removerMesa"), on);
    if (d->removeTable == on)
        return;
    d->removeTable = on;
    if (on) {
        if (!hasVolume())
            return;
        if (!d->tableMask) {
            startTableRemoval();
            refreshOverlay();
            render();
            return;
        }
        d->notice = tableRemovedText();
    } else {
        d->volumeProp->VisibilityOn();
        if (!hasVolume())
            return;
        d->notice.clear();
    }
    if (hasVolume() && !d->released) {
        try {
            rebuildMaskedVolume(true);
        } catch (const std::exception&) {
            d->tableMask = nullptr;
            d->notice.clear();
            d->maskedImage = nullptr;
            d->maskedKey = {};
            uploadVolume(d->volume.image);
        }
    }
    refreshOverlay();
    render();
}

} // namespace qd::view
