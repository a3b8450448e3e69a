// The import job: scan, drop what a prefetch already holds, copy into the
// library, flush, store in one transaction.
#include "db/import/import_job.h"

#include "db/library/image_library.h"
#include "db/study_database.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <new>
#include <set>

namespace qd::db {
namespace fs = std::filesystem;
namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(DatabasePanel)
};

int clampInt(std::size_t v)
{
    return v > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(v);
}

// Leaves out images that the index holds for the same study under another
// path: a prefetch must not add a second copy of a slice already stored.
int dropRepeated(StudyDatabase& db, std::vector<dicom::SeriesInfo>& series)
{
    std::map<std::string, std::map<std::string, fs::path>> stored;
    for (const auto& s : series) {
        if (stored.count(s.studyUid))
            continue;
        auto& bySop = stored[s.studyUid];
        for (const auto& known : db.seriesOf(s.studyUid))
            for (const auto& im : known.images)
                if (!im.sopInstanceUid.empty())
                    bySop.emplace(im.sopInstanceUid, fs::path(im.path));
    }
    int repeated = 0;
    for (auto& s : series) {
        const auto& bySop = stored[s.studyUid];
        std::vector<dicom::ImageEntry> kept;
        kept.reserve(s.images.size());
        for (auto& im : s.images) {
            const auto it = im.sopInstanceUid.empty() ? bySop.end() : bySop.find(im.sopInstanceUid);
            if (it != bySop.end() && it->second != fs::path(im.path)) {
                ++repeated;
                continue;
            }
            kept.push_back(std::move(im));
        }
        s.images = std::move(kept);
    }
    std::vector<dicom::SeriesInfo> left;
    for (auto& s : series)
        if (!s.images.empty())
            left.push_back(std::move(s));
    series = std::move(left);
    return repeated;
}

ImportResult runJob(const ImportJobInput& in)
{
    ImportResult result;
    const bool report = !in.isPrefetch && static_cast<bool>(in.progress);
    const auto cancelled = [&] { return in.cancel && in.cancel->load(); };

    std::vector<dicom::SeriesInfo> series;
    if (in.scan) {
        series = in.scan([&](std::size_t done, std::size_t total) {
            if (report)
                in.progress(clampInt(done), clampInt(2 * total));
        });
    }
    // A series without study or series UID cannot be indexed; copying it
    // would only leave files that no row names.
    series.erase(
        std::remove_if(series.begin(), series.end(),
                       [](const dicom::SeriesInfo& s) { return s.studyUid.empty() || s.seriesUid.empty(); }),
        series.end());
    if (series.empty()) {
        if (in.isCompletion)
            result.nothingNew = true;
        else
            result.error = Tr::tr("Nenhuma imagem DICOM encontrada.");
        return result;
    }

    StudyDatabase db;
    if (in.isPrefetch && db.open(databaseFile(in.dataDir))) {
        result.repeated = dropRepeated(db, series);
        if (series.empty())
            return result;
    }

    const fs::path library = libraryFolder(in.dataDir);
    result.notCopied = copyIntoLibrary(
        series, library,
        [&](std::size_t done, std::size_t total) {
            if (report)
                in.progress(clampInt(total + done), clampInt(2 * total));
        },
        in.cancel.get(), in.isPrefetch ? 1u : in.copyThreads);
    if (cancelled())
        return result;

    for (const auto& s : series)
        for (const auto& im : s.images)
            result.files.emplace_back(im.path);
    if (series.empty())
        return result; // every copy failed: notCopied tells it, nothing is stored

    // The copies must be on disk before the index names them.
    flushLibrary(library);

    if (!db.isOpen() && !db.open(databaseFile(in.dataDir))) {
        result.error = Tr::tr("Falha ao gravar no banco: %1").arg(QString::fromStdString(db.lastError()));
        return result;
    }
    result.newImages = db.addSeries(series);
    if (result.newImages < 0) {
        result.error = Tr::tr("Falha ao gravar no banco: %1").arg(QString::fromStdString(db.lastError()));
        return result;
    }
    std::set<std::string> seen;
    for (const auto& s : series)
        if (seen.insert(s.studyUid).second)
            result.studyUids.push_back(s.studyUid);
    result.studies = static_cast<int>(result.studyUids.size());
    if (!result.studyUids.empty())
        result.firstStudy = QString::fromStdString(result.studyUids.front());
    return result;
}

} // namespace

ImportResult runImportJob(const ImportJobInput& input)
{
    try {
        return runJob(input);
    } catch (const std::bad_alloc&) {
        ImportResult r;
        r.error = Tr::tr("Faltou memória para concluir a importação, que foi interrompida. "
                         "Feche outras séries ou programas e tente de novo.");
        return r;
    } catch (...) {
        ImportResult r;
        r.error = Tr::tr("A importação falhou e foi interrompida; nenhum exame foi gravado.");
        return r;
    }
}

} // namespace qd::db
