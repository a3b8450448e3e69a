// The import job on real DICOM files: scan, copy into the library, store;
// empty and completion imports, re-imports, prefetch dedupe and failures.
#include "db/import/import_job.h"
#include "db/import/import_queue.h"
#include "db/library/image_library.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/dicom_fixture.h"
#include "tests/support/file_size_limit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace {

namespace fs = std::filesystem;
using qd::db::ImportJobInput;
using qd::db::ImportResult;
using qd::db::runImportJob;
using qd::dbtest::FixtureSeries;

class ImportJob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = fs::path(dir.path().toStdString());
        data = base / "dados";
    }
    ImportJobInput folderImport(const fs::path& folder)
    {
        ImportJobInput in;
        in.dataDir = data;
        in.scan = [folder](const qd::db::ScanProgress& p, qd::dicom::ScanReport& report) {
            return qd::dicom::scanFolder(
                folder, [p](std::uint64_t d, std::uint64_t t) { p(d, t); }, 0, nullptr, &report);
        };
        return in;
    }
    static FixtureSeries fixture(const std::string& study, int number, int images)
    {
        FixtureSeries s;
        s.studyUid = study;
        s.seriesUid = study + "." + std::to_string(number);
        s.seriesNumber = number;
        s.images = images;
        return s;
    }
    QTemporaryDir dir;
    fs::path base;
    fs::path data;
};

TEST_F(ImportJob, CopiesIntoTheLibraryAndStoresOnce)
{
    const fs::path src = base / "cd";
    qd::dbtest::writeSeries(src / "a", fixture("1.2.826.1", 1, 4));
    qd::dbtest::writeSeries(src / "b", fixture("1.2.826.1", 2, 2));
    qd::dbtest::writeSeries(src / "c", fixture("1.2.826.2", 1, 3));

    std::mutex m;
    std::vector<std::pair<int, int>> reports;
    auto in = folderImport(src);
    in.progress = [&](int d, int t) {
        std::lock_guard<std::mutex> hold(m);
        reports.emplace_back(d, t);
    };
    const ImportResult r = runImportJob(in);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.newImages, 9);
    EXPECT_EQ(r.studies, 2);
    EXPECT_EQ(r.notCopied, 0);
    EXPECT_EQ(r.studyUids, (std::vector<std::string>{"1.2.826.1", "1.2.826.2"}));
    EXPECT_EQ(r.firstStudy, QStringLiteral("1.2.826.1"));
    ASSERT_EQ(r.files.size(), 9u);
    for (const auto& f : r.files)
        EXPECT_TRUE(qd::db::isInsideFolder(f, data / "Biblioteca")) << f;
    EXPECT_TRUE(fs::exists(data / "Biblioteca" / "1.2.826.1" / "1.2.826.1.2" / "1.2.826.1.9.2.1.dcm"));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(18, 18)); // scan fills the first half, copy the second

    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite"));
    for (const auto& p : db.imagePaths("1.2.826.1"))
        EXPECT_TRUE(qd::db::isInsideFolder(p, data / "Biblioteca"));

    const ImportResult again = runImportJob(folderImport(src));
    EXPECT_TRUE(again.error.isEmpty());
    EXPECT_EQ(again.newImages, 0);
    EXPECT_EQ(again.studies, 2);
    EXPECT_EQ(db.listStudies("").size(), 2u);
    EXPECT_EQ(db.listStudies("")[0].imageCount + db.listStudies("")[1].imageCount, 9);

    // Files already in the library are indexed where they lie.
    const ImportResult inPlace = runImportJob(folderImport(data / "Biblioteca"));
    EXPECT_EQ(inPlace.newImages, 0);
    EXPECT_EQ(inPlace.notCopied, 0);
}

TEST_F(ImportJob, NoDicomFilesGivesAMessageOrNothingNew)
{
    fs::create_directories(base / "vazia");
    std::ofstream(base / "vazia" / "leia-me.txt") << "nada";
    fs::create_directories(base / "oca");
    struct Case
    {
        fs::path folder;
        QString error;
    } cases[] = {
        {base / "vazia",
         QStringLiteral("Nenhuma imagem DICOM encontrada: 1 arquivo(s) lido(s) não são imagens DICOM.")},
        {base / "oca", QStringLiteral("Nenhuma imagem DICOM encontrada.")},
        {base / "sumiu",
         QStringLiteral("O caminho não existe: %1.").arg(QString::fromStdString((base / "sumiu").string()))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runImportJob(folderImport(c.folder)).error, c.error);
    ImportResult r;
    EXPECT_FALSE(fs::exists(data / "Biblioteca"));
    EXPECT_FALSE(fs::exists(data / "estudos.sqlite"));

    auto completion = folderImport(base / "vazia");
    completion.isCompletion = true;
    r = runImportJob(completion);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.nothingNew);
}

TEST_F(ImportJob, UnopenableDatabaseCopiesNothingAndSaysWhyInPortuguese)
{
    qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.1", 1, 2));
    fs::create_directories(data / "estudos.sqlite"); // a folder where the file goes
    const ImportResult r = runImportJob(folderImport(base / "cd"));
    EXPECT_EQ(r.error,
              QStringLiteral("Falha ao gravar no banco: o arquivo do banco de estudos não pode ser aberto."));
    EXPECT_EQ(r.studies, 0);
    EXPECT_TRUE(r.firstStudy.isEmpty());
    EXPECT_FALSE(fs::exists(data / "Biblioteca" / "1.2.826.1"));
}

TEST_F(ImportJob, AFullDiscAtTheIndexWriteTakesTheCopiesBack)
{
    qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.1", 1, 3));
    // A study stored earlier keeps its files whatever happens to this import.
    qd::dbtest::writeSeries(base / "antes", fixture("1.2.826.9", 1, 2));
    ASSERT_TRUE(runImportJob(folderImport(base / "antes")).error.isEmpty());
    // An open connection keeps the index's shared-memory file at its size, so
    // the import reads and copies; the index's write-ahead log cannot grow.
    qd::db::StudyDatabase held;
    ASSERT_TRUE(held.open(data / "estudos.sqlite"));
    ImportResult r;
    {
        qd::test::FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        r = runImportJob(folderImport(base / "cd"));
    }
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Falha ao gravar no banco: "))) << r.error.toStdString();
    EXPECT_TRUE(r.error.endsWith(QStringLiteral("; as 3 cópia(s) feitas nesta importação foram desfeitas.")))
        << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QStringLiteral("disk"))) << r.error.toStdString(); // no SQLite English
    EXPECT_EQ(r.copiesRemoved, 3);
    EXPECT_TRUE(r.files.empty());
    EXPECT_FALSE(fs::exists(data / "Biblioteca" / "1.2.826.1"));
    EXPECT_EQ(held.imagePaths("1.2.826.9").size(), 2u);
    for (const auto& p : held.imagePaths("1.2.826.9"))
        EXPECT_TRUE(fs::exists(p));
    EXPECT_FALSE(held.hasStudy("1.2.826.1"));
}

TEST_F(ImportJob, FilesThatCannotBeCopiedAreReportedAndNotIndexed)
{
    const auto files = qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.1", 1, 3));
    // The second file goes between the scan and its copy.
    auto in = folderImport(base / "cd");
    in.scan = [scan = in.scan, gone = files[1]](const qd::db::ScanProgress& p,
                                                qd::dicom::ScanReport& report) {
        auto series = scan(p, report);
        fs::remove(gone);
        return series;
    };
    const ImportResult r = runImportJob(in);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.notCopied, 1);
    EXPECT_EQ(r.newImages, 2);
    EXPECT_EQ(r.files.size(), 2u);
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite"));
    for (const auto& p : db.imagePaths("1.2.826.1"))
        EXPECT_NE(p, files[1]); // never indexed at its source
    EXPECT_EQ(db.imagePaths("1.2.826.1").size(), 2u);
}

TEST_F(ImportJob, PrefetchLeavesOutImagesHeldUnderAnotherPath)
{
    auto s = fixture("1.2.826.7", 1, 4);
    qd::dbtest::writeSeries(base / "pacs", s);
    ASSERT_TRUE(runImportJob(folderImport(base / "pacs")).error.isEmpty());

    // The prefetch brings the same study again, two images without SOP UID.
    const fs::path pre = data / "Biblioteca" / "Recebidos" / "precarga" / "1.2.826.7";
    qd::dbtest::writeSeries(pre, s);
    auto noSop = s;
    noSop.withSopUid = false;
    noSop.images = 2;
    qd::dbtest::writeSeries(pre / "sem-sop", noSop);
    auto in = folderImport(pre);
    in.isPrefetch = true;
    const ImportResult r = runImportJob(in);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.repeated, 4);
    EXPECT_EQ(r.newImages, 2);
    EXPECT_EQ(r.notCopied, 0);
}

// Sets one element of a written file in place.
void setElement(const fs::path& file, const DcmTagKey& tag, const std::string& value)
{
    DcmFileFormat f;
    ASSERT_TRUE(f.loadFile(file.c_str()).good());
    f.getDataset()->putAndInsertString(tag, value.c_str());
    ASSERT_TRUE(f.saveFile(file.c_str(), EXS_LittleEndianExplicit).good());
}

std::string patientNameOf(const fs::path& file)
{
    DcmFileFormat f;
    OFString value;
    if (f.loadFile(file.c_str()).good())
        f.getDataset()->findAndGetOFString(DCM_PatientName, value);
    return value.c_str();
}

TEST_F(ImportJob, ASeriesUidOfAnotherPatientIsStoredApartNeverUnderTheFirst)
{
    struct Case
    {
        const char* name;
        std::string studyB; // the second patient's study UID
    } cases[] = {{"another study", "1.2.826.52"}, {"the same study UID", "1.2.826.51"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        const fs::path root(here.path().toStdString());
        data = root / "dados";
        auto a = fixture("1.2.826.51", 1, 3);
        a.seriesUid = "1.2.826.51.1";
        qd::dbtest::writeSeries(root / "a", a);
        auto b = fixture(c.studyB, 1, 3);
        b.seriesUid = "1.2.826.51.1"; // the first patient's series UID
        b.patientName = "SOUZA^MARIA";
        b.patientId = "P2";
        b.sopPrefix = "1.2.826.52.9";
        qd::dbtest::writeSeries(root / "b", b);

        ASSERT_TRUE(runImportJob(folderImport(root / "a")).error.isEmpty());
        const ImportResult r = runImportJob(folderImport(root / "b")); // a later, separate import
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.newImages, 3);
        EXPECT_TRUE(qd::db::importNotesText(r).contains(QStringLiteral("separad")))
            << qd::db::importNotesText(r).toStdString();

        qd::db::StudyDatabase db;
        ASSERT_TRUE(db.open(data / "estudos.sqlite"));
        const auto rows = db.listStudies("");
        ASSERT_EQ(rows.size(), 2u);
        std::set<std::string> names;
        for (const auto& row : rows) {
            names.insert(row.patientName);
            // Every image a study row lists is of the patient the row names.
            const auto series = db.seriesOf(row.studyUid);
            int images = 0;
            for (const auto& s : series)
                for (const auto& im : s.images) {
                    ++images;
                    EXPECT_EQ(patientNameOf(im.path), row.patientName) << im.path;
                }
            EXPECT_EQ(images, 3);
        }
        EXPECT_EQ(names, (std::set<std::string>{"SILVA^JOAO", "SOUZA^MARIA"}));
        // Importing the second patient again finds its images where they are.
        const ImportResult again = runImportJob(folderImport(root / "b"));
        EXPECT_EQ(again.newImages, 0);
        EXPECT_EQ(db.listStudies("").size(), 2u);
    }
}

TEST_F(ImportJob, DifferentImagesSharingOneSopUidAreAllStoredAndTheSameImageTwiceOnce)
{
    const auto files = qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.61", 1, 10));
    for (const auto& f : files)
        setElement(f, DCM_SOPInstanceUID, "1.2.826.61.9.1");
    fs::copy_file(files[0], base / "cd" / "copia-identica.dcm");
    const ImportResult r = runImportJob(folderImport(base / "cd"));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.newImages, 10);
    ASSERT_EQ(r.files.size(), 10u);
    EXPECT_EQ(std::set<fs::path>(r.files.begin(), r.files.end()).size(), 10u); // ten library files
    EXPECT_TRUE(qd::db::importNotesText(r).contains(QStringLiteral("SOPInstanceUID")));
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite"));
    EXPECT_EQ(db.imagePaths("1.2.826.61").size(), 10u);
    // Again: the same ten names, nothing new.
    EXPECT_EQ(runImportJob(folderImport(base / "cd")).newImages, 0);
    EXPECT_EQ(db.imagePaths("1.2.826.61").size(), 10u);
}

TEST_F(ImportJob, ALaterImportOfAnotherImageWithAStoredSopUidKeepsBoth)
{
    const auto first = qd::dbtest::writeSeries(base / "a", fixture("1.2.826.62", 1, 2));
    const ImportResult r1 = runImportJob(folderImport(base / "a"));
    ASSERT_TRUE(r1.error.isEmpty()) << r1.error.toStdString();
    ASSERT_EQ(r1.newImages, 2);

    // Another slice of the series, sent later under the first one's SOP UID.
    const auto later = qd::dbtest::writeSeries(base / "b", fixture("1.2.826.62", 1, 3));
    fs::remove(later[0]);
    fs::remove(later[1]);
    setElement(later[2], DCM_SOPInstanceUID, "1.2.826.62.9.1.1");
    const ImportResult r2 = runImportJob(folderImport(base / "b"));
    ASSERT_TRUE(r2.error.isEmpty()) << r2.error.toStdString();
    EXPECT_EQ(r2.newImages, 1);
    EXPECT_EQ(r2.keptApartFromStored, 1);
    EXPECT_TRUE(qd::db::importNotesText(r2).contains(QStringLiteral("sem substituir")))
        << qd::db::importNotesText(r2).toStdString();

    // Each row names its own bytes: the earlier image is still where it was.
    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(data / "estudos.sqlite"));
    const auto rowsOf = [&] {
        std::map<QByteArray, fs::path> byBytes;
        for (const auto& p : db.imagePaths("1.2.826.62"))
            byBytes.emplace(qd::dbtest::fileBytes(p), p);
        return byBytes;
    };
    const auto rows = rowsOf();
    ASSERT_EQ(db.imagePaths("1.2.826.62").size(), 3u);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& source : {first[0], first[1], later[2]})
        EXPECT_EQ(rows.count(qd::dbtest::fileBytes(source)), 1u) << source;
    const fs::path series = data / "Biblioteca" / "1.2.826.62" / "1.2.826.62.1";
    EXPECT_EQ(rows.at(qd::dbtest::fileBytes(first[0])), series / "1.2.826.62.9.1.1.dcm");

    // The same files again: nothing new, nothing written, nothing to tell.
    for (const char* folder : {"b", "a"}) {
        SCOPED_TRACE(folder);
        const ImportResult again = runImportJob(folderImport(base / folder));
        EXPECT_TRUE(again.error.isEmpty());
        EXPECT_EQ(again.newImages, 0);
        EXPECT_EQ(again.keptApartFromStored, 0);
        EXPECT_TRUE(qd::db::importNotesText(again).isEmpty());
        EXPECT_EQ(rowsOf(), rows);
        EXPECT_EQ(std::distance(fs::directory_iterator(series), fs::directory_iterator()), 3);
    }
}

TEST_F(ImportJob, ImagesWithoutStudyUidAreToldNotSilentlyDropped)
{
    auto none = fixture("", 1, 3);
    none.seriesUid = "1.2.826.71.1";
    none.sopPrefix = "1.2.826.71.9";
    qd::dbtest::writeSeries(base / "so-sem" / "x", none);
    const ImportResult alone = runImportJob(folderImport(base / "so-sem"));
    EXPECT_EQ(
        alone.error,
        QStringLiteral("3 imagem(ns) sem StudyInstanceUID (o identificador do estudo) ficaram de fora: sem "
                       "ele o exame não pode ser guardado na lista de estudos."));

    qd::dbtest::writeSeries(base / "so-sem" / "boa", fixture("1.2.826.72", 1, 2));
    const ImportResult mixed = runImportJob(folderImport(base / "so-sem"));
    ASSERT_TRUE(mixed.error.isEmpty());
    EXPECT_EQ(mixed.newImages, 2);
    EXPECT_EQ(mixed.withoutStudyUid, 3);
    EXPECT_TRUE(
        qd::db::importOutcomeText(mixed, 1000).contains(QStringLiteral("3 imagem(ns) sem StudyInstanceUID")));
}

} // namespace
