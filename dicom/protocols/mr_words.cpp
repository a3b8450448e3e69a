// Contrast marks, phrase patterns and the ready region table.
#include "dicom/protocols/mr_words.h"

#include "dicom/protocols/series_names.h"

#include <cctype>

namespace qd::dicom::mrready {
namespace {

bool alnum(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool beginsWith(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

bool isFatWord(const std::string& w)
{
    return w == "FAT" || w == "FS" || w == "SAT" || w == "SPAIR" || w == "FSAT" || w == "SPIR" ||
           beginsWith(w, "FATSAT") || beginsWith(w, "SUPRES");
}

std::vector<Region> buildRegions()
{
    return {
        {"prostata", {"PROSTAT*"}, {}, {}, "próstata"},
        {"mama", {"MAMA", "MAMAS", "MAMARI*", "BREAST*"}, {}, {}, "mama"},
        {"cranio",
         {"CRANIO*", "CRANIAL", "ENCEFALO*", "CEREBRO", "BRAIN*", "HEAD"},
         {"ORBIT*", "FACE", "FACIAL", "SEIO*", "SINUS*", "ATM", "TEMPOROMANDIB*", "TMJ", "SELA", "SELLA",
          "HIPOFISE", "PITUITAR*", "OUVIDO*", "MASTOID*", "CONDUTO*", "PESCOCO", "NECK"},
         {},
         "crânio"},
        {"coluna-lombar",
         {"LOMBAR*", "LOMBOSSACR*", "LOMBOSACR*", "LOMBO SACR*", "LUMBAR*", "LUMBOSACRAL", "LSPINE",
          "L SPINE"},
         {},
         {},
         "coluna lombar"},
        {"coluna-toracica",
         {"COLUNA TORACICA", "COLUNA DORSAL", "COLUNA VERTEBRAL TORACICA", "COLUNA VERTEBRAL DORSAL",
          "COL TORACICA", "COL DORSAL", "RAQUE TORACICA", "THORACIC SPINE", "DORSAL SPINE", "TSPINE",
          "T SPINE"},
         {},
         {},
         "coluna torácica"},
        {"coluna-cervical",
         {"COLUNA CERVICAL", "COLUNA VERTEBRAL CERVICAL", "COL CERVICAL", "RAQUE CERVICAL", "CERVICAL SPINE",
          "CSPINE", "C SPINE"},
         {},
         {},
         "coluna cervical"},
        {"ombro",
         {"OMBRO*", "SHOULDER*", "ESCAPULOUMERAL", "GLENOUMERAL", "MANGUITO ROTADOR"},
         {},
         {},
         "ombro"},
        {"cotovelo", {"COTOVELO*", "ELBOW*"}, {}, {}, "cotovelo"},
        {"punho",
         {"PUNHO*", "WRIST*", "MAO", "MAOS", "HAND", "HANDS", "DEDO*", "FINGER*", "POLEGAR", "THUMB", "CARPO",
          "CARPAL", "ESCAFOIDE"},
         {"PE", "PES", "FOOT", "FEET", "HALUX", "HALLUX", "PODODACT*", "ARTELHO*", "TOE", "TOES"},
         {},
         "punho/mão"},
        {"quadril", {"QUADRIL", "QUADRIS", "HIP", "HIPS", "COXOFEMORA*", "COXO FEMORA*"}, {}, {}, "quadril"},
        {"joelho", {"JOELHO*", "KNEE*"}, {}, {}, "joelho"},
        {"tornozelo",
         {"TORNOZELO*", "ANKLE*", "PE", "PES", "FOOT", "FEET", "ANTEPE*", "RETROPE*", "MEDIOPE*", "CALCANE*",
          "HALUX", "HALLUX", "PODODACT*", "ARTELHO*"},
         {},
         {},
         "tornozelo/pé"},
        {"abdome", {"ABDOM*", "FIGADO", "LIVER", "HEPAT*", "PANCREA*"}, {}, {}, "abdome superior/fígado"},
        {"pelve",
         {"PELVE FEMININA", "FEMALE PELVIS", "UTERO", "UTERUS", "UTERIN*", "OVARIO*", "OVARY", "OVARIES",
          "ADNEX*", "ANEXO*", "ENDOMETRI*", "MIOMA*"},
         {"PROSTAT*", "ESCROT*", "TESTICUL*", "PENIS", "PENIANO", "SACROILIAC*", "SACRO*", "SACRUM",
          "SI JOINT*"},
         {"PELVE", "PELVIS", "PELVICA", "PELVIC"},
         "pelve feminina"},
        {"angio", {"ANGIO*", "CTA", "ANGIOTC", "AORTA", "AORTICA", "AORTIC", "TEP"}, {}, {}, "angio"},
        {"torax",
         {"TORAX", "THORAX", "CHEST", "TORACO*", "PULMAO", "PULMOES", "PULMONAR", "LUNG*", "TCAR", "HRCT",
          "MEDIASTIN*"},
         {"COLUNA", "COL", "SPINE", "RAQUE", "VERTEBR*", "TSPINE"},
         {},
         "tórax"},
        {"abdome-pelve",
         {"ABDOM*", "ABD", "PELVE", "PELVIS", "PELVICA", "PELVIC", "FIGADO", "LIVER", "HEPAT*", "PANCREA*",
          "RINS", "RENAL", "RENAIS", "KIDNEY*", "UROTOMO*", "UROGRAF*", "ENTEROTOMO*", "ENTEROGRAF*"},
         {"COLUNA", "SPINE", "LOMBAR*", "LUMBAR*", "SACROILIAC*", "QUADRIL", "QUADRIS", "HIP", "HIPS"},
         {},
         "abdome/pelve"},
    };
}

} // namespace

TextHook textHook = nullptr;

void setTextHook(TextHook hook)
{
    textHook = hook;
}

std::string hookText(const std::string& source)
{
    return textHook ? textHook(source) : source;
}

std::string wordAt(const std::string& text, std::size_t start, std::size_t& end)
{
    std::size_t i = start;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t first = i;
    while (i < text.size() && alnum(text[i]))
        ++i;
    end = i;
    return text.substr(first, i - first);
}

bool isContrastWord(const std::string& word)
{
    if (word.empty())
        return false;
    return word == "C" || word == "GD" || word == "MDC" || word == "GADO" || word == "KM" ||
           beginsWith(word, "CONTR") || beginsWith(word, "GAD");
}

bool wordMatches(const std::vector<std::string>& words, const std::string& pattern)
{
    if (!pattern.empty() && pattern.back() == '*') {
        const std::string prefix = pattern.substr(0, pattern.size() - 1);
        for (const std::string& w : words)
            if (w.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    for (const std::string& w : words)
        if (w == pattern)
            return true;
    return false;
}

std::string normalizeContrastMarks(const std::string& text)
{
    const std::string folded = foldForMatching(text);
    std::string out;
    out.reserve(folded.size() + 16);
    std::size_t i = 0;
    while (i < folded.size()) {
        const char c = folded[i];
        const bool afterWord = i > 0 && alnum(folded[i - 1]);
        if (afterWord || (c != 'C' && c != 'S' && c != 'W') || i + 1 >= folded.size() ||
            folded[i + 1] != '/') {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t afterSlash = i + 2;
        std::size_t e1 = afterSlash;
        const std::string w1 = wordAt(folded, afterSlash, e1);
        if (c == 'W' && w1 == "O") {
            std::size_t e2 = e1;
            const std::string w2 = wordAt(folded, e1, e2);
            out += isFatWord(w2) ? " SEM " : " SEMCONTR ";
            i = e1;
            continue;
        }
        bool contrast = w1.empty() || isContrastWord(w1);
        if (!contrast &&
            (w1 == "IV" || w1 == "EV" || beginsWith(w1, "INTRAVEN") || beginsWith(w1, "ENDOVEN"))) {
            std::size_t e2 = e1;
            contrast = isContrastWord(wordAt(folded, e1, e2));
        }
        if (c == 'S')
            out += contrast ? " SEMCONTR " : " SEM ";
        else
            out += contrast ? " COMCONTR " : " COM ";
        i = (contrast && w1 == "C") ? e1 : afterSlash;
    }
    return out;
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (const char c : text) {
        if (alnum(c)) {
            word.push_back(c);
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

bool phraseMatches(const std::vector<std::string>& words, const std::string& phrase)
{
    std::vector<std::string> patterns;
    std::string current;
    for (const char c : phrase) {
        if (c == ' ') {
            if (!current.empty())
                patterns.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        patterns.push_back(std::move(current));
    if (patterns.empty())
        return false;
    if (patterns.size() == 1)
        return wordMatches(words, patterns[0]);
    if (words.size() < patterns.size())
        return false;
    for (std::size_t i = 0; i + patterns.size() <= words.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; all && j < patterns.size(); ++j)
            all = wordMatches({words[i + j]}, patterns[j]);
        if (all)
            return true;
    }
    return false;
}

const std::vector<Region>& regions()
{
    static const std::vector<Region> table = buildRegions();
    return table;
}

const Region* findRegion(const std::string& key)
{
    std::string k;
    for (const char c : key) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const Region& r : regions())
        if (r.key == k)
            return &r;
    return nullptr;
}

bool regionMatches(const std::string& key, const std::string& studyText, const std::string& sex)
{
    const Region* region = findRegion(key);
    if (!region)
        return false;
    const std::vector<std::string> words = splitWords(normalizeContrastMarks(studyText));
    for (const std::string& p : region->excludedWords)
        if (phraseMatches(words, p))
            return false;
    for (const std::string& p : region->words)
        if (phraseMatches(words, p))
            return true;
    const bool female = !sex.empty() && std::toupper(static_cast<unsigned char>(sex[0])) == 'F';
    if (female)
        for (const std::string& p : region->femaleWords)
            if (phraseMatches(words, p))
                return true;
    return false;
}

} // namespace qd::dicom::mrready
