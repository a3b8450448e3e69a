// Trimming of leading and trailing white space in byte strings, as the
// C locale's isspace sees it (UTF-8 bytes always count as text).
#pragma once

#include <string>

namespace qd::app {

// A copy of text without its leading and trailing space, tab, line feed,
// vertical tab, form feed and carriage return. All-space text gives "".
std::string trimSpace(const std::string& text);

} // namespace qd::app
