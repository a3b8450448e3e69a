// Usual structures: words, language, findings text, exam keys, catalogue and check.
#include "report/checks/usual_structures.h"

#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace qd::report::habituais {

namespace {

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string trimBlanks(const std::string& s)
{
    return std::string(qd::dicom::trimAscii(s, qd::dicom::kBlanksAndBreaks));
}

std::vector<std::string> wordsOnly(const std::string& text)
{
    std::vector<std::string> out;
    for (std::string& w : tokenize(text))
        if (!w.empty())
            out.push_back(std::move(w));
    return out;
}

bool startsWith(const std::string& s, const std::string& p)
{
    return s.compare(0, p.size(), p) == 0;
}

bool endsWith(const std::string& s, const std::string& p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

bool inList(const std::string& w, const std::vector<std::string>& list)
{
    return std::find(list.begin(), list.end(), w) != list.end();
}

bool beginsWithAny(const std::string& w, const std::vector<std::string>& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& p) { return startsWith(w, p); });
}

const std::array<std::array<const char*, 3>, 28>& catalogue()
{
    static const std::array<std::array<const char*, 3>, 28> lines = {{
        {"fígado; hepátic*; hepatomegalia", "liver; hepatic*; hepatomegaly",
         "hígado; hepátic*; hepatomegalia"},
        {"vesícula biliar; vesícula; colecist*; !vesícula seminal", "gallbladder; gall bladder; cholecyst*",
         "vesícula biliar; vesícula; colecist*; !vesícula seminal"},
        {"vias biliares; via biliar; árvore biliar; colédoc*; hepatocolédoc*; ducto biliar; ductos biliares",
         "bile ducts; bile duct; biliary tree; biliary duct; choledoch*; common duct",
         "vías biliares; vía biliar; árbol biliar; colédoc*; conducto biliar; conductos biliares"},
        {"pâncreas; pancreát*", "pancreas; pancreat*", "páncreas; pancreát*"},
        {"baço; esplen*", "spleen; splen*", "bazo; esplen*"},
        {"adrenais; adrenal; suprarrenal; suprarrenais; supra-renal; supra-renais",
         "adrenal glands; adrenal*",
         "glándulas suprarrenales; suprarrenal; suprarrenales; adrenal; adrenales"},
        {"rins; rim; renal; renais; nefr*; !supra-renal; !supra-renais", "kidneys; kidney; renal; nephr*",
         "riñones; riñón; renal; renales; nefr*"},
        {"bexiga; vesical; vesicais", "urinary bladder; bladder; vesical; !gall bladder",
         "vejiga; vesical; vesicales"},
        {"alças intestinais; alça intestinal; alças; alça; intestin*; delgado; cólon*; ceco; sigmoide; "
         "jejun*; "
         "íleo; apêndice",
         "bowel loops; bowel; intestin*; small bowel; colon; colonic; cecum; caecum; appendix; jejun*; "
         "ileum; ileal",
         "asas intestinales; asa intestinal; asas; intestin*; delgado; colon; colónic*; ciego; sigma; "
         "sigmoide; "
         "apéndice; íleon; yeyuno"},
        {"linfonodos; linfonod*; adenomegalia*; adenopatia*; linfadenopatia*; gânglio*",
         "lymph nodes; lymph node; lymphadenopath*; adenopath*; nodal",
         "ganglios linfáticos; ganglio*; adenopatía*; linfadenopatía*; adenomegalia*"},
        {"líquido livre; ascite; líquido peritoneal; líquido intraperitoneal",
         "free fluid; ascites; peritoneal fluid; intraperitoneal fluid",
         "líquido libre; ascitis; líquido peritoneal; líquido intraperitoneal"},
        {"pulmões; pulmão; pulmonar", "lungs; lung; pulmonary", "pulmones; pulmón; pulmonar"},
        {"bases pulmonares; base pulmonar; pulmões; pulmão; pulmonar",
         "lung bases; lung base; lungs; lung; pulmonary",
         "bases pulmonares; base pulmonar; pulmones; pulmón; pulmonar"},
        {"ossos; osso; óssea; ósseo; esquelét*; coluna; vértebra*; osteo*; costel*; arcos costais; esterno",
         "bones; bone; osseous; skelet*; spine; vertebra*; osteo*; ribs; rib; sternum",
         "huesos; hueso; ósea; óseo; esquelét*; columna; vértebra*; osteo*; costilla*; esternón"},
        {"vias aéreas; via aérea; traqueia; brônqu*", "airways; airway; trachea; bronch*",
         "vías aéreas; vía aérea; tráquea; bronqu*"},
        {"pleura; pleura*", "pleura; pleura*", "pleura; pleura*"},
        {"mediastino; mediastin*", "mediastinum; mediastin*", "mediastino; mediastín*"},
        {"coração; cardíac*; cardiomegalia; pericárd*", "heart; cardiac; cardiomegaly; pericardi*",
         "corazón; cardíac*; cardiomegalia; pericárd*"},
        {"parênquima encefálico; encefál*; parênquima cerebral; cerebral; cerebrais; cerebel*; substância "
         "branca; "
         "substância cinzenta",
         "brain parenchyma; brain; cerebral; cerebell*; white matter; gray matter; grey matter",
         "parénquima cerebral; parénquima encefálico; encefál*; cerebral; cerebrales; cerebel*; sustancia "
         "blanca; "
         "sustancia gris"},
        {"sistema ventricular; ventrícul*", "ventricular system; ventric*",
         "sistema ventricular; ventrícul*"},
        {"sulcos e cisternas; sulco*; cisterna*; espaço liquórico; espaços liquóricos; espaços "
         "subaracnóideos",
         "sulci and cisterns; sulc*; cistern*; subarachnoid space",
         "surcos y cisternas; surco*; cisterna*; espacio subaracnoideo"},
        {"linha média", "midline", "línea media"},
        {"calota craniana; calota; calvária; óssea; ósseo; osso; ossos",
         "calvarium; calvaria; skull; bone; bones; osseous",
         "calota craneal; calota; bóveda craneal; calvaria; hueso; huesos; ósea; óseo"},
        {"aorta; aort*", "aorta; aort*", "aorta; aort*"},
        {"útero; uterin*; endométr*; miométr*", "uterus; uterine; endometri*; myometri*",
         "útero; uterin*; endometri*; miometri*"},
        {"ovários; ovário; ovarian*", "ovaries; ovary; ovarian", "ovarios; ovario; ováric*"},
        {"próstata; prostát*", "prostate; prostatic", "próstata; prostát*"},
        {"vesículas seminais; vesícula seminal", "seminal vesicles; seminal vesicle",
         "vesículas seminales; vesícula seminal"},
    }};
    return lines;
}

struct KeyRow
{
    const char* key;
    std::vector<int> main;
    std::vector<int> extra;
};

const std::vector<KeyRow>& keyTable()
{
    static const std::vector<KeyRow> rows = {
        {"tc-torax", {11, 14, 15, 16, 17, 9, 13}, {23}},
        {"tc-abdome", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}, {23, 24, 25, 26, 27}},
        {"tc-abdome-superior", {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13}, {23}},
        {"tc-cranio", {18, 19, 20, 21, 22}, {}},
        {"rm-cranio", {18, 19, 20, 21}, {}},
        {"us-abdome", {0, 1, 2, 3, 4, 6, 7, 10}, {23, 24, 25, 26}},
        {"us-abdome-superior", {0, 1, 2, 3, 4, 6, 10}, {23}},
    };
    return rows;
}

} // namespace

std::vector<std::string> tokenize(const std::string& text)
{
    const std::string folded = verificador::foldText(text).texto;
    std::vector<std::string> out;
    std::string word;
    for (char c : folded) {
        if (isWordByte(c)) {
            word += c;
            continue;
        }
        if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
        if (std::string(".;:\n()?!").find(c) != std::string::npos && !out.empty() && !out.back().empty())
            out.emplace_back();
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

std::string joinedWords(const std::string& text)
{
    std::string out;
    for (const std::string& w : wordsOnly(text)) {
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

bool isHeadingLine(const std::string& line)
{
    if (line.empty() || line.size() > 60)
        return false;
    if (line[0] == '#' || line.back() == ':')
        return true;
    if (line.find('.') != std::string::npos)
        return false;
    if (line[0] >= 'a' && line[0] <= 'z')
        return false;
    bool noted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 'a' && c <= 'z')
            return false;
        if (c == 0xC3 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) > 0x9F)
            return false;
        if ((c >= 'A' && c <= 'Z') || c >= 0x80)
            noted = true;
    }
    return noted;
}

std::int32_t detectLanguage(const std::string& text)
{
    static const std::vector<std::string> pt = {
        "do",        "da",         "dos",    "das",    "nao",    "com",       "em",
        "ao",        "aos",        "um",     "uma",    "sem",    "sao",       "ha",
        "pelo",      "pela",       "e",      "os",     "na",     "nas",       "normais",
        "dimensoes", "alteracoes", "lesoes", "livre",  "livres", "habituais", "tamanho",
        "figado",    "baco",       "rins",   "bexiga", "alcas",  "pulmoes",   "encefalico"};
    static const std::vector<std::string> es = {
        "el",       "del",          "los",         "las",      "la",    "con",      "sin",     "y",
        "es",       "una",          "un",          "al",       "hay",   "su",       "sus",     "lo",
        "normales", "alteraciones", "dimensiones", "lesiones", "libre", "libres",   "tamano",  "higado",
        "bazo",     "rinones",      "rinon",       "vejiga",   "asas",  "pulmones", "presenta"};
    static const std::vector<std::string> en = {
        "the",      "of",    "and",     "with",        "without", "is",           "are",    "in",
        "to",       "there", "for",     "or",          "not",     "unremarkable", "within", "limits",
        "evidence", "seen",  "size",    "free",        "fluid",   "liver",        "spleen", "kidney",
        "kidneys",  "bowel", "bladder", "gallbladder", "lungs"};
    int counts[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || isHeadingLine(line))
            continue;
        for (const std::string& w : wordsOnly(line)) {
            counts[1] += inList(w, pt);
            counts[3] += inList(w, es);
            counts[2] += inList(w, en);
        }
        if (end == text.size())
            break;
    }
    std::vector<std::pair<int, int>> order = {{counts[1], 1}, {counts[2], 2}, {counts[3], 3}};
    std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first > b.first; });
    const int a = order[0].first, b = order[1].first;
    return a - b >= 3 && a >= 3 && a >= 3 * b ? order[0].second : 0;
}

std::string languageTag(std::int32_t language)
{
    switch (language) {
    case 1:
        return "pt";
    case 2:
        return "en";
    case 3:
        return "es";
    default:
        return {};
    }
}

bool isOtherSectionLabel(const std::string& label)
{
    static const std::vector<std::string> prefixes = {"indicac",
                                                      "informac",
                                                      "dados clinicos",
                                                      "historia",
                                                      "historic",
                                                      "quadro clinico",
                                                      "motivo",
                                                      "tecnica",
                                                      "metodo",
                                                      "protocolo",
                                                      "comparac",
                                                      "exame anterior",
                                                      "exames anteriores",
                                                      "pedido",
                                                      "solicitac",
                                                      "indication",
                                                      "clinical",
                                                      "history",
                                                      "technique",
                                                      "method",
                                                      "comparison",
                                                      "protocol",
                                                      "reason",
                                                      "indicacion",
                                                      "datos clinicos",
                                                      "antecedente",
                                                      "estudio previo",
                                                      "estudios previos",
                                                      "prior",
                                                      "previous"};
    return beginsWithAny(joinedWords(label), prefixes);
}

bool isComparisonLabel(const std::string& label)
{
    static const std::vector<std::string> prefixes = {"comparac",   "exame anterior", "exames anteriores",
                                                      "comparison", "estudio previo", "estudios previos",
                                                      "prior",      "previous"};
    return beginsWithAny(joinedWords(label), prefixes);
}

bool isPriorExamReference(const std::string& line)
{
    static const std::vector<std::string> exam = {"tc",
                                                  "ct",
                                                  "rm",
                                                  "mr",
                                                  "mri",
                                                  "us",
                                                  "usg",
                                                  "rx",
                                                  "tac",
                                                  "pet",
                                                  "tomografia",
                                                  "ressonancia",
                                                  "resonancia",
                                                  "ultrassom",
                                                  "ultrassonografia",
                                                  "ultrasonografia",
                                                  "ecografia",
                                                  "ultrasound",
                                                  "radiografia",
                                                  "mamografia",
                                                  "cintilografia",
                                                  "exame",
                                                  "exames",
                                                  "estudo",
                                                  "estudos",
                                                  "estudio",
                                                  "estudios",
                                                  "study",
                                                  "studies",
                                                  "exam",
                                                  "exams",
                                                  "examination",
                                                  "prior",
                                                  "previous",
                                                  "previo",
                                                  "previa",
                                                  "anterior",
                                                  "anteriores",
                                                  "datado",
                                                  "datada",
                                                  "dated",
                                                  "de",
                                                  "del",
                                                  "from"};
    const std::vector<std::string> words = wordsOnly(line);
    if (words.empty())
        return true;
    return (words[0][0] >= '0' && words[0][0] <= '9') || inList(words[0], exam);
}

std::string findingsText(const std::string& text, std::size_t start,
                         const std::vector<std::uint64_t>& headings)
{
    std::string out;
    bool skipping = false, inComparison = false;
    std::size_t ls = std::min(start, text.size());
    if (start >= text.size())
        return out;
    const auto writeLine = [&](const std::string& s) {
        out += s;
        out += '\n';
    };
    while (ls <= text.size()) {
        std::size_t le = text.find('\n', ls);
        const bool last = le == std::string::npos;
        if (last)
            le = text.size();
        const std::string line = trimBlanks(text.substr(ls, le - ls));
        const bool heading = headings.empty()
                                 ? isHeadingLine(line)
                                 : std::find(headings.begin(), headings.end(), ls) != headings.end();
        if (line.empty()) {
            if (headings.empty())
                skipping = inComparison = false;
        } else if (heading) {
            std::size_t h0 = 0;
            while (h0 < line.size() && (line[h0] == '#' || line[h0] == ' '))
                ++h0;
            const std::string headingText = line.substr(h0);
            const std::size_t colon = headingText.find(':');
            const std::string label = headingText.substr(0, colon);
            skipping = isOtherSectionLabel(label);
            if (skipping) {
                inComparison = isComparisonLabel(label);
                if (colon != std::string::npos && inComparison) {
                    const std::string rest = trimBlanks(headingText.substr(colon + 1));
                    if (!rest.empty() && !isPriorExamReference(rest))
                        writeLine(rest);
                }
            } else {
                writeLine(line);
                inComparison = false;
            }
        } else if (!skipping) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos && colon <= 40 && isOtherSectionLabel(line.substr(0, colon))) {
                if (isComparisonLabel(line.substr(0, colon))) {
                    const std::string rest = trimBlanks(line.substr(colon + 1));
                    if (!rest.empty() && !isPriorExamReference(rest))
                        writeLine(rest);
                }
            } else {
                writeLine(line);
            }
        } else if (inComparison && !isPriorExamReference(line)) {
            writeLine(line);
        }
        if (last)
            break;
        ls = le + 1;
    }
    return out;
}

std::string reportFindingsText(const verificador::Entrada& input)
{
    return findingsText(input.texto, static_cast<std::size_t>(input.inicioCorpo), input.inicioTitulos);
}

bool isAbdomenWord(const std::string& w)
{
    return inList(w, {"abd", "abdome", "abdomen", "abdomem", "abdominal", "abdominais"});
}

bool matchesWordList(const std::string& word, const std::vector<std::string>& whole,
                     const std::vector<std::string>& prefixes)
{
    return inList(word, whole) || beginsWithAny(word, prefixes);
}

std::vector<std::string> examKeys(const std::string& description, const std::string& modality)
{
    const std::vector<std::string> words = wordsOnly(description);
    const std::string modalityWords = joinedWords(modality);
    static const std::vector<std::string> excludedPrefixes = {
        "angio",  "doppler", "artro",  "colono", "entero",   "uro",      "perfus",  "biops",    "punc",
        "drenag", "guiad",   "obstet", "fetal",  "morfolog", "transvag", "endovag", "transret", "elastog",
        "embol",  "tep",     "veno",   "flebo",  "arterio",  "colangio", "cintil",  "petct",    "spect"};
    static const std::vector<std::string> excludedCodes = {"ctpa", "mrcp", "cta", "cte", "ctv", "ctc",
                                                           "mra",  "mrv",  "pet", "nm",  "pt"};
    for (const std::string& w : words)
        if (beginsWithAny(w, excludedPrefixes) || inList(w, excludedCodes))
            return {};
    std::string family;
    if (inList(modalityWords,
               {"pt", "nm", "mn", "cr", "dx", "rf", "rx", "xr", "dr", "mg", "xa", "pet", "mamo"}))
        return {};
    if (modalityWords == "tc" || modalityWords == "ct")
        family = "tc";
    else if (modalityWords == "rm" || modalityWords == "mr" || modalityWords == "mri")
        family = "rm";
    else if (modalityWords == "us" || modalityWords == "usg")
        family = "us";
    else {
        const auto any = [&](const std::vector<std::string>& list) {
            return std::any_of(words.begin(), words.end(),
                               [&](const std::string& w) { return inList(w, list); });
        };
        if (any({"tc", "ct", "tac", "tomografia", "tomografias"}))
            family = "tc";
        else if (any({"rm", "mr", "mri", "resonancia", "ressonancia"}))
            family = "rm";
        else if (any({"us", "usg", "ultrassom", "ultrassonografia", "ultrasonografia", "ecografia",
                      "ultrasound", "sonografia"}))
            family = "us";
        else
            return {};
    }

    static const std::vector<std::string> complete = {"completo", "completa", "complete", "total"};
    static const std::vector<std::string> upperWords = {"sup", "upper", "superior"};
    static const std::vector<std::string> lowerWords = {"inf", "lower", "inferior"};
    static const std::vector<std::string> joining = {"and", "e", "y"};
    static const std::vector<std::string> pelvisWords = {"pelve", "pelvis"};
    static const std::vector<std::string> limitedWhole = {
        "parede", "paredes", "pared", "wall", "hernia", "hernias", "aorta",   "partes",
        "ruq",    "luq",     "rlq",   "llq",  "fossa",  "flanco",  "flancos", "flank"};
    static const std::vector<std::string> limitedPrefixes = {"aortic",   "inguin",    "limitad", "limited",
                                                             "focad",    "focused",   "dirigid", "quadrant",
                                                             "cuadrant", "hipocondr", "epigastr"};
    bool abdomen = false, completeF = false, upper = false, lower = false, pelvis = false, stopped = false;
    const auto at = [&](std::size_t i) -> std::string { return i < words.size() ? words[i] : std::string(); };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (matchesWordList(w, limitedWhole, limitedPrefixes)) {
            stopped = true;
            break;
        }
        if (startsWith(w, "abdominopelv") || startsWith(w, "abdomenpelv") || startsWith(w, "abdomepelv")) {
            abdomen = pelvis = true;
            continue;
        }
        if (!isAbdomenWord(w))
            continue;
        const std::string prev = i > 0 ? words[i - 1] : std::string();
        const std::string next = at(i + 1);
        completeF = completeF || inList(prev, complete) || inList(next, complete);
        upper = upper || inList(prev, upperWords) || inList(next, upperWords);
        lower = lower || inList(prev, lowerWords) || inList(next, lowerWords);
        if (inList(at(i + 1), upperWords) && inList(at(i + 2), joining) && inList(at(i + 3), lowerWords))
            lower = true;
        if (i >= 3 && inList(words[i - 1], lowerWords) && inList(words[i - 2], joining) &&
            inList(words[i - 3], upperWords))
            upper = true;
        abdomen = true;
        if (w == "abdominal" || w == "abdominais")
            continue;
        const std::size_t j =
            inList(at(i + 1), {"sup", "superior", "upper", "completo", "completa", "complete", "total"})
                ? i + 2
                : i + 1;
        if (inList(prev, pelvisWords) || inList(at(j), pelvisWords) ||
            (inList(at(j), joining) && inList(at(j + 1), pelvisWords)) ||
            (i >= 2 && inList(prev, joining) && inList(words[i - 2], pelvisWords)))
            pelvis = true;
    }
    int kind = 0;
    if (!stopped && abdomen) {
        if (lower && !upper)
            kind = completeF ? 1 : 0;
        else if (completeF || (lower && upper))
            kind = 1;
        else if (upper)
            kind = pelvis ? 1 : 2;
        else {
            static const std::vector<std::string> organWhole = {
                "via",     "vias", "rim",  "rins",  "renal",  "renais", "bexiga", "vejiga",
                "bladder", "baco", "bazo", "liver", "spleen", "utero",  "figado"};
            static const std::vector<std::string> organPrefixes = {
                "transabdominal", "pelv",     "prostat", "vesic",    "rinon",       "kidney",     "nefr",
                "nephr",          "urin",     "uterin",  "ovari",    "ovarian",     "ginec",      "gynec",
                "escrot",         "scrot",    "testic",  "apendic",  "appendi",     "pilor",      "pylor",
                "invagin",        "intussus", "hepat",   "pancrea",  "esplen",      "splen",      "adrenal",
                "suprarrenal",    "biliar",   "biliary", "colecist", "gallbladder", "retroperit", "gestac",
                "gravid",         "pregnan",  "embaraz"};
            bool organ = false;
            for (const std::string& w : words) {
                if (isAbdomenWord(w) || (pelvis && (w == "pelve" || w == "pelvis")))
                    continue;
                organ = organ || matchesWordList(w, organWhole, organPrefixes);
            }
            kind = organ ? 0 : 1;
        }
    }
    const auto any = [&](const std::vector<std::string>& list) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return inList(w, list); });
    };
    const bool thorax =
        any({"lung", "lungs", "torax", "thorax", "chest", "pulmao", "pulmoes", "pulmon", "pulmones"});
    const bool neck = any({"neck", "cuello", "pescoco", "cervical"});
    const bool head = any({"cranio", "craneo", "cerebro", "encefalo", "brain", "skull"}) ||
                      (!neck && any({"head", "cabeca", "cabeza"}));
    std::vector<std::string> keys;
    if (family == "tc") {
        if (thorax)
            keys.push_back("tc-torax");
        if (kind == 2)
            keys.push_back("tc-abdome-superior");
        else if (kind == 1)
            keys.push_back("tc-abdome");
        if (head)
            keys.push_back("tc-cranio");
    } else if (family == "us") {
        if (kind == 2)
            keys.push_back("us-abdome-superior");
        else if (kind == 1)
            keys.push_back("us-abdome");
    } else if (family == "rm" && head) {
        keys.push_back("rm-cranio");
    }
    return keys;
}

Estrutura parseStructure(const std::string& line)
{
    Estrutura e;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(';', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string segment = trimBlanks(line.substr(start, end - start));
        start = end + 1;
        if (!segment.empty() && segment.size() <= 80) {
            if (segment[0] == '!') {
                const std::string phrase = trimBlanks(segment.substr(1));
                if (!phrase.empty())
                    e.exclusoes.push_back(phrase);
            } else if (!joinedWords(segment).empty() && e.termos.size() < 40) {
                e.termos.push_back(segment);
            }
        }
        if (end == line.size())
            break;
    }
    if (!e.termos.empty()) {
        e.nome = e.termos.front();
        while (!e.nome.empty() && (e.nome.back() == '*' || e.nome.back() == ' '))
            e.nome.pop_back();
    }
    return e;
}

std::vector<Estrutura> parseList(const std::string& text, std::int32_t language)
{
    std::vector<Estrutura> out;
    std::set<std::string> keys;
    std::size_t start = 0;
    while (start <= text.size() && out.size() < 80) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        Estrutura e = parseStructure(text.substr(start, end - start));
        start = end + 1;
        const std::string key = joinedWords(e.nome);
        if (!key.empty() && keys.insert(key).second) {
            if (language >= 1 && language <= 3) {
                for (int k = 0; k < 28; ++k) {
                    const Estrutura c = catalogStructure(k, language);
                    if (joinedWords(c.nome) != key)
                        continue;
                    for (const std::string& x : c.exclusoes)
                        if (!inList(x, e.exclusoes))
                            e.exclusoes.push_back(x);
                    break;
                }
            }
            out.push_back(std::move(e));
        }
        if (end == text.size())
            break;
    }
    return out;
}

std::string listText(const std::vector<Estrutura>& list)
{
    std::string out;
    for (const Estrutura& e : list) {
        if (e.nome.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += e.nome;
        bool skipped = false;
        const std::string name = joinedWords(e.nome);
        for (const std::string& t : e.termos) {
            if (!skipped && joinedWords(t) == name && (t.empty() || t.back() != '*')) {
                skipped = true;
                continue;
            }
            out += "; " + t;
        }
    }
    return out;
}

Estrutura catalogStructure(int index, std::int32_t language)
{
    if (index < 0 || index >= 28 || language < 1 || language > 3)
        return {};
    const int column = language == 1 ? 0 : language == 2 ? 1 : 2;
    return parseStructure(catalogue()[static_cast<std::size_t>(index)][static_cast<std::size_t>(column)]);
}

std::vector<int> structureIndices(const std::vector<std::string>& keys, bool withExtra)
{
    std::vector<int> out;
    const auto add = [&](int i) {
        if (std::find(out.begin(), out.end(), i) == out.end())
            out.push_back(i);
    };
    for (const std::string& key : keys)
        for (const KeyRow& row : keyTable()) {
            if (key != row.key)
                continue;
            for (int i : row.main)
                add(i);
            if (withExtra)
                for (int i : row.extra)
                    add(i);
        }
    return out;
}

std::vector<Estrutura> defaultList(const std::vector<std::string>& keys, std::int32_t language)
{
    std::vector<Estrutura> out;
    if (language < 1 || language > 3)
        return out;
    for (int i : structureIndices(keys, false))
        out.push_back(catalogStructure(i, language));
    return out;
}

std::string stem(const std::string& w, std::int32_t language)
{
    const std::size_t n = w.size();
    if (n <= 3)
        return w;
    if (language == 2) {
        if (n != 4 && endsWith(w, "ies"))
            return w.substr(0, n - 3) + "y";
        if (endsWith(w, "s") && !endsWith(w, "ss") && !endsWith(w, "us") && !endsWith(w, "is"))
            return w.substr(0, n - 1);
        return w;
    }
    if (endsWith(w, "oes") || endsWith(w, "aes"))
        return w.substr(0, n - 3) + "ao";
    if (endsWith(w, "ns"))
        return w.substr(0, n - 2) + "m";
    if (n != 4) {
        const auto vowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
        if (endsWith(w, "is") && std::string("aeou").find(w[n - 3]) != std::string::npos)
            return w.substr(0, n - 2) + "l";
        if (n >= 6 && endsWith(w, "es") && std::string("rlndz").find(w[n - 3]) != std::string::npos &&
            vowel(w[n - 4]))
            return w.substr(0, n - 2);
    }
    if (endsWith(w, "s") && !endsWith(w, "ss"))
        return w.substr(0, n - 1);
    return w;
}

Palavras analyzeText(const std::string& text, std::int32_t language)
{
    Palavras p;
    p.formas = tokenize(text);
    for (const std::string& f : p.formas)
        p.radicais.push_back(f.empty() ? std::string() : stem(f, language));
    return p;
}

Padrao termPattern(const std::string& term, std::int32_t language)
{
    Padrao p;
    std::string t = trimBlanks(term);
    if (!t.empty() && t.back() == '*') {
        p.prefixo = true;
        t.pop_back();
    }
    const std::vector<std::string> words = wordsOnly(t);
    if (words.empty()) {
        p.prefixo = false;
        return p;
    }
    if (p.prefixo && words.back().size() <= 3)
        p.prefixo = false;
    for (std::size_t i = 0; i < words.size(); ++i)
        p.radicais.push_back(p.prefixo && i + 1 == words.size() ? words[i] : stem(words[i], language));
    return p;
}

std::vector<std::size_t> findPattern(const Palavras& text, const Padrao& pattern)
{
    std::vector<std::size_t> out;
    const std::size_t k = pattern.radicais.size(), m = text.formas.size();
    if (k == 0 || m < k)
        return out;
    for (std::size_t s = 0; s + k <= m; ++s) {
        bool ok = true;
        for (std::size_t i = 0; ok && i < k; ++i) {
            const std::string& forma = text.formas[s + i];
            if (forma.empty()) {
                ok = false;
            } else if (i + 1 == k && pattern.prefixo) {
                ok = startsWith(forma, pattern.radicais[i]);
            } else {
                ok = text.radicais[s + i] == pattern.radicais[i];
            }
        }
        if (ok)
            out.push_back(s);
    }
    return out;
}

std::vector<bool> excludedPositions(const Palavras& text, const Estrutura& structure, std::int32_t language)
{
    std::vector<bool> flags(text.formas.size(), false);
    for (const std::string& x : structure.exclusoes) {
        const Padrao p = termPattern(x, language);
        for (std::size_t s : findPattern(text, p))
            for (std::size_t i = s; i < s + p.radicais.size(); ++i)
                flags[i] = true;
    }
    return flags;
}

bool isMentioned(const Palavras& text, const Estrutura& structure, std::int32_t language)
{
    const std::vector<bool> excluded = excludedPositions(text, structure, language);
    for (const std::string& term : structure.termos) {
        const Padrao p = termPattern(term, language);
        for (std::size_t s : findPattern(text, p)) {
            bool clear = true;
            for (std::size_t i = s; clear && i < s + p.radicais.size(); ++i)
                clear = !excluded[i];
            if (clear)
                return true;
        }
    }
    return false;
}

Resultado check(const std::string& findings, std::int32_t language, const std::vector<Estrutura>& list)
{
    Resultado r;
    const Palavras text = analyzeText(findings, language == 0 ? 1 : language);
    const auto words = std::count_if(text.formas.begin(), text.formas.end(),
                                     [](const std::string& f) { return !f.empty(); });
    if (words <= 2)
        return r;
    if (language == 0) {
        r.situacao = 1;
        return r;
    }
    if (list.empty()) {
        r.situacao = 2;
        return r;
    }
    for (const Estrutura& e : list)
        if (!e.nome.empty() && !isMentioned(text, e, language))
            r.naoCitadas.push_back(e.nome);
    r.situacao = r.naoCitadas.empty() ? 3 : 4;
    return r;
}

std::vector<Estrutura> listFromTemplate(const std::string& templateText, const std::vector<std::string>& keys,
                                        std::int32_t language)
{
    std::vector<Estrutura> out;
    if (language == 0)
        return out;
    const std::vector<int> candidates = structureIndices(keys, true);
    if (candidates.empty())
        return out;
    const Palavras text = analyzeText(findingsText(templateText, 0, {}), language);
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> mentions; // (k, c, s)
    std::vector<Estrutura> structures;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        structures.push_back(catalogStructure(candidates[c], language));
        const Estrutura& last = structures.back();
        const std::vector<bool> excluded = excludedPositions(text, last, language);
        for (const std::string& term : last.termos) {
            const Padrao p = termPattern(term, language);
            const std::size_t k = p.radicais.size();
            for (std::size_t s : findPattern(text, p)) {
                bool clear = true;
                for (std::size_t i = s; clear && i < s + k; ++i)
                    clear = !excluded[i];
                if (clear)
                    mentions.emplace_back(k, c, s);
            }
        }
    }
    std::sort(mentions.begin(), mentions.end(), [](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b))
            return std::get<0>(a) > std::get<0>(b);
        if (std::get<1>(a) != std::get<1>(b))
            return std::get<1>(a) < std::get<1>(b);
        return std::get<2>(a) < std::get<2>(b);
    });
    std::vector<bool> claimed(text.formas.size(), false);
    std::vector<bool> found(candidates.size(), false);
    for (const auto& [k, c, s] : mentions) {
        bool free = true;
        for (std::size_t i = s; free && i < s + k; ++i)
            free = !claimed[i];
        if (!free)
            continue;
        for (std::size_t i = s; i < s + k; ++i)
            claimed[i] = true;
        found[c] = true;
    }
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (found[c])
            out.push_back(structures[c]);
    return out;
}

} // namespace qd::report::habituais
