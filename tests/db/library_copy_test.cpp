// The image library: names from UIDs, the inside-the-library test and the
// copy of imported files on worker threads.
#include "db/library/image_library.h"
#include "tests/support/dicom_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using qd::db::copyIntoLibrary;
using qd::db::safeLibraryName;
using qd::dicom::ImageEntry;
using qd::dicom::SeriesInfo;

fs::path root(const QTemporaryDir& dir)
{
    return fs::path(dir.path().toStdString());
}

void writeText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

SeriesInfo plainSeries(const fs::path& src, const std::string& study, const std::string& uid, int n)
{
    SeriesInfo s;
    s.studyUid = study;
    s.seriesUid = uid;
    for (int k = 0; k < n; ++k) {
        ImageEntry e;
        e.path = (src / (uid + "-" + std::to_string(k))).native();
        e.sopInstanceUid = uid + "." + std::to_string(k + 1);
        writeText(e.path, "imagem " + e.path);
        s.images.push_back(e);
    }
    return s;
}

std::vector<fs::path> filesUnder(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            out.push_back(it->path());
    return out;
}

TEST(LibraryNames, OnlyWhatAUidMayHoldNamesAFolder)
{
    EXPECT_EQ(safeLibraryName("1.2.840.10008.5.1", "estudo"), "1.2.840.10008.5.1");
    EXPECT_EQ(safeLibraryName("", "estudo"), "estudo");
    // Nothing but a UID may name a path: no parent folder, no word that is a
    // folder of the library ("Recebidos", "precarga"), no separators.
    for (const char* bad :
         {"..", ".", "Recebidos", "precarga", "1.2.3/4 5", "../../x", "1..2", ".1", "1.", "a"}) {
        const std::string name = safeLibraryName(bad, "serie");
        EXPECT_EQ(name.rfind("serie-", 0), 0u) << bad;
        EXPECT_EQ(name.size(), 6u + 16u) << bad;
        EXPECT_EQ(name.find_first_not_of("serie-0123456789abcdef"), std::string::npos) << bad;
    }
    // Distinct values keep distinct names; the same value the same name.
    EXPECT_NE(safeLibraryName("1.2.3/4 5", "img"), safeLibraryName("1.2.3_4_5", "img"));
    EXPECT_EQ(safeLibraryName("Recebidos", "img"), safeLibraryName("Recebidos", "img"));
    EXPECT_NE(safeLibraryName(std::string(65, '1'), "x"), std::string(65, '1'));
}

TEST(LibraryPaths, PrefixAndInsideTests)
{
    EXPECT_TRUE(qd::db::pathStartsWith("/a/b/c", "/a/b"));
    EXPECT_TRUE(qd::db::pathStartsWith("/a/b/c", "/a/b/"));
    EXPECT_FALSE(qd::db::pathStartsWith("/a/b2/c", "/a/b"));
    EXPECT_FALSE(qd::db::pathStartsWith("/a", "/a/b"));

    QTemporaryDir dir;
    const fs::path lib = root(dir) / "Biblioteca";
    writeText(lib / "1" / "x.dcm", "x");
    writeText(root(dir) / "fora" / "y.dcm", "y");
    EXPECT_TRUE(qd::db::isInsideFolder(lib / "1" / "x.dcm", lib));
    EXPECT_TRUE(qd::db::isInsideFolder(lib / "novo" / "z.dcm", lib)); // not yet on disk
    EXPECT_FALSE(qd::db::isInsideFolder(lib / ".." / "fora" / "y.dcm", lib));
    EXPECT_FALSE(qd::db::isInsideFolder(root(dir) / "fora" / "y.dcm", lib));
    EXPECT_FALSE(qd::db::isInsideFolder("", lib));
    // A link from outside into the library: the lexical form lies outside.
    fs::create_directory_symlink(lib, root(dir) / "atalho");
    EXPECT_FALSE(qd::db::isInsideFolder(root(dir) / "atalho" / "1" / "x.dcm", lib));
    // A link inside the library that leads out: the canonical form lies outside.
    fs::create_directory_symlink(root(dir) / "fora", lib / "saida");
    EXPECT_FALSE(qd::db::isInsideFolder(lib / "saida" / "y.dcm", lib));
}

TEST(LibraryCopy, LayoutFallbacksAndFilesAlreadyInside)
{
    QTemporaryDir dir;
    const fs::path src = root(dir) / "origem";
    const fs::path lib = root(dir) / "Biblioteca";
    auto a = plainSeries(src, "1.2", "1.2.3", 6);
    a.images[4].sopInstanceUid.clear(); // fifth, no SOP UID
    auto b = plainSeries(src, "", "", 1);
    b.images[0].sopInstanceUid = "1.2.3/4 5";
    auto inside = plainSeries(lib / "Recebidos", "1.2", "1.2.4", 2);
    std::vector<SeriesInfo> all{a, b, inside};

    EXPECT_EQ(copyIntoLibrary(all, lib, {}, nullptr, 0), 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(fs::path(all[0].images[0].path), lib / "1.2" / "1.2.3" / "1.2.3.1.dcm");
    EXPECT_EQ(fs::path(all[0].images[4].path), lib / "1.2" / "1.2.3" / "img5.dcm");
    EXPECT_EQ(fs::path(all[1].images[0].path),
              lib / "estudo" / "serie" / (safeLibraryName("1.2.3/4 5", "img") + ".dcm"));
    EXPECT_EQ(all[2].images[0].path, inside.images[0].path); // indexed where it lies
    for (std::size_t k = 0; k < a.images.size(); ++k)
        EXPECT_EQ(qd::dbtest::fileBytes(all[0].images[k].path), qd::dbtest::fileBytes(a.images[k].path));
    EXPECT_TRUE(fs::exists(a.images[0].path)); // a copy, never a move
    EXPECT_EQ(filesUnder(lib).size(), 6u + 1u + 2u);
}

TEST(LibraryCopy, FailedCopiesAreCountedAndLeftOutNeverIndexedAtTheirSource)
{
    QTemporaryDir dir;
    const fs::path src = root(dir) / "origem";
    const fs::path lib = root(dir) / "Biblioteca";
    auto s = plainSeries(src, "1.2", "1.2.3", 4);
    fs::remove(s.images[1].path);                                  // vanished after the scan
    fs::create_directories(lib / "1.2" / "1.2.3" / "1.2.3.3.dcm"); // its name taken by a folder
    auto gone = plainSeries(src, "1.5", "1.5.1", 1);
    fs::remove(gone.images[0].path);
    std::vector<SeriesInfo> all{s, gone};

    EXPECT_EQ(copyIntoLibrary(all, lib, {}, nullptr, 2), 2);
    ASSERT_EQ(all.size(), 1u); // the series whose every copy failed is gone
    ASSERT_EQ(all[0].images.size(), 3u);
    for (const auto& im : all[0].images)
        EXPECT_TRUE(qd::db::isInsideFolder(im.path, lib)) << im.path;
    // The taken name stays as it was; the image is stored beside it.
    EXPECT_TRUE(fs::is_directory(lib / "1.2" / "1.2.3" / "1.2.3.3.dcm"));
    EXPECT_EQ(qd::dbtest::fileBytes(all[0].images[1].path), qd::dbtest::fileBytes(s.images[2].path));
    for (const auto& f : filesUnder(lib))
        EXPECT_EQ(f.filename().native().find(".qd-copia-"), std::string::npos) << f;
}

TEST(LibraryCopy, NeverWritesOverAnEarlierImageAndClearsPartialLeftovers)
{
    QTemporaryDir dir;
    const fs::path src = root(dir) / "origem";
    const fs::path lib = root(dir) / "Biblioteca";
    auto s = plainSeries(src, "1.2", "1.2.3", 2);
    const fs::path folder = lib / "1.2" / "1.2.3";
    writeText(folder / "1.2.3.1.dcm", "velho");
    writeText(folder / ".qd-copia-999-0.tmp", "metade"); // left by a killed import
    std::vector<SeriesInfo> all{s};
    int apart = -1;
    EXPECT_EQ(copyIntoLibrary(all, lib, {}, nullptr, 0, nullptr, &apart), 0);
    EXPECT_EQ(apart, 1);
    EXPECT_EQ(qd::dbtest::fileBytes(folder / "1.2.3.1.dcm"), QByteArray("velho"));
    const fs::path keyed = all[0].images[0].path;
    EXPECT_EQ(keyed.parent_path(), folder);
    EXPECT_EQ(keyed.filename().native().rfind("1.2.3.1-", 0), 0u) << keyed;
    EXPECT_EQ(qd::dbtest::fileBytes(keyed), qd::dbtest::fileBytes(s.images[0].path));
    EXPECT_FALSE(fs::exists(folder / ".qd-copia-999-0.tmp"));
    EXPECT_EQ(filesUnder(folder).size(), 3u);
}

TEST(LibraryCopy, ProgressEvery32FilesAndNothingForNoTasks)
{
    QTemporaryDir dir;
    const fs::path lib = root(dir) / "Biblioteca";
    std::vector<SeriesInfo> all{plainSeries(root(dir) / "origem", "1.2", "1.2.3", 100)};
    std::mutex m;
    std::vector<std::size_t> calls;
    EXPECT_EQ(copyIntoLibrary(
                  all, lib,
                  [&](std::size_t d, std::size_t t) {
                      std::lock_guard<std::mutex> hold(m);
                      EXPECT_EQ(t, 100u);
                      calls.push_back(d);
                  },
                  nullptr, 0),
              0);
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::size_t>{32, 64, 96, 100}));

    std::vector<SeriesInfo> none;
    const fs::path emptyLib = root(dir) / "vazia";
    EXPECT_EQ(copyIntoLibrary(none, emptyLib, {}, nullptr, 0), 0);
    EXPECT_FALSE(fs::exists(emptyLib));

    std::atomic<bool> cancel{true};
    std::vector<SeriesInfo> more{plainSeries(root(dir) / "outra", "1.3", "1.3.1", 5)};
    EXPECT_EQ(copyIntoLibrary(more, lib, {}, &cancel, 0), 0);
    EXPECT_FALSE(fs::exists(lib / "1.3" / "1.3.1" / "1.3.1.1.dcm"));
}

} // namespace
