// Check messages: fixed Portuguese templates passed through the host's
// translation hook, with numbered placeholders filled one by one.
#pragma once

#include <string>
#include <string_view>

namespace qd::report::verificador {

std::string translateText(const char* texto);
// The lowest-numbered placeholder (%1 … %9) replaced everywhere by the value.
std::string fillPlaceholder(std::string_view modelo, std::string_view valor);

} // namespace qd::report::verificador
