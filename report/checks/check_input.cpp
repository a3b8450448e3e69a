// Shared text utilities of the report checks.
#include "report/checks/check_input.h"

namespace qd::report::verificador {

namespace {

TranslationHook g_hook = nullptr;

char foldCharacter(const unsigned char* p, std::size_t len)
{
    if (len == 2 && p[0] == 0xC3) {
        const unsigned char s = p[1];
        const unsigned char t = s < 0xA0 ? s : static_cast<unsigned char>(s - 0x20);
        if (t >= 0x80 && t <= 0x85) {
            return 'a';
        }
        if (t == 0x87) {
            return 'c';
        }
        if (t >= 0x88 && t <= 0x8B) {
            return 'e';
        }
        if (t >= 0x8C && t <= 0x8F) {
            return 'i';
        }
        if (t == 0x91) {
            return 'n';
        }
        if (t >= 0x92 && t <= 0x96) {
            return 'o';
        }
        if (s == 0x97) {
            return 'x';
        }
        if (t >= 0x99 && t <= 0x9C) {
            return 'u';
        }
        if (t == 0x9D || s == 0xBF) {
            return 'y';
        }
        return 0x01;
    }
    if (len == 2 && p[0] == 0xC2) {
        switch (p[1]) {
        case 0xA0:
            return ' ';
        case 0xBA:
            return 'o';
        case 0xAA:
            return 'a';
        default:
            return 0x01;
        }
    }
    if (len == 3 && p[0] == 0xE2 && p[1] == 0x80) {
        switch (p[2]) {
        case 0x90:
        case 0x91:
        case 0x93:
        case 0x94:
            return '-';
        case 0x9C:
        case 0x9D:
            return '"';
        case 0xA8:
        case 0xA9:
            return '\n';
        default:
            return 0x01;
        }
    }
    return 0x01;
}

bool isCombiningMark(const unsigned char* p, std::size_t len)
{
    return len == 2 && (p[0] == 0xCC || (p[0] == 0xCD && p[1] <= 0xAF));
}

bool isWordByte(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

bool isClauseByte(char c)
{
    return std::string_view(".;:\n\r()[]?!,").find(c) != std::string_view::npos;
}

} // namespace

void setTranslationHook(TranslationHook hook)
{
    g_hook = hook;
}

TranslationHook translationHook()
{
    return g_hook;
}

TextoDobrado foldText(std::string_view t)
{
    TextoDobrado r;
    r.texto.reserve(t.size());
    r.posicoes.reserve(t.size() + 1);
    std::size_t i = 0;
    while (i < t.size()) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            r.texto += b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b);
            r.posicoes.push_back(i);
            ++i;
            continue;
        }
        std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b < 0xC0 ? 1 : 2;
        len = std::min(len, t.size() - i);
        // Continuation bytes only: a stray Latin-1 byte is one character.
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        const auto* p = reinterpret_cast<const unsigned char*>(t.data() + i);
        if (!isCombiningMark(p, len)) {
            r.texto += foldCharacter(p, len);
            r.posicoes.push_back(i);
        }
        i += len;
    }
    r.posicoes.push_back(t.size());
    return r;
}

std::vector<Palavra> splitWords(std::string_view t)
{
    std::vector<Palavra> r;
    bool marca = true;
    std::size_t k = 0;
    while (k < t.size()) {
        if (isWordByte(t[k])) {
            const std::size_t b = k;
            while (k < t.size() && isWordByte(t[k])) {
                ++k;
            }
            r.push_back(Palavra{b, k, std::string(t.substr(b, k - b)), marca});
            marca = false;
            continue;
        }
        if (isClauseByte(t[k])) {
            marca = true;
        }
        ++k;
    }
    return r;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> splitLines(std::string_view t, std::uint64_t from)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> r;
    std::size_t b = std::min<std::size_t>(from, t.size());
    for (;;) {
        const std::size_t e = t.find('\n', b);
        if (e == std::string_view::npos) {
            r.emplace_back(b, t.size());
            return r;
        }
        r.emplace_back(b, e);
        b = e + 1;
    }
}

} // namespace qd::report::verificador
