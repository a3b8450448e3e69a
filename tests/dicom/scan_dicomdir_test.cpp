// DICOMDIR finding and reading: names in any case, case-mismatched media, and
// references that try to leave the medium or name something other than a file.
#include "dicom/scan/dicomdir.h"
#include "tests/support/test_env.h"

#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdicdir.h>
#include <dcmtk/dcmdata/dctk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace qd::dicom;

namespace {

void touch(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// A DICOMDIR whose IMAGE records carry the given ReferencedFileID texts.
void writeDicomDir(const fs::path& file, const std::vector<std::string>& references)
{
    DcmDicomDir dir(OFFilename(file.c_str()), "TEST");
    auto* patient = new DcmDirectoryRecord(ERT_Patient, nullptr, OFFilename());
    auto* study = new DcmDirectoryRecord(ERT_Study, nullptr, OFFilename());
    auto* series = new DcmDirectoryRecord(ERT_Series, nullptr, OFFilename());
    dir.getRootRecord().insertSub(patient);
    patient->insertSub(study);
    study->insertSub(series);
    for (const std::string& ref : references) {
        auto* image = new DcmDirectoryRecord(ERT_Image, nullptr, OFFilename());
        image->putAndInsertString(DCM_ReferencedFileID, ref.c_str());
        series->insertSub(image);
    }
    ASSERT_TRUE(dir.write(EXS_LittleEndianExplicit, EET_UndefinedLength, EGL_withoutGL).good());
}

std::vector<std::string> referencedIds(const QString& dicomDir)
{
    const auto r = qd::test::runProcess("dcmdump", {"+P", "0004,1500", dicomDir});
    std::vector<std::string> ids;
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
        const int open = line.indexOf('[');
        const int close = line.indexOf(']');
        if (open >= 0 && close > open)
            ids.push_back(line.mid(open + 1, close - open - 1).toStdString());
    }
    return ids;
}

fs::path asPath(const std::string& id)
{
    fs::path p;
    std::string part;
    for (char c : id + "\\") {
        if (c == '\\') {
            p /= part;
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    return p;
}

} // namespace

TEST(ScanDicomDir, FindsOnlyARegularFileNamedDicomdirInAnyCase)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    const fs::path pydicom(qd::test::pydicomTestFiles().toStdString() + "/dicomdirtests");
    EXPECT_EQ(findDicomDir(pydicom), pydicom / "DICOMDIR");

    touch(root / "mixed" / "DicomDir");
    EXPECT_EQ(findDicomDir(root / "mixed"), root / "mixed" / "DicomDir");
    fs::create_directories(root / "folder" / "DICOMDIR");
    touch(root / "folder" / "DICOMDIR.bak");
    touch(root / "folder" / "sub" / "DICOMDIR");
    EXPECT_FALSE(findDicomDir(root / "folder").has_value());
    fs::create_directories(root / "dangling");
    fs::create_symlink(root / "nowhere", root / "dangling" / "DICOMDIR");
    EXPECT_FALSE(findDicomDir(root / "dangling").has_value());
    fs::create_directories(root / "link");
    fs::create_symlink(root / "mixed" / "DicomDir", root / "link" / "dicomdir");
    EXPECT_EQ(findDicomDir(root / "link"), root / "link" / "dicomdir");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_directories(root / "fifodir");
    ASSERT_EQ(mkfifo((root / "fifodir" / "DICOMDIR").c_str(), 0600), 0);
    EXPECT_FALSE(findDicomDir(root / "fifodir").has_value());
    EXPECT_FALSE(findDicomDir(root / "missing").has_value());
    EXPECT_FALSE(findDicomDir(root / "mixed" / "DicomDir").has_value());
}

TEST(ScanDicomDir, ReadsEveryReferenceOfARealDicomdir)
{
    const QString dicomDir = qd::test::pydicomTestFiles() + "/dicomdirtests/DICOMDIR";
    const fs::path base = fs::path(dicomDir.toStdString()).parent_path();
    std::set<fs::path> expected;
    for (const std::string& id : referencedIds(dicomDir))
        if (fs::is_regular_file(base / asPath(id)))
            expected.insert(base / asPath(id));
    ASSERT_GT(expected.size(), 20u);
    const auto files = readDicomDirFiles(dicomDir.toStdString());
    EXPECT_EQ(std::set<fs::path>(files.begin(), files.end()), expected);
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    EXPECT_EQ(files.size(), expected.size()); // no duplicates
}

TEST(ScanDicomDir, CaseMismatchedMediumResolvesToItsOwnNames)
{
    QTemporaryDir tmp;
    const fs::path root = fs::path(tmp.path().toStdString()) / "disc";
    const fs::path source(qd::test::pydicomTestFiles().toStdString() + "/dicomdirtests");
    // Copy the medium with every name lower-cased, as an ISO 9660 mount shows it.
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), source).string();
        if (rel != "DICOMDIR")
            std::transform(rel.begin(), rel.end(), rel.begin(), ::tolower);
        if (it->is_directory())
            fs::create_directories(root / rel);
        else
            fs::copy_file(it->path(), root / rel);
    }
    const auto original = readDicomDirFiles(source / "DICOMDIR");
    const auto lowered = readDicomDirFiles(root / "DICOMDIR");
    ASSERT_EQ(lowered.size(), original.size());
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        std::string rel = fs::relative(original[i], source).string();
        std::transform(rel.begin(), rel.end(), rel.begin(), ::tolower);
        EXPECT_EQ(lowered[i], root / rel);
    }
}

TEST(ScanDicomDir, ReferencesStayInsideTheMediumAndNameRegularFiles)
{
    QTemporaryDir tmp;
    const fs::path top(tmp.path().toStdString());
    const fs::path medium = top / "medium";
    touch(medium / "IMAGES" / "IM0001");
    touch(medium / "IMAGES" / "IM0002");
    touch(top / "outside" / "secret.dcm");
    fs::create_directory_symlink(top / "outside", medium / "LINK");
    fs::create_symlink(top / "outside" / "secret.dcm", medium / "IMAGES" / "ESCAPE");
    fs::create_symlink(medium / "IMAGES" / "IM0002", medium / "IMAGES" / "ALIAS");
    ASSERT_EQ(mkfifo((medium / "PIPE").c_str(), 0600), 0);
    writeDicomDir(medium / "DICOMDIR",
                  {"IMAGES\\IM0001 ", "images\\im0002", "IMAGES\\IM0001", "..\\outside\\secret.dcm",
                   "IMAGES\\..\\..\\outside\\secret.dcm", (top / "outside" / "secret.dcm").string(),
                   "LINK\\secret.dcm", "IMAGES\\ESCAPE", "IMAGES\\ALIAS", "PIPE", "IMAGES", "NOPE\\IM0001",
                   "\\\\IMAGES\\\\IM0002\\"});
    const auto before = fs::last_write_time(medium / "DICOMDIR");
    const auto files = readDicomDirFiles(medium / "DICOMDIR");
    EXPECT_EQ(files, (std::vector<fs::path>{medium / "IMAGES" / "ALIAS", medium / "IMAGES" / "IM0001",
                                            medium / "IMAGES" / "IM0002"}));
    // Reading never writes the medium.
    EXPECT_EQ(fs::last_write_time(medium / "DICOMDIR"), before);
}

TEST(ScanDicomDir, DamagedEmptyOrMissingDicomdirGivesNothing)
{
    QTemporaryDir tmp;
    const fs::path root(tmp.path().toStdString());
    {
        std::ofstream(root / "DICOMDIR") << "not a dicomdir at all";
    }
    EXPECT_TRUE(readDicomDirFiles(root / "DICOMDIR").empty());
    EXPECT_TRUE(readDicomDirFiles(root / "missing").empty());
    EXPECT_FALSE(fs::exists(root / "missing")); // the toolkit must not create one
    const fs::path src(qd::test::pydicomTestFiles().toStdString() + "/dicomdirtests");
    // Variant and cut-short files: whatever they yield, nothing escapes.
    for (const char* variant : {"DICOMDIR-nopatient", "DICOMDIR-nooffset", "DICOMDIR-empty.dcm"})
        EXPECT_NO_THROW((void)readDicomDirFiles(src / variant));
    std::ifstream whole(src / "DICOMDIR", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    for (std::size_t cut : {std::size_t(200), bytes.size() / 2, bytes.size() - 7}) {
        std::ofstream(root / "DICOMDIR", std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        EXPECT_NO_THROW((void)readDicomDirFiles(root / "DICOMDIR"));
    }
}
