// Byte-wise trimming that does not depend on the process locale.
#include "ai/context/trim_space.h"

namespace qd::app {
namespace {

// The C locale's white-space set; spelled out so that a locale set by the
// interface (or a signed char from UTF-8) can never change the answer.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string trimSpace(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isCSpace(text[begin]))
        ++begin;
    while (end > begin && isCSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace qd::app
