// Performance-core count from a CPU topology laid out like /sys.
#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// cpu n with its (package, core) pair.
void addCpu(const QString& root, int n, int package, int core)
{
    const QString topo = root + QStringLiteral("/devices/system/cpu/cpu%1/topology/").arg(n);
    writeFile(topo + QStringLiteral("physical_package_id"), QByteArray::number(package) + "\n");
    writeFile(topo + QStringLiteral("core_id"), QByteArray::number(core) + "\n");
}

TEST(SystemInfo, CountsPhysicalCoresNotHyperThreads)
{
    QTemporaryDir dir;
    // Two packages, two cores each, two threads per core; core ids repeat
    // across packages.
    int n = 0;
    for (int pkg = 0; pkg < 2; ++pkg)
        for (int core = 0; core < 2; ++core)
            for (int t = 0; t < 2; ++t)
                addCpu(dir.path(), n++, pkg, core);
    writeFile(dir.path() + QStringLiteral("/devices/system/cpu/online"), "0-7\n");
    EXPECT_EQ(qd::platform::performanceCoreCount(dir.path()), 4);
}

TEST(SystemInfo, HybridCpuCountsOnlyPerformanceCores)
{
    QTemporaryDir dir;
    // cpus 0-3: two P-cores with SMT; 4-7: four E-cores.
    addCpu(dir.path(), 0, 0, 0);
    addCpu(dir.path(), 1, 0, 0);
    addCpu(dir.path(), 2, 0, 4);
    addCpu(dir.path(), 3, 0, 4);
    for (int i = 4; i < 8; ++i)
        addCpu(dir.path(), i, 0, 8 + i);
    writeFile(dir.path() + QStringLiteral("/devices/system/cpu/online"), "0-7\n");
    writeFile(dir.path() + QStringLiteral("/devices/cpu_core/cpus"), "0-3\n");
    EXPECT_EQ(qd::platform::performanceCoreCount(dir.path()), 2);
}

TEST(SystemInfo, UnreadableTopologyGivesZero)
{
    QTemporaryDir dir;
    EXPECT_EQ(qd::platform::performanceCoreCount(dir.path()), 0);
    EXPECT_GE(qd::platform::performanceCoreCount(), 1); // this machine's own /sys
}

} // namespace
