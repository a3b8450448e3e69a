// The import job: scan, drop what a prefetch already holds, copy into the
// library, flush, store in one transaction.
#include "db/import/import_job.h"

#include "db/library/image_library.h"
#include "db/study_database.h"

#include <QCoreApplication>
#include <QStringList>

#include <sqlite3.h>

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
            // Different images sharing one SOP UID are all kept.
            const auto it = im.sopInstanceUid.empty() || !im.contentKey.empty()
                                ? bySop.end()
                                : bySop.find(im.sopInstanceUid);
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

QString failureText(const StudyDatabase& db, int removed)
{
    QString text = Tr::tr("Falha ao gravar no banco: %1").arg(databaseFailureText(db.lastErrorCode()));
    if (removed > 0)
        text += Tr::tr("; as %1 cópia(s) feitas nesta importação foram desfeitas").arg(removed);
    return text + QLatin1Char('.');
}

ImportResult runJob(const ImportJobInput& in)
{
    ImportResult result;
    const bool report = !in.isPrefetch && static_cast<bool>(in.progress);
    const auto cancelled = [&] { return in.cancel && in.cancel->load(); };

    std::vector<dicom::SeriesInfo> series;
    if (in.scan) {
        series = in.scan(
            [&](std::size_t done, std::size_t total) {
                if (report)
                    in.progress(clampInt(done), clampInt(2 * total));
            },
            result.scan);
    }
    // A series without study or series UID cannot be indexed; copying it
    // would only leave files that no row names. It is counted and told.
    std::vector<dicom::SeriesInfo> indexable;
    indexable.reserve(series.size());
    for (auto& s : series) {
        if (s.studyUid.empty() || s.seriesUid.empty())
            result.withoutStudyUid += static_cast<int>(s.images.size());
        else
            indexable.push_back(std::move(s));
    }
    series = std::move(indexable);
    if (series.empty()) {
        if (in.isCompletion && result.withoutStudyUid == 0)
            result.nothingNew = true;
        else if (result.withoutStudyUid > 0)
            result.error = withoutStudyText(result.withoutStudyUid);
        else
            result.error = nothingFoundText(result.scan);
        return result;
    }

    // The index is opened before anything is copied: series that collide
    // with stored ones of another study or patient are given their own keys
    // first, so that their copies never land in another patient's folders,
    // and an index that cannot be written leaves no copy behind.
    StudyDatabase db;
    int studiesApart = 0;
    const int apart = db.open(databaseFile(in.dataDir)) ? db.keepApartFromStored(series, &studiesApart) : -1;
    if (apart < 0) {
        // A failed store: an import of received files is tried again later.
        result.newImages = -1;
        result.error = failureText(db, 0);
        return result;
    }
    result.scan.seriesKeptApart += static_cast<std::uint64_t>(apart - studiesApart);
    result.scan.studiesKeptApart += static_cast<std::uint64_t>(studiesApart);

    if (in.isPrefetch) {
        result.repeated = dropRepeated(db, series);
        if (series.empty())
            return result;
    }

    const fs::path library = libraryFolder(in.dataDir);
    std::vector<fs::path> created;
    result.notCopied = copyIntoLibrary(
        series, library,
        [&](std::size_t done, std::size_t total) {
            if (report)
                in.progress(clampInt(total + done), clampInt(2 * total));
        },
        in.cancel.get(), in.isPrefetch ? 1u : in.copyThreads, &created, &result.keptApartFromStored);
    if (cancelled())
        return result;

    for (const auto& s : series)
        for (const auto& im : s.images)
            result.files.emplace_back(im.path);
    if (series.empty())
        return result; // every copy failed: notCopied tells it, nothing is stored

    // The copies must be on disk before the index names them.
    flushLibrary(library);

    result.newImages = db.addSeries(series);
    if (result.newImages < 0) {
        // Copies without rows would fill the library unseen: they go.
        result.copiesRemoved = removeCopies(created, library);
        result.files.clear();
        result.error = failureText(db, result.copiesRemoved);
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

QString withoutStudyText(int images)
{
    return Tr::tr("%1 imagem(ns) sem StudyInstanceUID (o identificador do estudo) ficaram de fora: sem ele "
                  "o exame não pode ser guardado na lista de estudos.")
        .arg(images);
}

QString keptApartFromStoredText(int images)
{
    return Tr::tr("%1 imagem(ns) têm o identificador (SOPInstanceUID) de imagens diferentes já guardadas e "
                  "foram guardadas à parte, sem substituir as anteriores.")
        .arg(images);
}

QString nothingFoundText(const dicom::ScanReport& report)
{
    QStringList parts;
    if (report.missing > 0 && report.files == 0)
        parts << Tr::tr("O caminho não existe: %1.").arg(QString::fromStdString(report.firstMissing));
    else if (report.notImages > 0)
        parts << Tr::tr("Nenhuma imagem DICOM encontrada: %1 arquivo(s) lido(s) não são imagens DICOM.")
                     .arg(report.notImages);
    else
        parts << Tr::tr("Nenhuma imagem DICOM encontrada.");
    if (report.unreadableEntries > 0)
        parts
            << Tr::tr(
                   "%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco).")
                   .arg(report.unreadableEntries);
    if (report.linksLeaving > 0)
        parts << Tr::tr("%1 link(s) para fora da mídia foram ignorados.").arg(report.linksLeaving);
    return parts.join(QLatin1Char(' '));
}

QString scanNotesText(const dicom::ScanReport& report)
{
    QStringList parts;
    if (report.missing > 0)
        parts << Tr::tr("%1 caminho(s) não existem (%2).")
                     .arg(report.missing)
                     .arg(QString::fromStdString(report.firstMissing));
    if (report.unreadableEntries > 0)
        parts
            << Tr::tr(
                   "%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco) e "
                   "ficaram de fora.")
                   .arg(report.unreadableEntries);
    if (report.linksLeaving > 0)
        parts << Tr::tr("%1 link(s) para fora da mídia foram ignorados.").arg(report.linksLeaving);
    if (report.studiesKeptApart > 0)
        parts << Tr::tr(
                     "%1 estudo(s) usam o identificador (StudyInstanceUID) de um estudo de outro paciente e "
                     "foram mantidos separados.")
                     .arg(report.studiesKeptApart);
    if (report.seriesKeptApart > 0)
        parts << Tr::tr(
                     "%1 série(s) usam o identificador (SeriesInstanceUID) de uma série de outro estudo ou "
                     "paciente e foram mantidas separadas.")
                     .arg(report.seriesKeptApart);
    if (report.sharedSopImages > 0)
        parts << Tr::tr(
                     "%1 imagem(ns) diferentes repetem o mesmo identificador (SOPInstanceUID); todas foram "
                     "mantidas.")
                     .arg(report.sharedSopImages);
    return parts.join(QLatin1Char(' '));
}

QString databaseFailureText(int sqliteCode)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Tr::tr("o banco de estudos não pode ser gravado (arquivo ou pasta só para leitura)");
    case SQLITE_CANTOPEN:
        return Tr::tr("o arquivo do banco de estudos não pode ser aberto");
    case SQLITE_FULL:
        return Tr::tr("não há espaço em disco para o banco de estudos");
    case SQLITE_IOERR:
        return Tr::tr("erro de gravação no disco do banco de estudos (disco cheio ou com defeito)");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Tr::tr("o arquivo do banco de estudos está danificado");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Tr::tr("o banco de estudos está ocupado por outra tarefa; tente de novo em instantes");
    case SQLITE_NOMEM:
        return Tr::tr("faltou memória");
    default:
        return Tr::tr("erro do banco de estudos (código %1)").arg(sqliteCode);
    }
}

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
