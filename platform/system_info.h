// System facts the workstation sizes itself by (CPU cores), read from the
// Linux kernel's /sys tree.
#pragma once

#include <QString>

namespace qd::platform {

// Physical cores that do full-speed work: on a hybrid CPU only the
// performance cores (listed in <sysRoot>/devices/cpu_core/cpus), elsewhere
// every core, counted as unique (package, core) pairs of the CPU topology.
// 0 when the topology cannot be read. sysRoot is "/sys" outside tests.
int performanceCoreCount(const QString& sysRoot = QStringLiteral("/sys"));

} // namespace qd::platform
