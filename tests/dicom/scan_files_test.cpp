// Folder and file scans on real generated studies: DICOMDIR first, the walk,
// worker threads, progress, merging and what is skipped.
#include "dicom/scan/file_scan.h"
#include "tests/support/test_env.h"
#include "tools/samplegen/sample_generator.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace gen = qd::tools::samplegen;
using namespace qd::dicom;

namespace {

gen::CtOptions smallCt(int slices, const std::string& seed = "scan-test")
{
    gen::CtOptions o;
    o.columns = o.rows = 32;
    o.slices = slices;
    o.seed = seed;
    return o;
}

// The generator formats decimals with the C library, so it writes them in the
// numeric locale the program runs with; the workstation itself runs with "C".
class CNumericLocale
{
public:
    CNumericLocale()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    std::string saved_;
};

std::vector<fs::path> ctFiles(const fs::path& dir, int slices, const std::string& seed = "scan-test")
{
    CNumericLocale c;
    const gen::WriteResult r = gen::writeCt(smallCt(slices, seed), dir);
    EXPECT_EQ(r.error, "");
    return r.files;
}

// Sets one element of a file in place with the toolkit.
void setElement(const fs::path& file, const DcmTagKey& tag, const char* value)
{
    DcmFileFormat f;
    ASSERT_TRUE(f.loadFile(file.c_str()).good());
    f.getDataset()->putAndInsertString(tag, value);
    ASSERT_TRUE(f.saveFile(file.c_str(), f.getDataset()->getOriginalXfer()).good());
}

} // namespace

TEST(ScanFiles, ThreadCountRule)
{
    struct Case
    {
        int requested;
        std::size_t files;
        unsigned hardware;
        int expected;
    } cases[] = {{0, 3, 8, 3},    {0, 1000, 16, 12}, {0, 1000, 14, 12},  {0, 1000, 5, 4},
                 {0, 1000, 6, 4}, {0, 1000, 8, 6},   {0, 1000, 4, 4},    {0, 1000, 0, 1},
                 {3, 2, 16, 2},   {1, 1000, 16, 1},  {20, 1000, 16, 20}, {0, 0, 16, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(scanThreadCount(c.requested, c.files, c.hardware), c.expected)
            << c.requested << " " << c.files << " " << c.hardware;
}

TEST(ScanFiles, FolderWalkOrdersTheGeneratedCtAndSkipsWhatIsNotAnImage)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const auto files = ctFiles(root / "ct" / "nested", 24);
    std::ofstream(root / "notes.txt") << "not dicom";
    std::ofstream(root / ".hidden") << "";
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
    // Links that lead nowhere are skipped; they must not end the walk early.
    for (int i = 0; i < 8; ++i)
        fs::create_symlink(root / "gone", root / "ct" / "nested" / ("dangling" + std::to_string(i)));

    const gen::CtOptions options = smallCt(24);
    for (int threads : {1, 0, 8}) {
        const auto start = std::chrono::steady_clock::now();
        const auto series = scanFolder(root, {}, threads);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        ASSERT_EQ(series.size(), 1u) << threads;
        const SeriesInfo& s = series[0];
        ASSERT_EQ(s.images.size(), 24u);
        EXPECT_EQ(s.rows, 32);
        // Ascending distance along the normal: feet to head for axial slices.
        for (std::size_t i = 1; i < s.images.size(); ++i)
            EXPECT_LT(s.images[i - 1].position[2], s.images[i].position[2]);
        std::set<double> expectedZ;
        for (int k = 0; k < 24; ++k)
            expectedZ.insert(gen::ctSliceGeometry(options, k).position.z);
        std::set<double> gotZ;
        for (const auto& e : s.images)
            gotZ.insert(e.position[2]);
        EXPECT_EQ(gotZ, expectedZ);
    }
}

TEST(ScanFiles, SeriesFieldsComeFromTheFirstListedFileWhateverTheThreads)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const auto files = ctFiles(root, 40);
    for (std::size_t i = 0; i < files.size(); ++i)
        setElement(files[i], DCM_WindowCenter, std::to_string(100 + i).c_str());
    setElement(files[5], DCM_AcquisitionTime, "101500.5");
    setElement(files[9], DCM_AcquisitionTime, "101459");
    setElement(files[12], DCM_AcquisitionTime, "");
    for (int round = 0; round < 10; ++round) {
        const auto series = scanFiles(files, {}, 8);
        ASSERT_EQ(series.size(), 1u);
        EXPECT_DOUBLE_EQ(series[0].windowCenter, 100);
    }
    std::vector<fs::path> reversed(files.rbegin(), files.rend());
    const auto series = scanFiles(reversed, {}, 4);
    EXPECT_DOUBLE_EQ(series[0].windowCenter, 139);
}

TEST(ScanFiles, AcquisitionTimeIsTheEarliest)
{
    QTemporaryDir tmp;
    const auto files = ctFiles(tmp.path().toStdString(), 3);
    setElement(files[0], DCM_AcquisitionTime, "101500.5");
    setElement(files[1], DCM_AcquisitionTime, "101459");
    DcmFileFormat f;
    ASSERT_TRUE(f.loadFile(files[2].c_str()).good());
    f.getDataset()->findAndDeleteElement(DCM_AcquisitionTime);
    ASSERT_TRUE(f.saveFile(files[2].c_str(), EXS_LittleEndianExplicit).good());
    const auto series = scanFiles(files, {}, 2);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_DOUBLE_EQ(series[0].acquisitionTime, 36899);
}

TEST(ScanFiles, ProgressEverySixtyFourFilesAndAtTheLast)
{
    QTemporaryDir tmp;
    const auto files = ctFiles(tmp.path().toStdString(), 1000);
    std::mutex guard;
    std::multiset<std::uint64_t> seen;
    bool overlap = false;
    std::atomic<int> inside{0};
    const auto series = scanFiles(
        files,
        [&](std::uint64_t done, std::uint64_t total) {
            overlap = overlap || inside.fetch_add(1) != 0;
            EXPECT_EQ(total, 1000u);
            std::lock_guard<std::mutex> lock(guard);
            seen.insert(done);
            inside.fetch_sub(1);
        },
        0);
    std::multiset<std::uint64_t> expected;
    for (std::uint64_t n = 64; n < 1000; n += 64)
        expected.insert(n);
    expected.insert(1000);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(overlap);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].images.size(), 1000u);
}

TEST(ScanFiles, ACancelStopsTheScanAtTheNextFile)
{
    QTemporaryDir tmp;
    const auto files = ctFiles(tmp.path().toStdString(), 300);
    // Raised from the progress call after the first 64 files: the workers
    // stop at their next file and nothing half-scanned is returned.
    std::atomic<bool> cancel{false};
    std::uint64_t last = 0;
    const auto series = scanFiles(
        files,
        [&](std::uint64_t done, std::uint64_t) {
            last = done;
            cancel = true;
        },
        2, &cancel);
    EXPECT_TRUE(series.empty());
    EXPECT_LT(last, 300u);
    // Raised before the start, a folder walk stops at once.
    EXPECT_TRUE(scanFolder(fs::path(tmp.path().toStdString()), {}, 0, &cancel).empty());
    std::atomic<bool> never{false};
    EXPECT_EQ(scanFolder(fs::path(tmp.path().toStdString()), {}, 0, &never).size(), 1u);
}

TEST(ScanFiles, EmptyInputsGiveEmptyLists)
{
    QTemporaryDir tmp;
    int calls = 0;
    auto count = [&](std::uint64_t, std::uint64_t) { ++calls; };
    EXPECT_TRUE(scanFiles({}, count, 0).empty());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(scanFolder(fs::path(tmp.path().toStdString()) / "missing", count, 0).empty());
    const auto files = ctFiles(tmp.path().toStdString(), 1);
    EXPECT_TRUE(scanFolder(files[0], count, 0).empty());
}

TEST(ScanFiles, DicomdirIsScannedFirstAndFallsBackToTheWalk)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const auto ct = ctFiles(root / "src", 10);
    const gen::WriteResult set = [&] {
        CNumericLocale c;
        return gen::writeFileSet(ct, root / "disc");
    }();
    ASSERT_EQ(set.error, "");
    // A second series on the disc that the DICOMDIR does not list.
    const auto extra = ctFiles(root / "disc" / "EXTRA", 4, "other-study");
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    auto record = [&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); };

    auto series = scanFolder(root / "disc", record, 1);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].images.size(), 10u);
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t(10), std::uint64_t(10)));

    // With every referenced file gone, the whole tree is walked instead.
    for (const auto& entry : fs::recursive_directory_iterator(root / "disc" / "DICOM"))
        if (entry.is_regular_file())
            fs::remove(entry.path());
    calls.clear();
    series = scanFolder(root / "disc", record, 1);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].images.size(), 4u);
    // The walk sees the DICOMDIR and the four files.
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t(5), std::uint64_t(5)));
}

TEST(ScanFiles, RealTestFilesScanIntoSeriesWithoutLosingImages)
{
    const fs::path root(qd::test::pydicomTestFiles().toStdString());
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(e.path());
    const auto one = scanFiles(files, {}, 1);
    const auto many = scanFiles(files, {}, 0);
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].seriesUid, many[i].seriesUid);
        ASSERT_EQ(one[i].images.size(), many[i].images.size());
        for (std::size_t k = 0; k < one[i].images.size(); ++k)
            EXPECT_EQ(one[i].images[k].path, many[i].images[k].path);
    }
    for (std::size_t i = 1; i < one.size(); ++i)
        EXPECT_LE(one[i - 1].studyUid, one[i].studyUid);
}

namespace {

std::string elementOf(const fs::path& file, const DcmTagKey& tag)
{
    DcmFileFormat f;
    if (f.loadFile(file.c_str()).bad())
        return {};
    OFString value;
    f.getDataset()->findAndGetOFString(tag, value);
    return value.c_str();
}

} // namespace

TEST(ScanFiles, ASeriesUidReusedByAnotherPatientIsNeverMergedIntoOneSeries)
{
    struct Case
    {
        const char* name;
        bool sameStudyUid; // the second patient reuses the study UID as well
    } cases[] = {{"another study", false}, {"the same study UID too", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const fs::path root(tmp.path().toStdString());
        const auto a = ctFiles(root / "a", 6, "paciente-a");
        const auto b = ctFiles(root / "b", 6, "paciente-b");
        const std::string seriesA = elementOf(a[0], DCM_SeriesInstanceUID);
        const std::string studyA = elementOf(a[0], DCM_StudyInstanceUID);
        for (const auto& f : b) {
            setElement(f, DCM_PatientID, "OUTRO-77");
            setElement(f, DCM_PatientName, "OUTRA^PACIENTE");
            setElement(f, DCM_SeriesInstanceUID, seriesA.c_str());
            if (c.sameStudyUid)
                setElement(f, DCM_StudyInstanceUID, studyA.c_str());
        }
        std::vector<fs::path> all = a;
        all.insert(all.end(), b.begin(), b.end());
        ScanReport report;
        const auto series = scanFiles(all, {}, 4, nullptr, &report);
        ASSERT_EQ(series.size(), 2u);
        for (const SeriesInfo& s : series) {
            EXPECT_EQ(s.images.size(), 6u);
            // Every image of a series is of the patient the series names.
            for (const ImageEntry& image : s.images)
                EXPECT_EQ(elementOf(image.path, DCM_PatientName), s.patientName) << image.path;
        }
        EXPECT_NE(series[0].seriesUid, series[1].seriesUid);
        EXPECT_NE(series[0].studyUid, series[1].studyUid);
        // The first listed patient keeps the file's own UIDs.
        const SeriesInfo& first =
            series[0].images[0].path.find("/a/") != std::string::npos ? series[0] : series[1];
        EXPECT_EQ(first.seriesUid, seriesA);
        EXPECT_EQ(first.studyUid, studyA);
        EXPECT_EQ(report.seriesKeptApart, 1u);
        EXPECT_EQ(report.studiesKeptApart, c.sameStudyUid ? 1u : 0u);
        // The keys given to the second are the same at every scan.
        const auto again = scanFiles(all, {}, 1);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0].seriesUid, series[0].seriesUid);
        EXPECT_EQ(again[1].seriesUid, series[1].seriesUid);
    }
}

TEST(ScanFiles, OneSopUidOnDifferentImagesKeepsThemAllAndTheSameImageTwiceIsOne)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    auto files = ctFiles(root / "ct", 10);
    for (const auto& f : files)
        setElement(f, DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1125.77");
    // One of them also lies a second time under another name: the same image.
    fs::copy_file(files[3], root / "copia.dcm");
    files.push_back(root / "copia.dcm");
    ScanReport report;
    const auto series = scanFiles(files, {}, 4, nullptr, &report);
    ASSERT_EQ(series.size(), 1u);
    ASSERT_EQ(series[0].images.size(), 10u);
    std::set<std::string> keys;
    for (const ImageEntry& image : series[0].images) {
        EXPECT_FALSE(image.contentKey.empty());
        keys.insert(image.contentKey);
    }
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(report.sharedSopImages, 10u);
    EXPECT_EQ(report.repeatedImages, 1u);
}

TEST(ScanFiles, TheSameSeriesLooseAndUnderItsDicomdirIsShownOnce)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const auto loose = ctFiles(root / "soltos", 12);
    const gen::WriteResult set = [&] {
        CNumericLocale c;
        return gen::writeFileSet(loose, root / "cd");
    }();
    ASSERT_EQ(set.error, "");
    ScanReport report;
    const auto series = scanFolder(root, {}, 0, nullptr, &report);
    ASSERT_EQ(series.size(), 1u); // not "(1/2)" and "(2/2)" with the same slices
    EXPECT_EQ(series[0].images.size(), 12u);
    EXPECT_EQ(series[0].description.find("(1/2)"), std::string::npos);
    EXPECT_EQ(report.repeatedImages, 12u);
    EXPECT_EQ(report.sharedSopImages, 0u);
}

TEST(ScanFiles, AnEntryThatCannotBeReadCostsOnlyItself)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    ctFiles(root / "ct", 60);
    // Link loops among the slices and in a folder of their own.
    fs::create_directories(root / "ct" / "laços");
    for (int k = 0; k < 3; ++k) {
        const fs::path dir = k == 0 ? root / "ct" / "laços" : root / "ct";
        const std::string a = "laco" + std::to_string(k) + "a";
        const std::string b = "laco" + std::to_string(k) + "b";
        fs::create_symlink(dir / b, dir / a);
        fs::create_symlink(dir / a, dir / b);
    }
    for (int threads : {1, 0}) {
        ScanReport report;
        const auto series = scanFolder(root, {}, threads, nullptr, &report);
        ASSERT_EQ(series.size(), 1u);
        EXPECT_EQ(series[0].images.size(), 60u);
        EXPECT_EQ(report.unreadableEntries, 6u);
    }
}

TEST(ScanFiles, AMediumsFallbackWalkNeverFollowsALinkOutOfIt)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const auto outside = ctFiles(root / "fora", 5);
    const gen::WriteResult set = [&] {
        CNumericLocale c;
        return gen::writeFileSet(outside, root / "cd");
    }();
    ASSERT_EQ(set.error, "");
    // Every image of the medium is a link to a file outside it.
    ASSERT_GE(set.files.size(), outside.size()); // the copies, then the DICOMDIR
    for (std::size_t i = 0; i < outside.size(); ++i) {
        fs::remove(set.files[i]);
        fs::create_symlink(outside[i], set.files[i]);
    }
    ScanReport report;
    EXPECT_TRUE(scanFolder(root / "cd", {}, 0, nullptr, &report).empty());
    EXPECT_EQ(report.linksLeaving, 5u);

    // A plain folder (no DICOMDIR) is not a medium: its links are followed.
    fs::remove(root / "cd" / "DICOMDIR");
    const auto plain = scanFolder(root / "cd", {}, 0);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].images.size(), 5u);
}

TEST(ScanFiles, MissingPathsAndFilesThatAreNotImagesAreToldApart)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    fs::create_directories(root / "textos");
    for (const char* name : {"a.dcm", "b.txt", "c"})
        std::ofstream(root / "textos" / name) << "não é DICOM";
    ScanReport folderReport;
    EXPECT_TRUE(scanFolder(root / "textos", {}, 0, nullptr, &folderReport).empty());
    EXPECT_EQ(folderReport.files, 3u);
    EXPECT_EQ(folderReport.notImages, 3u);
    EXPECT_EQ(folderReport.missing, 0u);

    ScanReport missingFolder;
    EXPECT_TRUE(scanFolder(root / "nada", {}, 0, nullptr, &missingFolder).empty());
    EXPECT_EQ(missingFolder.missing, 1u);
    EXPECT_EQ(missingFolder.firstMissing, (root / "nada").string());

    ScanReport filesReport;
    EXPECT_TRUE(
        scanFiles({root / "sumiu.dcm", root / "textos" / "a.dcm"}, {}, 0, nullptr, &filesReport).empty());
    EXPECT_EQ(filesReport.missing, 1u);
    EXPECT_EQ(filesReport.firstMissing, (root / "sumiu.dcm").string());
    EXPECT_EQ(filesReport.notImages, 1u);
}
