// The image disk cache of decoded volumes: whether it exists, where it lives,
// how large it may grow and which build its files belong to, and the
// operations the preferences use (limit, space used, empty).
#pragma once

#include <QString>

#include <cstdint>

namespace qd::app::ImageCache {

// The user's cache location joined with "imagens".
QString folder();
// "cache/imagensGb", clamped to 0..500.
double limitGb();
// Installs the process-wide cache unless one is installed or it is switched
// off (QD_DESEMPENHO_ANTIGO=1, QD_CACHE_IMAGENS=0).
void install();
void setLimitGb(double gb);
void clear();
std::uint64_t usedBytes();
QString formatSize(std::uint64_t bytes);
// "build|version|executable mtime ms|executable size".
QString versionKey();
// The environment switches, as install reads them.
bool switchedOff(const QByteArray& oldPerformance, bool cacheSet, const QByteArray& cacheValue);

} // namespace qd::app::ImageCache
