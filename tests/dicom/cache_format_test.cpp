// Volume cache format: the hash and its names, the key text, and which
// ".qdv" files a reader accepts.
#include "dicom/cache/hash64.h"
#include "dicom/cache/volume_disk_cache.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

using qd::dicom::hash64;
using qd::dicom::hex16;
using qd::dicom::VolumeDiskCache;

TEST(CacheHash, KnownValuesAndNames)
{
    struct Case
    {
        const char* bytes;
        std::uint64_t seed;
        std::uint64_t expected;
    };
    for (const Case& c : {Case{"", 0, 0xD8A310150DF90781ull}, Case{"abc", 0, 0x682357356540E819ull},
                          Case{"abc", 1, 0xF4AEAA9DD48C352Bull}, Case{"abc", 2, 0xE319D0035F9AC13Bull}})
        EXPECT_EQ(hash64(c.bytes, std::strlen(c.bytes), c.seed), c.expected) << c.bytes << " " << c.seed;

    EXPECT_EQ(VolumeDiskCache::fileName("abc"), "f4aeaa9dd48c352be319d0035f9ac13b.qdv");
    EXPECT_EQ(VolumeDiskCache::studyFolderName("abc"), "546fa2254df713cc");
    EXPECT_EQ(VolumeDiskCache::studyFolderName(""), "sem-estudo");
    EXPECT_EQ(hex16(0x1), "0000000000000001");

    VolumeDiskCache cache("/raiz", "build");
    EXPECT_EQ(cache.filePath("abc", "abc").string(),
              "/raiz/volumes/546fa2254df713cc/f4aeaa9dd48c352be319d0035f9ac13b.qdv");
}

// Long inputs go through the four lanes; a second, independent
// implementation of the same steps checks every length class.
TEST(CacheHash, LanesMatchAnIndependentImplementation)
{
    const char* script = R"(
import sys
M=(1<<64)-1
P1,P2,P3=0x9E3779B185EBCA87,0xC2B2AE3D27D4EB4F,0x165667B19E3779F9
rotl=lambda x,r:((x<<r)|(x>>(64-r)))&M
def h64(b,seed):
    n=len(b);i=0
    if n>=32:
        acc=[(seed+P1+P2)&M,(seed+P2)&M,seed,(seed-P1)&M]
        while n-i>=32:
            for j in range(4):
                x=int.from_bytes(b[i:i+8],'little');i+=8
                acc[j]=rotl((acc[j]+x*P2)&M,31)*P1&M
        h=(rotl(acc[0],1)+rotl(acc[1],7)+rotl(acc[2],12)+rotl(acc[3],18))&M
        for a in acc: h=((h^(rotl(a*P2&M,31)*P1&M))*P1+P3)&M
        h=(h+n)&M
    else: h=(seed+P3+n)&M
    while n-i>=8:
        k=rotl(int.from_bytes(b[i:i+8],'little')*P2&M,31)*P1&M;i+=8
        h^=k;h=(rotl(h,27)*P1+P2)&M
    while i<n:
        h^=b[i]*P3&M;h=rotl(h,11)*P1&M;i+=1
    h^=h>>33;h=h*P2&M;h^=h>>29;h=h*P3&M;h^=h>>32
    return h
data=bytes((i*131+7)&255 for i in range(300))
for n in (31,32,33,39,40,64,95,100,300):
    print('%016x'%h64(data[:n],n*977))
)";
    const auto r = qd::test::runProcess("python3", {"-c", script});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    std::vector<unsigned char> data(300);
    for (int i = 0; i < 300; ++i)
        data[i] = static_cast<unsigned char>((i * 131 + 7) & 255);
    const int lengths[] = {31, 32, 33, 39, 40, 64, 95, 100, 300};
    ASSERT_EQ(lines.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const int n = lengths[i];
        EXPECT_EQ(hex16(hash64(data.data(), std::size_t(n), std::uint64_t(n) * 977)), lines[i].toStdString())
            << n;
    }
}

class CacheFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    void write(const std::string& file, const std::string& bytes) const
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    QTemporaryDir dir;
};

TEST_F(CacheFiles, KeyFollowsTheFilesAndTheBuild)
{
    write(path("a.dcm"), "0123456789");
    write(path("b.dcm"), "xyz");
    qd::dicom::SeriesInfo series;
    series.seriesUid = "1.2.3";
    series.images.resize(2);
    series.images[0].path = path("a.dcm");
    series.images[1].path = path("b.dcm");
    series.images[1].frames = 0;

    const std::string key = VolumeDiskCache::makeKey(series, "1.0|abc|17|99");
    struct stat st = {};
    ASSERT_EQ(::stat(path("a.dcm").c_str(), &st), 0);
    const std::string mtime =
        std::to_string(std::int64_t(st.st_mtim.tv_sec) * 1000000000 + std::int64_t(st.st_mtim.tv_nsec));
    const std::string firstLine = path("a.dcm") + "\t10\t" + mtime + "\t1\n";
    EXPECT_EQ(key.rfind("qdvol\n1.0|abc|17|99\n1.2.3\n2\n" + firstLine, 0), 0u) << key;
    EXPECT_NE(key.find("\t3\t"), std::string::npos);
    EXPECT_EQ(key.back(), '\n');
    EXPECT_EQ(key.substr(key.size() - 3), "\t0\n");

    EXPECT_NE(VolumeDiskCache::makeKey(series, "1.0|abc|18|99"), key);
    // A new modification time is a new key (hence a new file name).
    struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 5, 123}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("a.dcm").c_str(), times, 0), 0);
    EXPECT_NE(VolumeDiskCache::makeKey(series, "1.0|abc|17|99"), key);

    // Not cacheable: a file gone, no images, no series UID.
    QFile::remove(dir.filePath("b.dcm"));
    EXPECT_EQ(VolumeDiskCache::makeKey(series, "f"), "");
    series.images.clear();
    EXPECT_EQ(VolumeDiskCache::makeKey(series, "f"), "");
    series.images.resize(1);
    series.images[0].path = path("a.dcm");
    series.seriesUid.clear();
    EXPECT_EQ(VolumeDiskCache::makeKey(series, "f"), "");
}

// A well-formed file and every way it can be wrong. Wrong reserved or flag
// bytes are caught by the header hash even when that hash was computed over
// the wrong bytes themselves.
TEST_F(CacheFiles, ReaderAcceptsOnlyExactFiles)
{
    const std::string key = "qdvol\nfp\n1.2\n1\n/x\t1\t2\t1\n";
    VolumeDiskCache::Layout layout;
    layout.scalarType = 4;
    layout.bytesPerVoxel = 2;
    layout.width = 3;
    layout.height = 2;
    layout.depth = 2;
    layout.hasOverlay = true;
    std::string voxels(2 * 6 * 2, '\0'), overlay(2 * 6, '\0');
    for (std::size_t i = 0; i < voxels.size(); ++i)
        voxels[i] = char(i * 3);
    overlay[4] = char(255);
    std::vector<std::uint64_t> hashes;
    for (std::uint64_t k = 0; k < 2; ++k)
        hashes.push_back(
            VolumeDiskCache::sliceHash(k, voxels.data() + k * 12, nullptr, overlay.data() + k * 6, layout));
    EXPECT_EQ(hashes[0], hash64(overlay.data(), 6, hash64(voxels.data(), 12, 1)));

    const std::string header = VolumeDiskCache::encodeHeader(key, layout, hashes);
    ASSERT_EQ(header.size(), VolumeDiskCache::headerLength(key.size(), 2));
    EXPECT_EQ(header.substr(0, 8), std::string("QDVOLC1\0", 8));
    EXPECT_EQ(std::uint8_t(header[24 + key.size() + 21]), 1); // hasOverlay
    const std::string good = header + voxels + overlay;
    ASSERT_EQ(good.size(), header.size() + VolumeDiskCache::payloadBytes(layout));

    write(path("ok.qdv"), good);
    const auto ok = VolumeDiskCache::checkFile(path("ok.qdv"), key);
    EXPECT_TRUE(ok.present);
    ASSERT_TRUE(ok.valid);
    EXPECT_EQ(ok.sliceHashes, hashes);
    EXPECT_EQ(ok.headerLength, header.size());
    EXPECT_EQ(ok.layout.width, 3);
    EXPECT_TRUE(ok.layout.hasOverlay);
    EXPECT_FALSE(ok.layout.hasColour);

    // A header whose hash a foreign writer computed over its own bytes.
    auto resealed = [&](std::size_t offset, char value) {
        std::string h = header;
        h[offset] = value;
        const std::uint64_t v = hash64(h.data(), h.size() - 8, 0x165667B19E3779F9ull);
        for (int i = 0; i < 8; ++i)
            h[h.size() - 8 + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
        return h + voxels + overlay;
    };
    std::string flipped = good;
    flipped[24 + key.size() + 8] ^= 1; // width
    std::string widthResealed = resealed(24 + key.size() + 8, 4);
    std::string longKey = good;
    longKey[16 + 3] = 0x04; // L = 64 MiB + key size
    struct Case
    {
        const char* note;
        std::string bytes;
        std::string expectedKey;
    };
    for (const Case& c :
         {Case{"reserved word", resealed(12, 1), key},
          Case{"flag byte 2", resealed(24 + key.size() + 20, 2), key},
          Case{"padding", resealed(24 + key.size() + 22, 1), key}, Case{"one byte longer", good + "!", key},
          Case{"one byte shorter", good.substr(0, good.size() - 1), key}, Case{"header only", header, key},
          Case{"another key", good, key.substr(0, key.size() - 2) + "2\n"},
          Case{"field changed", flipped, key}, Case{"size rule after reseal", widthResealed, key},
          Case{"key length beyond the limit", longKey, key},
          Case{"bad magic", "QDVOLC2" + good.substr(7), key},
          Case{"truncated header", good.substr(0, 30), key}}) {
        write(path("bad.qdv"), c.bytes);
        const auto check = VolumeDiskCache::checkFile(path("bad.qdv"), c.expectedKey);
        EXPECT_TRUE(check.present) << c.note;
        EXPECT_FALSE(check.valid) << c.note;
    }

    EXPECT_FALSE(VolumeDiskCache::checkFile(path("none.qdv"), key).present);
    EXPECT_FALSE(VolumeDiskCache::checkFile(dir.path().toStdString(), key).present);
}

TEST_F(CacheFiles, KeyBeyondTheLimitIsNeverAccepted)
{
    const std::string key(VolumeDiskCache::kMaxKeyLength + 1, 'k');
    VolumeDiskCache::Layout layout;
    layout.scalarType = 5;
    layout.bytesPerVoxel = 2;
    layout.width = layout.height = layout.depth = 1;
    const std::string voxel = "\x01\x02";
    const std::vector<std::uint64_t> hashes{
        VolumeDiskCache::sliceHash(0, voxel.data(), nullptr, nullptr, layout)};
    write(path("big.qdv"), VolumeDiskCache::encodeHeader(key, layout, hashes) + voxel);
    const auto check = VolumeDiskCache::checkFile(path("big.qdv"), key);
    EXPECT_TRUE(check.present);
    EXPECT_FALSE(check.valid);
}

} // namespace
