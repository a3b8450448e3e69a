// Matching form, ranking and text format of report templates.
#include "report/templates/template_text.h"

#include <algorithm>
#include <set>

namespace qd::app::modelo {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The next code point at i (UTF-8, or the byte read as Latin-1), advancing i.
char32_t nextCodePoint(const std::string& s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c >= 0xC0 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF8 ? 3 : 0;
    if (extra > 0 && i + static_cast<std::size_t>(extra) < s.size()) {
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k)
            ok = isContinuation(static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]));
        if (ok) {
            char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k <= extra; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
            i += static_cast<std::size_t>(extra) + 1;
            return cp;
        }
    }
    ++i;
    return c;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The folded letter of a Latin-1 code point U+00C0..U+00DF (0 for a separator).
char foldLatin1Capital(char32_t cp)
{
    static const char table[] = "aaaaaaeceeeeiiiionooooo" // C0..D6
                                "\0"                      // D7
                                "ouuuuy";                 // D8..DD
    if (cp >= 0xC0 && cp <= 0xDD)
        return table[cp - 0xC0];
    return 0;
}

bool isTrimByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimBytes(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && isTrimByte(s[a]))
        ++a;
    while (b > a && isTrimByte(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::string upperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

std::string normalizeText(const std::string& text)
{
    std::string out;
    bool separated = true;
    const auto write = [&](const std::string& piece) {
        out += piece;
        separated = false;
    };
    const auto separator = [&] {
        if (!separated)
            out += ' ';
        separated = true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = nextCodePoint(text, i);
        if ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) {
            write(std::string(1, static_cast<char>(cp)));
        } else if (cp >= 'A' && cp <= 'Z') {
            write(std::string(1, static_cast<char>(cp - 'A' + 'a')));
        } else if (cp == 0xAA) {
            write("a");
        } else if (cp == 0xBA) {
            write("o");
        } else if (cp == 0xFF) {
            write("y");
        } else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7) {
            const char folded = foldLatin1Capital(cp >= 0xE0 ? cp - 0x20 : cp);
            if (folded)
                write(std::string(1, folded));
            else
                separator();
        } else if (cp < 0x100 || (cp >= 0x2000 && cp <= 0x206F)) {
            separator();
        } else {
            std::string piece;
            appendUtf8(piece, cp);
            write(piece);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string normalizeModality(const std::string& modality)
{
    const std::string m = upperAscii(trimBytes(modality));
    if (m == "MRI" || m == "MR" || m == "RM")
        return "RM";
    if (m == "CT" || m == "TC")
        return "TC";
    if (m == "US" || m == "USG")
        return "US";
    if (m == "CR" || m == "DX" || m == "RF" || m == "RX" || m == "XR" || m == "DR")
        return "RX";
    if (m == "MG" || m == "MAMO")
        return "MG";
    if (m == "PT" || m == "PET")
        return "PET";
    if (m == "NM" || m == "MN")
        return "MN";
    return m;
}

std::vector<std::string> parseKeywords(const std::string& field)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::string piece;
    const auto flush = [&] {
        const std::string t = trimBytes(piece);
        piece.clear();
        if (t.empty())
            return;
        std::string key = normalizeText(t);
        if (t[0] == '-')
            key = "-" + key;
        if (key.empty() || key == "-" || !seen.insert(key).second)
            return;
        out.push_back(t);
    };
    for (char c : field) {
        if (c == '\n' || c == ',' || c == ';')
            flush();
        else
            piece += c;
    }
    flush();
    return out;
}

std::vector<std::string> splitWords(const std::string& normalized)
{
    std::vector<std::string> out;
    std::string w;
    for (char c : normalized) {
        if (c == ' ') {
            if (!w.empty())
                out.push_back(std::move(w));
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty())
        out.push_back(std::move(w));
    return out;
}

bool containsPhrase(const std::vector<std::string>& words, const std::vector<std::string>& pattern)
{
    if (pattern.empty() || pattern.size() > words.size())
        return false;
    for (std::size_t i = 0; i + pattern.size() <= words.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; all && j < pattern.size(); ++j) {
            const std::string& p = pattern[j];
            const std::string& w = words[i + j];
            all = w == p || (p.size() >= 4 && w.size() > p.size() && w.compare(0, p.size(), p) == 0);
        }
        if (all)
            return true;
    }
    return false;
}

const std::vector<std::string>& nameStopWords()
{
    static const std::vector<std::string> words = {"de",
                                                   "do",
                                                   "da",
                                                   "dos",
                                                   "das",
                                                   "e",
                                                   "em",
                                                   "com",
                                                   "sem",
                                                   "o",
                                                   "a",
                                                   "os",
                                                   "as",
                                                   "no",
                                                   "na",
                                                   "nos",
                                                   "nas",
                                                   "por",
                                                   "para",
                                                   "normal",
                                                   "normais",
                                                   "padrao",
                                                   "modelo",
                                                   "laudo",
                                                   "exame",
                                                   "basico",
                                                   "simples",
                                                   "completo",
                                                   "tc",
                                                   "rm",
                                                   "us",
                                                   "rx",
                                                   "mg",
                                                   "pet",
                                                   "tomografia",
                                                   "computadorizada",
                                                   "ressonancia",
                                                   "magnetica",
                                                   "ultrassom",
                                                   "ultrassonografia",
                                                   "ultrassonografico",
                                                   "radiografia",
                                                   "raio",
                                                   "x",
                                                   "mamografia",
                                                   "angiotomografia",
                                                   "angio",
                                                   "contraste"};
    return words;
}

std::int32_t scoreTemplate(const Template& t, const std::string& descricao, const std::string& modalidade)
{
    const std::string d = normalizeText(descricao);
    if (d.empty())
        return 0;
    for (const std::string& exam : t.exames) {
        const std::string e = normalizeText(exam);
        if (!e.empty() && e == d)
            return 1000;
    }
    const std::string tm = normalizeModality(t.modalidade);
    const std::string em = normalizeModality(modalidade);
    if (!tm.empty() && !em.empty() && tm != em)
        return 0;
    const std::vector<std::string> words = splitWords(d);
    std::int32_t sum = 0;
    bool positive = false;
    for (const std::string& raw : t.palavras) {
        const std::string item = trimBytes(raw);
        if (item.empty())
            continue;
        if (item[0] == '-') {
            if (containsPhrase(words, splitWords(normalizeText(item.substr(1)))))
                return 0;
            continue;
        }
        const std::vector<std::string> p = splitWords(normalizeText(item));
        if (p.empty())
            continue;
        positive = true;
        if (containsPhrase(words, p))
            sum += 10 * static_cast<std::int32_t>(p.size());
    }
    if (!positive) {
        const std::vector<std::string>& stop = nameStopWords();
        std::vector<std::string> names;
        for (const std::string& w : splitWords(normalizeText(t.nome)))
            if (std::find(stop.begin(), stop.end(), w) == stop.end())
                names.push_back(w);
        if (names.empty())
            return 0;
        for (const std::string& w : names)
            if (!containsPhrase(words, {w}))
                return 0;
        sum = 5 * static_cast<std::int32_t>(names.size());
    }
    if (sum == 0)
        return 0;
    return !tm.empty() && tm == em ? sum + 2 : sum;
}

bool choiceBefore(const Choice& a, const Choice& b)
{
    if (a.pontos != b.pontos)
        return a.pontos > b.pontos;
    return normalizeText(a.nome) < normalizeText(b.nome);
}

std::vector<Choice> matchTemplates(const std::vector<Template>& templates, const std::string& descricao,
                                   const std::string& modalidade)
{
    std::vector<Choice> out;
    out.reserve(templates.size());
    for (const Template& t : templates)
        out.push_back({t.id, t.nome, t.texto, scoreTemplate(t, descricao, modalidade)});
    std::stable_sort(out.begin(), out.end(), choiceBefore);
    return out;
}

const Choice* bestChoice(const std::vector<Choice>& choices)
{
    const Choice* best = nullptr;
    for (const Choice& c : choices)
        if (c.pontos > 0 && (!best || c.pontos > best->pontos))
            best = &c;
    return best;
}

std::string tidyTemplateText(const std::string& input)
{
    std::string text = input;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::string copy;
    copy.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            copy += ' ';
        } else if (c == '\r') {
            continue;
        } else if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            copy += ' ';
            ++i;
        } else {
            copy += c;
        }
    }
    std::vector<std::string> items;
    for (const std::string& raw : splitLines(copy)) {
        const std::string t = trimBytes(raw);
        std::string line;
        for (char c : t)
            if (!(c == ' ' && !line.empty() && line.back() == ' '))
                line += c;
        std::string item;
        if (line.size() >= 2 && line.compare(0, 2, "# ") == 0) {
            item = "# " + trimBytes(line.substr(2));
        } else if (line == "#") {
            item.clear();
        } else {
            std::size_t chars = 0;
            for (char c : line)
                chars += !isContinuation(static_cast<unsigned char>(c));
            const char last = line.empty() ? 0 : line.back();
            const std::size_t words = splitWords(normalizeText(line)).size();
            bool lower = false;
            int capitals = 0;
            std::size_t i = 0;
            while (i < line.size()) {
                const char32_t cp = nextCodePoint(line, i);
                if ((cp >= 'a' && cp <= 'z') || (cp >= 0xDF && cp <= 0xFF && cp != 0xF7))
                    lower = true;
                else if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))
                    ++capitals;
            }
            const bool title =
                !line.empty() && chars <= 70 && last != ',' && last != '.' && last != ';' &&
                ((last == ':' && words >= 1 && words <= 6) || (!lower && capitals >= 3 && words <= 10));
            item = title ? "# " + line : line;
        }
        if (item.empty() || item == "# ")
            continue;
        items.push_back(std::move(item));
    }
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += "\n\n";
        out += item;
    }
    return out;
}

std::vector<Section> parseSections(const std::string& text)
{
    std::vector<Section> out;
    std::string block;
    const auto close = [&] {
        const std::string b = trimBytes(block);
        block.clear();
        if (b.empty())
            return;
        if (b.size() >= 2 && b.compare(0, 2, "# ") == 0 && b.find('\n') == std::string::npos) {
            std::string t = trimBytes(b.substr(2));
            while (!t.empty() && t.back() == ':')
                t = trimBytes(t.substr(0, t.size() - 1));
            if (!t.empty())
                out.push_back({true, t});
            return;
        }
        out.push_back({false, b});
    };
    std::string noCr;
    for (char c : text)
        if (c != '\r')
            noCr += c;
    for (const std::string& line : splitLines(noCr)) {
        if (trimBytes(line).empty()) {
            close();
            continue;
        }
        if (!block.empty())
            block += '\n';
        block += line;
    }
    close();
    return out;
}

std::string joinSections(const std::vector<Section>& sections)
{
    std::string out;
    for (const Section& s : sections) {
        const std::string t = trimBytes(s.texto);
        if (t.empty())
            continue;
        if (!out.empty())
            out += "\n\n";
        out += s.titulo ? "# " + t : t;
    }
    return out;
}

std::string promptBlock(const Choice& choice, const std::string& request)
{
    const std::string text = trimBytes(choice.texto);
    if (text.empty())
        return {};
    std::string name = choice.nome;
    for (char& c : name)
        if (c == '\n' || c == '\r' || c == '"' || c == '<' || c == '>')
            c = ' ';
    name = trimBytes(name);
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' &&
            (text.compare(i, 14, "</modelo_laudo") == 0 || text.compare(i, 13, "<modelo_laudo") == 0))
            escaped += "\xE2\x80\xB9";
        else
            escaped += text[i];
    }
    std::string out = "<modelo_laudo nome=\"" + name + "\">\n" + escaped + "\n</modelo_laudo>";
    const std::string r = trimBytes(request);
    if (!r.empty())
        out += "\n" + r;
    return out;
}

std::vector<std::string> splitSentences(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        current += c;
        if (c != '.' && c != '!' && c != '?' && c != ';')
            continue;
        if (i + 1 == text.size()) {
            out.push_back(std::move(current));
            current.clear();
        } else if (text[i + 1] == ' ') {
            while (i + 1 < text.size() && text[i + 1] == ' ')
                current += text[++i];
            out.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<TextRun> markChangedSentences(const std::string& templateText, const std::string& reportText)
{
    std::set<std::string> known;
    for (const Section& s : parseSections(templateText)) {
        if (s.titulo)
            continue;
        for (const std::string& line : splitLines(s.texto))
            for (const std::string& sentence : splitSentences(line)) {
                const std::string n = normalizeText(sentence);
                if (!n.empty())
                    known.insert(n);
            }
    }
    std::vector<TextRun> runs;
    for (const std::string& sentence : splitSentences(reportText)) {
        const std::string n = normalizeText(sentence);
        const bool changed = !n.empty() && known.count(n) == 0;
        if (!runs.empty() && runs.back().alterado == changed)
            runs.back().texto += sentence;
        else
            runs.push_back({sentence, changed});
    }
    return runs;
}

} // namespace qd::app::modelo
