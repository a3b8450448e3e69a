// MR series tags from the scanner's description, image type and geometry.
#include "dicom/protocols/mr_tags.h"

#include "dicom/protocols/mr_words.h"
#include "dicom/protocols/series_names.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace qd::dicom::mrready {
namespace {

using Words = std::vector<std::string>;

bool beginsWith(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

struct WordSet
{
    const Words& w;
    bool has(std::initializer_list<const char*> any) const
    {
        for (const std::string& x : w)
            for (const char* a : any)
                if (x == a)
                    return true;
        return false;
    }
    bool begins(std::initializer_list<const char*> any) const
    {
        for (const std::string& x : w)
            for (const char* a : any)
                if (beginsWith(x, a))
                    return true;
        return false;
    }
};

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits, at most 100000.
std::int32_t capped(const std::string& digits)
{
    long long v = 0;
    for (const char c : digits) {
        v = v * 10 + (c - '0');
        if (v > 100000)
            return 100000;
    }
    return static_cast<std::int32_t>(v);
}

void addCompounds(const Words& plain, Words& extended)
{
    for (std::string word : plain) {
        if (word.size() >= 3 && word[0] == 'S') {
            const std::string rest = word.substr(1);
            if (beginsWith(rest, "T1") || beginsWith(rest, "T2") || beginsWith(rest, "PD"))
                word = rest;
        }
        if (word.size() < 3)
            continue;
        std::string prefix;
        for (const char* p : {"T1", "T2", "PD", "DP"})
            if (beginsWith(word, p)) {
                prefix = p;
                break;
            }
        if (prefix.empty())
            continue;
        std::string rest = word.substr(2);
        if (rest == "WI")
            rest.clear();
        else if (!rest.empty() && rest[0] == 'W')
            rest.erase(0, 1);
        if (rest == "FS" || rest == "FATSAT" || rest == "SPAIR" || rest == "SPIR") {
            extended.push_back(prefix);
            extended.push_back("FS");
        } else if (rest.empty() || rest == "TSE" || rest == "FSE" || rest == "SE") {
            extended.push_back(prefix);
        } else if (rest == "STAR" && prefix == "T2") {
            extended.push_back("T2STAR");
        } else if (rest == "FLAIR") {
            extended.push_back(prefix);
            extended.push_back("FLAIR");
        } else if (rest == "MAP" || rest == "MAPPING") {
            extended.push_back(prefix);
            extended.push_back("MAP");
        } else if (rest == "GRE" || rest == "FFE") {
            extended.push_back(prefix);
            extended.push_back("GRE");
        }
    }
}

Plane planeOf(const Words& plain, const std::optional<std::array<double, 6>>& orientation)
{
    for (const std::string& w : plain) {
        if (beginsWith(w, "SAG"))
            return Plane::Sagittal;
        if (w == "COR" || w == "CORO" || w == "CORONAL")
            return Plane::Coronal;
        if (w == "AX" || w == "AXI" || w == "AXL" || w == "AXIAL" || w == "TRA" || w == "TRV" ||
            w == "TRANS" || w == "TRANSVERSE" || w == "TRANSVERSAL")
            return Plane::Axial;
    }
    if (!orientation)
        return Plane::None;
    const auto& o = *orientation;
    const double nx = std::abs(o[1] * o[5] - o[2] * o[4]);
    const double ny = std::abs(o[2] * o[3] - o[0] * o[5]);
    const double nz = std::abs(o[0] * o[4] - o[1] * o[3]);
    if (nx < 1e-6 && ny < 1e-6 && nz < 1e-6)
        return Plane::None;
    if (nx >= ny && nx >= nz)
        return Plane::Sagittal;
    if (ny >= nz)
        return Plane::Coronal;
    return Plane::Axial;
}

// The b-value written in brackets at the very end ("(B1000)"), or -1.
std::int32_t bracketBValue(const std::string& folded)
{
    const std::size_t close = folded.rfind(')');
    if (close == std::string::npos)
        return -1;
    for (std::size_t i = close + 1; i < folded.size(); ++i)
        if (folded[i] != ' ')
            return -1;
    const std::size_t open = folded.rfind('(', close);
    if (open == std::string::npos)
        return -1;
    const std::string inside = folded.substr(open + 1, close - open - 1);
    if (inside.size() < 2 || inside[0] != 'B' || !allDigits(inside.substr(1)))
        return -1;
    return capped(inside.substr(1));
}

std::int32_t wordBValue(const Words& plain)
{
    std::int32_t best = -1;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::string& w = plain[i];
        std::int32_t v = -1;
        if (w.size() >= 2 && w[0] == 'B' && allDigits(w.substr(1)))
            v = capped(w.substr(1));
        else if (w.size() >= 2 && w.back() == 'B' && allDigits(w.substr(0, w.size() - 1)))
            v = capped(w.substr(0, w.size() - 1));
        else if (w == "B" && i + 1 < plain.size() && allDigits(plain[i + 1]))
            v = capped(plain[i + 1]);
        best = std::max(best, v);
    }
    return best;
}

bool isNegation(const std::string& w)
{
    return w == "NO" || w == "WO" || w == "WITHOUT" || w == "SEM" || w == "NON";
}

} // namespace

SeriesTags tagSeries(const std::string& description, const std::string& imageType,
                     const std::optional<std::array<double, 6>>& orientation)
{
    SeriesTags t;
    const std::string normalized = normalizeContrastMarks(description);
    const Words plain = splitWords(normalized);
    const std::string folded = foldForMatching(description);
    Words extended = plain;
    addCompounds(plain, extended);
    const WordSet x{extended};

    // Localizer.
    t.localizer =
        x.has({"LOC", "3PLANE", "TRIPLANE", "CALIBRATION", "REFSCAN", "PRESCAN", "SENSEREF", "CAL"}) ||
        x.begins({"LOCALI", "LOCATOR", "SCOUT", "SURVEY", "CALIBRAC"}) ||
        (x.has({"REF"}) && plain.size() <= 2 && !x.has({"T1", "T2", "PD", "DP", "DWI"})) ||
        foldForMatching(imageType).find("LOCALIZER") != std::string::npos;

    t.plane = planeOf(plain, orientation);

    // Water-fat separation.
    const bool dixon = x.begins({"DIXON", "FLEX"}) || x.has({"MDIXON", "IDEAL", "LAVAFLEX", "WFS"});
    const bool water = x.has({"WATER", "AGUA"}) || (dixon && x.has({"W", "H2O"}));
    const bool fatImage = dixon && !water && (x.has({"F", "FAT"}) || x.begins({"GORDURA"}));

    // Fat saturation denied or stated.
    bool fsDenied = x.has({"NOFS", "NFS", "SEMFS"});
    bool satStated = false;
    for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
        const std::string& a = plain[i];
        const std::string& b = plain[i + 1];
        if (isNegation(a)) {
            const bool fatWord = b == "FS" || b == "SAT" || b == "SPAIR" || b == "FSAT" || b == "SPIR" ||
                                 beginsWith(b, "FATSAT") || beginsWith(b, "SUPRES") ||
                                 (b == "FAT" && i + 2 < plain.size() &&
                                  (plain[i + 2] == "SAT" || beginsWith(plain[i + 2], "SUP")));
            if (fatWord)
                fsDenied = true;
        }
        if (a == "COM" && b == "SAT")
            satStated = true;
    }

    // Sequence indicators.
    const bool darkFluid = x.has({"DARK"}) && x.begins({"FLUID"});
    const bool flair = x.has({"FLAIR"}) || x.begins({"DARKFL"}) || darkFluid;
    const bool stir = x.has({"STIR"}) || (x.has({"TIRM", "TIRMFS"}) && !darkFluid);
    const bool t1 = x.has({"T1", "MPRAGE", "BRAVO", "FSPGR", "SPGR", "STARVIBE", "LAVA", "ETHRIVE", "TFE",
                           "FL3D", "FL2D", "QUICK3D", "DISCO", "TWIST"}) ||
                    x.begins({"VIBE", "THRIVE"}) || (x.has({"MP"}) && x.has({"RAGE"}));
    const bool gre = x.has({"GRE", "FFE", "MFFE"}) || x.begins({"GRADIENT"});
    const bool t2star = x.has({"T2STAR", "HEMO", "MEDIC", "MERGE", "MFFE"}) ||
                        folded.find("T2*") != std::string::npos || (x.has({"T2"}) && x.has({"STAR"})) ||
                        (gre && !t1);
    const bool pd = x.has({"PD", "DP"}) || x.begins({"PROTON", "DENSIDADE"});
    const bool t2 = x.has({"T2"}) || (!x.has({"T2"}) && !t1 &&
                                      (x.begins({"HASTE"}) || x.has({"SSFSE", "SSH", "SSTSE", "FRFSE"})));
    bool adc = x.has({"ADC"}) || x.begins({"COEFIC"}) || (x.begins({"APPARENT"}) && x.begins({"DIFF"}));
    for (const std::string& w : extended)
        if ((w.size() == 4 || w.size() == 5) && w.compare(w.size() - 3, 3, "ADC") == 0 && w != "EADC")
            adc = true;
    const bool diffusionWords =
        x.has({"DWI", "DW", "DWIBS", "RESOLVE"}) || x.begins({"DIFF", "DIFUS", "TRACE", "BVAL"});
    const bool swi = x.has({"SWI", "SWAN", "SWIP", "VENBOLD"}) || x.begins({"SUSCEPT"}) ||
                     (x.has({"VEN"}) && x.has({"BOLD"}));

    // b-value.
    bool fromBrackets = false;
    t.bValue = bracketBValue(folded);
    if (t.bValue >= 0)
        fromBrackets = true;
    else
        t.bValue = wordBValue(plain);
    t.bValueComputed = x.has({"CALCBVAL"}) || (x.has({"CALC"}) && x.begins({"BVAL"})) ||
                       (x.has({"CALCULATED"}) && x.has({"B"}));
    if (t.bValueComputed && !fromBrackets)
        t.bValue = -1;
    const bool diffusion =
        diffusionWords || t.bValueComputed || (t.bValue >= 50 && !x.has({"MAP"}) && !x.begins({"SHIM"}));

    if (adc)
        t.sequence = Sequence::Adc;
    else if (diffusion)
        t.sequence = Sequence::Dwi;
    else if (swi)
        t.sequence = Sequence::Swi;
    else if (t1 && (flair || gre))
        t.sequence = Sequence::T1;
    else if (flair)
        t.sequence = Sequence::Flair;
    else if (stir)
        t.sequence = Sequence::Stir;
    else if (t2star)
        t.sequence = Sequence::T2Star;
    else if (pd)
        t.sequence = Sequence::PD;
    else if (t2)
        t.sequence = Sequence::T2;
    else if (t1)
        t.sequence = Sequence::T1;

    if (!fsDenied)
        t.fatSat = x.has({"FS", "FSAT", "SPAIR", "SPIR", "WE", "PROSET"}) || x.begins({"FATSAT", "SUPRES"}) ||
                   (x.has({"FAT"}) && (x.has({"SAT"}) || x.begins({"SUP"}))) || stir || water || satStated ||
                   (x.has({"SAT"}) && x.begins({"GORD"})) || (x.has({"FAT"}) && !dixon);

    t.dynamic = x.has({"DCE", "TWIST", "DISCO", "TRICKS", "4D"}) ||
                x.begins({"DYN", "DINAM", "MULTIPHASE", "MULTIFASE", "PERF"});

    // Contrast.
    bool before = x.has({"SEMCONTR", "PRE", "NC", "SC", "BASAL", "WO"}) ||
                  x.begins({"PRECONTR", "NATIV", "NONCONTR", "UNENHANC"});
    bool mentioned = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::string& w = plain[i];
        const bool contrastWord = beginsWith(w, "CONTRAST") || beginsWith(w, "GADOL") || w == "GADO" ||
                                  w == "GAD" || w == "MDC" || w == "GD";
        if (contrastWord) {
            const std::string prev = i > 0 ? plain[i - 1] : std::string();
            if (prev == "S" || prev == "NO" || prev == "SEM" || prev == "NON" || prev == "NAO" ||
                prev == "PRE")
                before = true;
            else
                mentioned = true;
        }
        if (w == "COM") {
            if (i + 1 == plain.size()) {
                mentioned = true;
            } else {
                const std::string& n = plain[i + 1];
                if (n == "C" || n == "GD" || n == "MDC" || beginsWith(n, "CONTR") || beginsWith(n, "GAD"))
                    mentioned = true;
            }
        }
    }
    if (before) {
        t.postContrast = false;
    } else if (mentioned) {
        t.postContrast = true;
    } else {
        std::string compact;
        for (const char c : folded)
            if (c != ' ')
                compact.push_back(c);
        t.postContrast =
            x.has({"COMCONTR", "POS", "POST", "POSTGAD", "POSTGD", "POSGD", "CE", "KM", "DEPOIS"}) ||
            x.begins({"POSTCONTR", "POSCONTR", "ENHANC", "DELAY", "TARDI", "ARTERI", "PORTAL", "VENOS",
                      "EQUILIB"}) ||
            compact.find("+C") != std::string::npos || compact.find("C+") != std::string::npos ||
            compact.find("+GD") != std::string::npos || compact.find("GD+") != std::string::npos ||
            (t1 && (x.has({"CM"}) || (!plain.empty() && plain.back() == "C")));
    }

    t.volume3d =
        x.begins({"3D", "VIBE", "THRIVE"}) || x.has({"MPRAGE", "BRAVO", "SPACE", "CUBE", "VISTA", "FL3D",
                                                     "QUICK3D", "ISO", "STARVIBE", "LAVA", "ETHRIVE"});
    t.mip = x.begins({"MIP"}) || x.has({"MINIP"});
    t.subtraction = x.has({"SUB", "SUBT"}) || x.begins({"SUBTR"});
    t.derived = x.begins({"TOF", "PC3D", "PC2D", "ANGIO", "FRACAO"}) ||
                x.has({"MRA", "MRV", "PC", "WILLIS", "INHANCE", "PDFF", "FF", "R2", "R2STAR", "EADC", "EXP",
                       "PHA"}) ||
                fatImage ||
                ((x.has({"MAP", "MAPPING"}) || x.begins({"MAPA"})) && t.sequence != Sequence::Adc);
    return t;
}

SeriesTags tagsOf(const SeriesInfo& series)
{
    std::optional<std::array<double, 6>> orientation;
    // The scan records position and orientation together from the image plane
    // module, so a first image with a position carries its orientation.
    if (!series.images.empty() && series.images.front().hasPosition)
        orientation = series.images.front().orientation;
    SeriesTags t = tagSeries(series.description, series.imageType, orientation);
    if (!series.images.empty() && t.sequence == Sequence::Dwi) {
        const double b = series.images.front().bValue;
        if (b >= 0.0)
            t.bValue = static_cast<std::int32_t>(std::floor(std::min(b, 2.0e9) + 0.5));
    }
    return t;
}

std::vector<SeriesTags> tagsOfAll(const std::vector<SeriesInfo>& series)
{
    std::vector<SeriesTags> out;
    out.reserve(series.size());
    for (const SeriesInfo& s : series)
        out.push_back(tagsOf(s));
    return out;
}

} // namespace qd::dicom::mrready
