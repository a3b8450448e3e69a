// The import job on real DICOM files: scan, copy into the library, store;
// empty and completion imports, re-imports, prefetch dedupe and failures.
#include "db/import/import_job.h"
#include "db/library/image_library.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "dicom_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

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
        in.scan = [folder](const qd::db::ScanProgress& p) {
            return qd::dicom::scanFolder(
                folder, [p](std::uint64_t d, std::uint64_t t) { p(d, t); }, 0);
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
    ImportResult r = runImportJob(folderImport(base / "vazia"));
    EXPECT_EQ(r.error, QStringLiteral("Nenhuma imagem DICOM encontrada."));
    EXPECT_FALSE(fs::exists(data / "Biblioteca"));
    EXPECT_FALSE(fs::exists(data / "estudos.sqlite"));

    auto completion = folderImport(base / "vazia");
    completion.isCompletion = true;
    r = runImportJob(completion);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.nothingNew);
}

TEST_F(ImportJob, UnopenableDatabaseKeepsTheCopiesAndSaysWhy)
{
    qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.1", 1, 2));
    fs::create_directories(data / "estudos.sqlite"); // a folder where the file goes
    const ImportResult r = runImportJob(folderImport(base / "cd"));
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Falha ao gravar no banco: "))) << r.error.toStdString();
    EXPECT_EQ(r.studies, 0);
    EXPECT_TRUE(r.firstStudy.isEmpty());
    EXPECT_TRUE(fs::exists(data / "Biblioteca" / "1.2.826.1" / "1.2.826.1.1" / "1.2.826.1.9.1.1.dcm"));
}

TEST_F(ImportJob, FilesThatCannotBeCopiedAreReportedAndNotIndexed)
{
    const auto files = qd::dbtest::writeSeries(base / "cd", fixture("1.2.826.1", 1, 3));
    fs::create_directories(data / "Biblioteca" / "1.2.826.1" / "1.2.826.1.1" / "1.2.826.1.9.1.2.dcm");
    const ImportResult r = runImportJob(folderImport(base / "cd"));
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

} // namespace
