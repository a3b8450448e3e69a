// Report version file names ("yyyyMMdd-HHmmss-zzz_kind.html"), their kinds,
// the retention of old versions and the sharp-shrink test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qd::report {

enum VersionKind : std::int32_t {
    Medico = 0,
    Auto = 1,
    Sovra = 2,
    Lote = 3,
    Restaurar = 4,
    Novo = 5,
    Anterior = 6,
};

struct VersionKindInfo
{
    VersionKind kind;
    const char* suffix;
    const char* label;
};

struct VersionStamp
{
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
};

struct VersionFile
{
    std::string name;
    std::int64_t time = 0; // seconds since the epoch
    std::int32_t words = -1;
};

struct RetentionPolicy
{
    std::int32_t keepNewest = 50;
    std::int64_t keepDays = 90;
    std::int32_t maxTotal = 1000;
};

const std::vector<VersionKindInfo>& versionKinds();
VersionKind versionKindFromSuffix(const std::string& suffix);
const char* versionKindLabel(std::int32_t kind);
std::string versionFileName(const VersionStamp& stamp, std::int32_t kind);
bool parseVersionName(const std::string& name, VersionStamp& stamp, VersionKind& kind);
std::vector<std::string> selectVersionsToPrune(const std::vector<VersionFile>& versions, std::int64_t now,
                                               const RetentionPolicy& policy);
bool isLargeShrink(std::int32_t oldWords, std::int32_t newWords);

} // namespace qd::report
