// CT classes from description, image type and orientation, and CT rules.
#include "dicom/protocols/ct_ready.h"

#include "dicom/protocols/hanging_protocol.h"
#include "dicom/protocols/series_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qd::dicom::ctready {
namespace {

bool beginsWith(const std::string& w, const char* p)
{
    return w.rfind(p, 0) == 0;
}

bool has(const std::vector<std::string>& words, std::initializer_list<const char*> any)
{
    for (const auto& w : words)
        for (const char* a : any)
            if (w == a)
                return true;
    return false;
}

bool begins(const std::vector<std::string>& words, std::initializer_list<const char*> any)
{
    for (const auto& w : words)
        for (const char* a : any)
            if (beginsWith(w, a))
                return true;
    return false;
}

struct Rule
{
    std::int32_t plane = 0;
    std::int32_t kernel = 0;
    std::string phase;
    bool mip = false;
    bool rendering = false;
    bool valid = false;
};

Rule parseRule(const std::string& text)
{
    Rule r;
    const auto words = seriesWords(foldForMatching(text));
    for (const std::string& w : words) {
        if (w == "AX")
            r.plane = 1;
        else if (w == "COR")
            r.plane = 2;
        else if (w == "SAG")
            r.plane = 3;
        else if (w == "LUNG" || w == "PULMAO")
            r.kernel = 1;
        else if (w == "MOLE" || w == "SOFT" || w == "MEDIASTINO")
            r.kernel = 2;
        else if (w == "OSSO" || w == "BONE")
            r.kernel = 3;
        else if (w == "SEM" || w == "ARTERIAL" || w == "PORTAL" || w == "TARDIA" || w == "POS") {
            r.phase = w;
            for (char& c : r.phase)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (w == "MIP")
            r.mip = true;
        else if (w == "3D")
            r.rendering = true;
        else
            return r;
    }
    r.valid = !words.empty();
    return r;
}

bool fits(const CtClass& c, const Rule& r)
{
    if (!r.valid || c.auxiliary)
        return false;
    if (r.mip != c.mip || r.rendering != c.rendering)
        return false;
    if (r.plane != 0 && r.plane != c.plane)
        return false;
    if (r.kernel != 0 && r.kernel != c.kernel)
        return false;
    if (r.kernel == 0 && (c.kernel == 1 || c.kernel == 3) && !r.mip && !r.rendering)
        return false;
    return r.phase.empty() || roleMatches(c.description, r.phase);
}

CtClass classifyWith(const std::string& description, const std::string& imageType, const double* orientation)
{
    CtClass c;
    c.description = description;
    const auto w = seriesWords(foldForMatching(description));
    c.auxiliary =
        foldForMatching(imageType).find("LOCALIZER") != std::string::npos ||
        begins(w, {"TOPOGRA", "SCOUT", "SURVIEW", "LOCALI", "SCANOGRAM", "ESCANOGRA", "PILOT", "DOSEREPORT",
                   "BOLUS", "MONITOR", "PREMONITOR", "TRACKER", "TIMING"}) ||
        has(w, {"LOC", "SR", "SMARTPREP", "TESTBOLUS", "CAREBOLUS"}) ||
        (has(w, {"DOSE"}) && (has(w, {"REPORT", "INFO", "SR"}) || begins(w, {"INFORMA", "RELATORIO"}))) ||
        (has(w, {"PATIENT"}) && has(w, {"PROTOCOL"})) || (has(w, {"SMART"}) && has(w, {"PREP"})) ||
        (has(w, {"TEST"}) && has(w, {"BOLUS"}));
    for (const std::string& x : w) {
        if (beginsWith(x, "SAG")) {
            c.plane = 3;
            break;
        }
        if (x == "AX" || x == "AXI" || x == "AXL" || x == "TRA" || x == "TRV" || x == "AXIAL" ||
            x == "TRANS" || x == "TRANSVERSE" || x == "TRANSVERSAL") {
            c.plane = 1;
            break;
        }
        if (x == "COR" || x == "CORO" || x == "CORONAL") {
            c.plane = 2;
            break;
        }
    }
    if (c.plane == 0 && orientation) {
        const double* o = orientation;
        const double nx = std::abs(o[1] * o[5] - o[2] * o[4]);
        const double ny = std::abs(o[2] * o[3] - o[0] * o[5]);
        const double nz = std::abs(o[0] * o[4] - o[1] * o[3]);
        const double largest = std::max({nx, ny, nz});
        if (largest >= 0.8)
            c.plane = nx == largest ? 3 : ny == largest ? 2 : 1;
    }
    const bool lung = begins(w, {"PULM", "LUNG"}) || has(w, {"TCAR", "HRCT"});
    const bool bone = begins(w, {"OSSO", "OSSEA", "OSSEO", "BONE", "OSTEO"});
    const bool soft = begins(w, {"MEDIAST", "SOFT", "CEREBR", "ENCEFAL", "STANDARD", "TECIDO"}) ||
                      has(w, {"MOLES", "BRAIN", "STD"});
    if (lung + bone + soft == 1)
        c.kernel = lung ? 1 : soft ? 2 : 3;
    c.mip = begins(w, {"MIP"});
    c.rendering = has(w, {"3D", "VR", "VRT"}) || begins(w, {"VOLUMERENDER"});
    return c;
}

} // namespace

CtClass classifyDescription(const std::string& description, const std::string& imageType)
{
    return classifyWith(description, imageType, nullptr);
}

CtClass classify(const SeriesInfo& series)
{
    const bool oriented = !series.images.empty() && series.images.front().hasPosition;
    return classifyWith(series.description, series.imageType,
                        oriented ? series.images.front().orientation.data() : nullptr);
}

std::vector<CtClass> classifyAll(const std::vector<SeriesInfo>& series)
{
    std::vector<CtClass> out;
    out.reserve(series.size());
    for (const auto& s : series)
        out.push_back(classify(s));
    return out;
}

bool readyRuleText(const std::string& alternative, std::string* rule)
{
    std::string lower = alternative;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("@tc:");
    if (at == std::string::npos)
        return false;
    if (rule)
        *rule = alternative.substr(at + 4);
    return true;
}

bool hasReadyRule(const std::string& term)
{
    for (const std::string& a : splitText(term, '|'))
        if (readyRuleText(a))
            return true;
    return false;
}

bool descriptionFits(const std::string& description, const std::string& rule)
{
    return fits(classifyDescription(description), parseRule(rule));
}

std::int32_t pickSeries(const std::vector<CtClass>& candidates, const std::string& rule,
                        const std::function<bool(std::int32_t)>& allowed)
{
    const Rule r = parseRule(rule);
    if (!r.valid || candidates.empty())
        return -1;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (allowed(static_cast<std::int32_t>(i)) && fits(candidates[i], r))
            return static_cast<std::int32_t>(i);
    return -1;
}

} // namespace qd::dicom::ctready
