// Pane load jobs on the global pool.
#include "app/opening/pane_load_job.h"

#include "app/opening/pane_load_cover.h"
#include "dicom/load/load_volume.h"

#include <QCoreApplication>

#include <new>

namespace qd::app {
namespace {

qd::dicom::Volume failed(const char* text)
{
    qd::dicom::Volume v;
    v.error = QCoreApplication::translate("qd::app::MainWindow", text).toUtf8().toStdString();
    return v;
}

template <typename F> qd::dicom::Volume guarded(F&& load)
{
    // Exceptions end here: the window only ever sees an error text.
    try {
        return load();
    } catch (const std::bad_alloc&) {
        return failed(QT_TRANSLATE_NOOP(
            "qd::app::MainWindow",
            "Faltou memória para carregar a série. Feche outras séries ou programas e tente de novo."));
    } catch (...) {
        return failed(QT_TRANSLATE_NOOP("qd::app::MainWindow", "A série não pôde ser carregada."));
    }
}

} // namespace

qd::dicom::Volume runPaneLoad(const PaneLoadRequest& request)
{
    return guarded([&request] {
        if (request.cache)
            if (auto hit = request.cache->get(request.series))
                return *hit;
        qd::dicom::FirstImageRequest first;
        const qd::dicom::FirstImageRequest* firstPointer = nullptr;
        if (request.feedback) {
            first.onPreview = request.feedback->onFirstImage;
            first.onPartialVolume = request.feedback->onPartialVolume;
            firstPointer = &first;
        }
        const std::shared_ptr<PaneLoadFeedback> feedback = request.feedback;
        const auto progress = request.progress;
        const qd::dicom::LoadProgress onProgress = [feedback, progress](std::uint64_t done,
                                                                        std::uint64_t total) {
            if (!progressWorthPosting(done, total))
                return;
            if (progress)
                progress(done, total);
            if (feedback)
                feedback->reportProgress(done, total);
        };
        qd::dicom::Volume volume =
            qd::dicom::loadVolume(request.series, onProgress, request.cancel.get(), 0, firstPointer);
        const bool cancelled = request.cancel && request.cancel->load();
        if (!cancelled && request.cache && volume.image && volume.error.empty())
            request.cache->put(request.series, volume);
        return volume;
    });
}

qd::dicom::Volume runFetchLoad(const qd::dicom::SeriesInfo& series, const std::shared_ptr<VolumeCache>& cache)
{
    return guarded([&] {
        qd::dicom::Volume volume = qd::dicom::loadVolume(series);
        if (cache && volume.image && volume.error.empty())
            cache->put(series, volume);
        return volume;
    });
}

} // namespace qd::app
