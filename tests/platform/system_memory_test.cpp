// Memory probes: the parsers on real kernel texts and on fixtures, the cgroup
// limit on a fake tree, and plausibility on this machine's /proc.
#include "platform/system_memory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace qd::platform;

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(SystemMemory, ParsesKernelTexts)
{
    const MemInfo info =
        parseMemInfo("MemTotal:       24576000 kB\nMemFree:  100 kB\nMemAvailable:    2000000 kB\n");
    EXPECT_EQ(info.totalBytes, 24576000ull * 1024);
    EXPECT_EQ(info.availableBytes, 2000000ull * 1024);
    EXPECT_TRUE(info.hasAvailable);
    EXPECT_EQ(parseMemInfo("").totalBytes, 0u);
    EXPECT_EQ(parseMemInfo("MemTotalX: 5 kB\n").totalBytes, 0u);

    EXPECT_DOUBLE_EQ(parsePressureSomeAvg10("some avg10=12.50 avg60=3.00 avg300=1.00 total=5\n"
                                            "full avg10=1.00 avg60=0.00 avg300=0.00 total=1\n"),
                     12.5);
    EXPECT_LT(parsePressureSomeAvg10("full avg10=50.00\n"), 0.0);
    EXPECT_LT(parsePressureSomeAvg10(""), 0.0);

    EXPECT_EQ(parseFootprint("Name:\tx\nVmRSS:\t 900 kB\nRssAnon:\t 100 kB\nRssFile:\t 700 kB\n"
                             "RssShmem:\t 20 kB\nVmSwap:\t 3 kB\n"),
              123ull * 1024);
    EXPECT_EQ(parseFootprint("Name:\tx\n"), 0u);
}

TEST(SystemMemory, PressureThresholds)
{
    MemInfo plenty{16ull << 30, 8ull << 30, true};
    MemInfo scarce{16ull << 30, 1ull << 30, true}; // 6 % available
    struct Case
    {
        double stall;
        MemInfo info;
        bool high;
    };
    for (const Case& c : {Case{-1.0, plenty, false}, Case{9.99, plenty, false}, Case{10.0, plenty, true},
                          Case{0.0, scarce, true}, Case{-1.0, MemInfo{}, false},
                          Case{-1.0, MemInfo{16ull << 30, 0, false}, false}})
        EXPECT_EQ(pressureIsHigh(c.stall, c.info), c.high) << c.stall;
}

TEST(SystemMemory, CgroupLimitLowersTheMachineMemory)
{
    QTemporaryDir dir;
    const QString proc = dir.filePath("proc");
    const QString cg = dir.filePath("cgroup");
    writeFile(proc + "/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 8000000 kB\n");
    writeFile(proc + "/self/cgroup", "0::/user.slice/app.scope\n");
    writeFile(cg + "/user.slice/app.scope/memory.max", "max\n");
    writeFile(cg + "/user.slice/memory.max", "4294967296\n");
    EXPECT_EQ(physicalMemoryBytes(proc.toStdString(), cg.toStdString()), 4ull << 30);
    // A limit above the machine's memory changes nothing.
    writeFile(cg + "/user.slice/memory.max", "68719476736\n");
    EXPECT_EQ(physicalMemoryBytes(proc.toStdString(), cg.toStdString()), 16ull << 30);
    // cgroup v1 only, or a path that climbs out of the tree: no limit.
    writeFile(proc + "/self/cgroup", "4:memory:/x\n");
    EXPECT_EQ(cgroupMemoryLimit(proc.toStdString(), cg.toStdString()), 0u);
    writeFile(proc + "/self/cgroup", "0::/../../etc\n");
    EXPECT_EQ(cgroupMemoryLimit(proc.toStdString(), cg.toStdString()), 0u);
    // Nothing readable: 0 and false.
    const std::string none = dir.filePath("nada").toStdString();
    EXPECT_EQ(physicalMemoryBytes(none, none), 0u);
    EXPECT_FALSE(memoryPressureHigh(none));
    EXPECT_EQ(processFootprintBytes(none), 0u);
}

TEST(SystemMemory, LiveValuesArePlausible)
{
    const std::uint64_t total = physicalMemoryBytes();
    EXPECT_GT(total, 256ull << 20);
    const std::uint64_t before = processFootprintBytes();
    EXPECT_GT(before, 0u);
    EXPECT_LT(before, total);
    // Touching 64 MiB makes the footprint grow by about that much.
    constexpr std::size_t size = 64u << 20;
    std::unique_ptr<char[]> block(new char[size]);
    std::memset(block.get(), 1, size);
    const std::uint64_t after = processFootprintBytes();
    EXPECT_GE(after, before + size / 2);
    EXPECT_EQ(block[size - 1], 1);
    (void)memoryPressureHigh(); // readable or not, it must not fail
}

} // namespace
