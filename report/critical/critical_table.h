// Which critical-findings table is in use: the shipped one, or the user's
// "achados-criticos.tsv" in the data folder, whose problems are reported.
#pragma once

#include "report/critical/critical_config.h"

#include <string>

namespace qd::report::critico {

inline constexpr const char* kTabelaEmbutida = ":/criticos/achados-criticos.tsv";
inline constexpr const char* kNomeTabelaLocal = "achados-criticos.tsv";

struct TabelaCarregada
{
    Config config;
    std::string arquivo; // the file the configuration came from
    bool local = false;  // the user's table is in use
    std::string aviso;   // Portuguese text for the user; empty when all is well
};

// The shipped table (never fails for the table that ships with the program).
Config shippedConfig();

// The user's table in dataFolder when it exists, else the shipped one. A
// user table that cannot be read, or that leaves no finding row or no
// compiled terms because of its errors, is set aside for the shipped table;
// both that and a user table with some bad lines come with `aviso`.
TabelaCarregada loadCriticalTable(const std::string& dataFolder);

} // namespace qd::report::critico
