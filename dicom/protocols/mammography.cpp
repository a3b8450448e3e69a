// Mammography detection from names, view positions and one cached header.
#include "dicom/protocols/mammography.h"

#include "dicom/header/read_tags.h"
#include "dicom/protocols/series_names.h"
#include "dicom/text/ascii_text.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace qd::dicom {
namespace {

bool beginsWithAny(const std::string& w, std::initializer_list<const char*> any)
{
    for (const char* a : any)
        if (w.rfind(a, 0) == 0)
            return true;
    return false;
}

bool isAny(const std::string& w, std::initializer_list<const char*> any)
{
    for (const char* a : any)
        if (w == a)
            return true;
    return false;
}

std::mutex& cacheMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::string>& headerCache()
{
    static std::map<std::string, std::string> cache;
    return cache;
}

constexpr std::size_t kCacheLimit = 512;

std::string resolvedStudy(const std::vector<SeriesInfo>& series, const std::string& studyUid)
{
    if (!studyUid.empty() || series.empty())
        return studyUid;
    return series.front().studyUid;
}

} // namespace

std::string trimUpper(const std::string& text)
{
    return toAsciiUpper(trimAscii(text, " \t"));
}

bool isCrOrDx(const std::string& modality)
{
    const std::string m = trimUpper(modality);
    return m == "CR" || m == "DX";
}

void scanBreastWords(BreastWordFlags& flags, const std::string& text)
{
    std::vector<std::string> w = seriesWords(foldForMatching(text));
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const std::string& a = w[i];
        const std::string& b = w[i + 1];
        if (a.empty())
            continue;
        const bool vessel =
            (isAny(a, {"VASO", "VASOS", "VEIA", "VEIAS", "ARTERY", "ARTERIA", "ARTERIAS", "ARTERIES"}) &&
             isAny(b, {"MAMARIA", "MAMARIO", "MAMMARY", "MAMARIAS", "MAMARIOS"})) ||
            (isAny(a, {"MAMARIA", "MAMARIO", "MAMMARY", "MAMARIAS", "MAMARIOS"}) &&
             isAny(b, {"INTERNA", "INTERNO", "INTERNAS", "INTERNOS"})) ||
            (isAny(a, {"TORACICA", "TORACICAS", "THORACIC", "INTERNAL"}) &&
             isAny(b, {"INTERNA", "INTERNAS", "MAMMARY", "THORACIC"}));
        if (vessel) {
            w[i].clear();
            w[i + 1].clear();
        }
    }
    for (const std::string& x : w) {
        if (x.empty())
            continue;
        if (beginsWithAny(x, {"MAMOGR", "MAMMO", "BREAST", "TOMOSS", "TOMOSIN", "TOMOSYN"}) ||
            isAny(x, {"MAMO", "DBT"}))
            flags.mammography = true;
        else if (isAny(x, {"MAMA", "MAMAS", "MAMARIA", "MAMARIO", "MAMMARY", "MAMARIAS", "MAMARIOS"}))
            flags.breast = true;
        else if (beginsWithAny(x, {"TORAC", "THORA", "CHEST", "PULMO", "PULMON", "LUNG", "COSTEL", "COSTAL",
                                   "ESTERN", "STERN"}) ||
                 isAny(x, {"RIB", "RIBS", "TORAX"}))
            flags.chest = true;
    }
}

void scanMammoViews(BreastWordFlags& flags, const std::string& viewText)
{
    for (const std::string& w : seriesWords(viewText)) {
        if (isAny(w, {"CC", "MLO", "LMO", "XCCL", "XCCM"}))
            flags.mammography = true;
        else if (isAny(w, {"ML", "LM"}))
            flags.lateralView = true;
    }
}

bool isBreastText(const std::string& text)
{
    return isBreastTexts({text});
}

bool isBreastTexts(const std::vector<std::string>& texts)
{
    BreastWordFlags f;
    for (const std::string& t : texts)
        scanBreastWords(f, t);
    return f.mammography || (f.breast && !f.chest);
}

std::string headerRegionText(const std::string& path)
{
    if (path.empty())
        return {};
    {
        std::lock_guard<std::mutex> lock(cacheMutex());
        const auto it = headerCache().find(path);
        if (it != headerCache().end())
            return it->second;
    }
    std::map<std::string, std::string> tags;
    try {
        tags = readTags(path, {"Modality", "BodyPartExamined", "ProtocolName"});
    } catch (...) {
        return {}; // a damaged header says nothing and is not cached
    }
    if (tags.empty())
        return {};
    const auto value = [&](const char* name) {
        const auto it = tags.find(name);
        return it == tags.end() ? std::string() : it->second;
    };
    const std::string text = value("BodyPartExamined") + " " + value("ProtocolName");
    std::lock_guard<std::mutex> lock(cacheMutex());
    if (headerCache().size() >= kCacheLimit && !headerCache().count(path))
        headerCache().clear();
    headerCache()[path] = text;
    return text;
}

bool studyLooksLikeMammography(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                               const std::string& extraText)
{
    const std::string study = resolvedStudy(series, studyUid);
    BreastWordFlags f;
    scanBreastWords(f, extraText);
    bool descriptionDone = false;
    std::string headerFile;
    for (const SeriesInfo& s : series) {
        if (s.studyUid != study)
            continue;
        if (!descriptionDone && !s.studyDescription.empty()) {
            scanBreastWords(f, s.studyDescription);
            descriptionDone = true;
        }
        const std::string modality = trimUpper(s.modality);
        if (modality != "CR" && modality != "DX" && modality != "MG")
            continue;
        scanBreastWords(f, s.description);
        const std::size_t views = std::min<std::size_t>(s.images.size(), 32);
        for (std::size_t i = 0; i < views; ++i)
            scanMammoViews(f, s.images[i].viewLabel);
        if (headerFile.empty() && modality != "MG" && !s.images.empty())
            headerFile = s.images.front().path;
    }
    if (!f.mammography && !headerFile.empty())
        scanBreastWords(f, headerRegionText(headerFile));
    if (f.mammography)
        return true;
    if (!f.breast)
        return false;
    if (f.chest)
        return f.lateralView;
    return true;
}

bool isCrDxMammography(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                       const std::string& extraText)
{
    const std::string study = resolvedStudy(series, studyUid);
    bool crDx = false;
    for (const SeriesInfo& s : series)
        if (s.studyUid == study && isCrOrDx(s.modality))
            crDx = true;
    return crDx && studyLooksLikeMammography(series, study, extraText);
}

std::string protocolModality(const std::string& modality, const std::vector<SeriesInfo>& series,
                             const std::string& studyUid, const std::string& extraText)
{
    if (isCrOrDx(modality) && isCrDxMammography(series, studyUid, extraText))
        return "MG";
    return modality;
}

std::vector<std::string> studyModalities(const std::vector<SeriesInfo>& series, const std::string& studyUid,
                                         const std::string& extraText)
{
    const std::string study = resolvedStudy(series, studyUid);
    const bool mammo = isCrDxMammography(series, study, extraText);
    std::vector<std::string> out;
    for (const SeriesInfo& s : series)
        if (s.studyUid == study)
            out.push_back(mammo && isCrOrDx(s.modality) ? std::string("MG") : s.modality);
    return out;
}

std::string modalitiesWithMg(const std::string& modalities, const std::string& description,
                             bool emptyIsBreast)
{
    bool crDx = false;
    bool mg = false;
    std::size_t start = 0;
    while (start <= modalities.size()) {
        std::size_t end = modalities.find('\\', start);
        if (end == std::string::npos)
            end = modalities.size();
        const std::string m = trimUpper(modalities.substr(start, end - start));
        crDx = crDx || m == "CR" || m == "DX";
        mg = mg || m == "MG";
        start = end + 1;
    }
    if (!crDx || mg)
        return modalities;
    BreastWordFlags f;
    scanBreastWords(f, description);
    const bool breastDescription = f.mammography || (f.breast && (!f.chest || f.lateralView));
    const bool noWords = seriesWords(description).empty();
    if (!breastDescription && !(emptyIsBreast && noWords))
        return modalities;
    return modalities.empty() ? std::string("MG") : modalities + "\\MG";
}

bool sameModality(const std::string& a, const std::string& b)
{
    const std::string x = trimUpper(a);
    const std::string y = trimUpper(b);
    if (x == y)
        return true;
    return (x == "MG" && (y == "CR" || y == "DX")) || (y == "MG" && (x == "CR" || x == "DX"));
}

} // namespace qd::dicom
