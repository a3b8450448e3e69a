// CPU topology from /sys: the performance-core count used to size thread pools.
#include "platform/system_info.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <set>
#include <utility>

namespace qd::platform {
namespace {

QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// Parses a kernel CPU list such as "0-7,16,18-19".
QList<int> parseCpuList(const QString& text)
{
    QList<int> cpus;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okA = false, okB = true;
        const int a = ends.value(0).toInt(&okA);
        int b = a;
        if (ends.size() == 2)
            b = ends.value(1).toInt(&okB);
        if (!okA || !okB || ends.size() > 2 || b < a || b - a > 65536)
            continue;
        for (int c = a; c <= b; ++c)
            cpus.append(c);
    }
    return cpus;
}

} // namespace

int performanceCoreCount(const QString& sysRoot)
{
    const QString cpuDir = sysRoot + QStringLiteral("/devices/system/cpu");
    QList<int> cpus;
    // Hybrid CPUs list their performance cores apart; efficiency cores would
    // only slow the slowest thread of a filter down.
    const QString hybrid = readFirstLine(sysRoot + QStringLiteral("/devices/cpu_core/cpus"));
    if (!hybrid.isEmpty())
        cpus = parseCpuList(hybrid);
    if (cpus.isEmpty()) {
        const QString online = readFirstLine(cpuDir + QStringLiteral("/online"));
        if (!online.isEmpty()) {
            cpus = parseCpuList(online);
        } else {
            static const QRegularExpression re(QStringLiteral("^cpu(\\d+)$"));
            const QStringList names = QDir(cpuDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString& n : names) {
                const auto m = re.match(n);
                if (m.hasMatch())
                    cpus.append(m.captured(1).toInt());
            }
        }
    }
    std::set<std::pair<QString, QString>> cores;
    for (int cpu : cpus) {
        const QString topo = cpuDir + QStringLiteral("/cpu%1/topology/").arg(cpu);
        const QString package = readFirstLine(topo + QStringLiteral("physical_package_id"));
        const QString core = readFirstLine(topo + QStringLiteral("core_id"));
        if (core.isEmpty())
            continue;
        cores.emplace(package, core);
    }
    return static_cast<int>(cores.size());
}

} // namespace qd::platform
