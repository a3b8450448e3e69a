// Word tokens and the longest-common-subsequence difference of two texts.
#include "report/text/word_diff.h"

#include <algorithm>

namespace qd::report {

namespace {

const std::string kQuebra = "\n";

void lineBreak(std::vector<std::string>& tokens)
{
    if (!tokens.empty() && tokens.back() != kQuebra) {
        tokens.push_back(kQuebra);
    }
}

} // namespace

std::vector<std::string> splitWords(const std::string& t)
{
    std::vector<std::string> tokens;
    std::string palavra;
    auto flush = [&] {
        if (!palavra.empty()) {
            tokens.push_back(std::move(palavra));
            palavra.clear();
        }
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == 9 || c == 11 || c == 12 || c == 13 || c == 32) {
            flush();
        } else if (c == 10) {
            flush();
            lineBreak(tokens);
        } else if (c == 0xE2 && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(t[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(t[i + 2]) == 0xA9)) {
            flush();
            lineBreak(tokens);
            i += 2;
        } else if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xA0) {
            flush();
            i += 1;
        } else {
            palavra += t[i];
        }
    }
    flush();
    while (!tokens.empty() && tokens.back() == kQuebra) {
        tokens.pop_back();
    }
    return tokens;
}

std::int32_t countWords(const std::string& text)
{
    std::int32_t n = 0;
    for (const std::string& w : splitWords(text)) {
        n += w != kQuebra;
    }
    return n;
}

std::string wordPreview(const std::string& text, std::int32_t count)
{
    std::string r;
    std::int32_t tomadas = 0;
    for (const std::string& w : splitWords(text)) {
        if (w == kQuebra) {
            continue;
        }
        if (tomadas >= count) {
            r += "…";
            break;
        }
        if (!r.empty()) {
            r += ' ';
        }
        r += w;
        ++tomadas;
    }
    return r;
}

void appendToSegment(std::vector<DiffSegment>& segs, DiffKind kind, const std::string& token)
{
    if (segs.empty() || segs.back().kind != kind) {
        segs.push_back(DiffSegment{kind, {}});
    }
    std::string& t = segs.back().text;
    if (token != kQuebra && !t.empty() && t.back() != '\n') {
        t += ' ';
    }
    t += token;
}

std::string segmentSeparator(const std::string& previous, const std::string& next)
{
    if (!previous.empty() && previous.back() != '\n' && !next.empty() && next.front() != '\n') {
        return " ";
    }
    return {};
}

std::vector<DiffSegment> diffWords(const std::string& older, const std::string& newer)
{
    const std::vector<std::string> a = splitWords(older);
    const std::vector<std::string> b = splitWords(newer);
    std::size_t c = 0;
    while (c < a.size() && c < b.size() && a[c] == b[c]) {
        ++c;
    }
    std::size_t s = 0;
    while (c + s < a.size() && c + s < b.size() && a[a.size() - 1 - s] == b[b.size() - 1 - s]) {
        ++s;
    }
    const std::size_t n = a.size() - c - s;
    const std::size_t m = b.size() - c - s;

    struct Op
    {
        DiffKind kind;
        const std::string* token;
    };
    std::vector<Op> ops;
    ops.reserve(a.size() + b.size());
    for (std::size_t k = 0; k < c; ++k) {
        ops.push_back({Same, &a[k]});
    }
    if (n > 0 && m > 0 && n * m <= 6000000) {
        const std::size_t w = m + 1;
        std::vector<std::uint32_t> l((n + 1) * w, 0);
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                l[i * w + j] = a[c + i] == b[c + j] ? l[(i + 1) * w + j + 1] + 1
                                                    : std::max(l[(i + 1) * w + j], l[i * w + j + 1]);
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[c + i] == b[c + j]) {
                ops.push_back({Same, &a[c + i]});
                ++i;
                ++j;
            } else if (i == n || (j < m && l[(i + 1) * w + j] < l[i * w + j + 1])) {
                ops.push_back({Inserted, &b[c + j]});
                ++j;
            } else {
                ops.push_back({Removed, &a[c + i]});
                ++i;
            }
        }
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            ops.push_back({Removed, &a[c + k]});
        }
        for (std::size_t k = 0; k < m; ++k) {
            ops.push_back({Inserted, &b[c + k]});
        }
    }
    for (std::size_t k = a.size() - s; k < a.size(); ++k) {
        ops.push_back({Same, &a[k]});
    }

    std::vector<DiffSegment> segs;
    for (std::size_t k = 0; k < ops.size();) {
        if (ops[k].kind == Same) {
            appendToSegment(segs, Same, *ops[k].token);
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < ops.size() && ops[e].kind != Same) {
            ++e;
        }
        for (DiffKind kind : {Removed, Inserted}) {
            for (std::size_t q = k; q < e; ++q) {
                if (ops[q].kind == kind) {
                    appendToSegment(segs, kind, *ops[q].token);
                }
            }
        }
        k = e;
    }
    return segs;
}

} // namespace qd::report
