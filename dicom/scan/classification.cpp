// Classification of one image while its header is read.
#include "dicom/scan/classification.h"

#include "dicom/header/tag_read.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace qd::dicom {

namespace {

struct Fold
{
    const char* utf8;
    char ascii;
};

// Accented letters of Portuguese texts folded to ASCII before matching.
constexpr Fold kFolds[] = {
    {"á", 'A'}, {"à", 'A'}, {"â", 'A'}, {"ã", 'A'}, {"Á", 'A'}, {"À", 'A'}, {"Â", 'A'},
    {"Ã", 'A'}, {"é", 'E'}, {"ê", 'E'}, {"É", 'E'}, {"Ê", 'E'}, {"í", 'I'}, {"Í", 'I'},
    {"ó", 'O'}, {"ô", 'O'}, {"õ", 'O'}, {"Ó", 'O'}, {"Ô", 'O'}, {"Õ", 'O'}, {"ú", 'U'},
    {"ü", 'U'}, {"Ú", 'U'}, {"ç", 'C'}, {"Ç", 'C'},
};

// Words that keep a series' images together (perfusion, dynamics, time
// series, subtractions, derived images, scouts and localizers), matched as
// whole words of the normalised text: a word starts where the character
// before is not a letter, digit or underscore, and ends likewise. Spelled
// out rather than a regular expression: this runs for every file a scan
// reads, and the expression cost several percent of a one-thread scan.
constexpr std::string_view kKeepTogetherWords[] = {
    "PERF",     "PERFUSAO", "PERFUSION", "PERM",      "PWI", "DCE", "DSC",     "ASL",
    "CBF",      "CBV",      "MTT",       "TMAX",      "TTP", "DYN", "DYNAMIC", "DYNAMICS",
    "DINAMICA", "DINAMICO", "DINAMICAS", "DINAMICOS", "4D",  "DSA", "MASK",
};
// These may follow an optional "S" ("SSUB", "SSCOUT").
constexpr std::string_view kKeepTogetherStems[] = {
    "SUB",        "SUBTR",     "SUBTRACAO",   "SUBTRACOES", "SUBTRAIDA",   "SUBTRAIDO",  "SUBTRAIDAS",
    "SUBTRAIDOS", "SUBTRACT",  "SUBTRACTION", "SUBTRACTED", "DERIVADA",    "DERIVADO",   "DERIVADAS",
    "DERIVADOS",  "DERIVACAO", "DERIVACOES",  "DERIVATIVE", "DERIVATIVES", "SCOUT",      "SCOUTS",
    "SCAUT",      "SCAUTS",    "LOCALIZER",   "LOCALISER",  "LOCALIZERS",  "LOCALISERS", "TOPO",
    "TOPOGRAM",   "TOPOGRAMA", "TOPOGRAMAS",  "SURV",       "SURVEY",      "SURVIEW",    "SURVIEWS",
};

bool wordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool separatorChar(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '_' || c == '-';
}

bool wordEndsAt(std::string_view text, std::size_t end)
{
    return end == text.size() || !wordChar(text[end]);
}

bool wordAt(std::string_view text, std::size_t at, std::string_view word)
{
    return text.substr(at, word.size()) == word && wordEndsAt(text, at + word.size());
}

// "TIME" then any run of blanks, underscores and hyphens, then "SERIES".
bool joinedAt(std::string_view text, std::size_t at, std::string_view first, std::string_view second)
{
    if (text.substr(at, first.size()) != first)
        return false;
    std::size_t i = at + first.size();
    while (i < text.size() && separatorChar(text[i]))
        ++i;
    return wordAt(text, i, second);
}

bool keepTogetherWordAt(std::string_view text, std::size_t at)
{
    for (std::string_view word : kKeepTogetherWords)
        if (wordAt(text, at, word))
            return true;
    for (std::size_t skip : {std::size_t{0}, std::size_t{1}}) {
        if (skip == 1 && text[at] != 'S')
            break;
        for (std::string_view stem : kKeepTogetherStems)
            if (wordAt(text, at + skip, stem))
                return true;
    }
    return joinedAt(text, at, "TIME", "SERIES") || joinedAt(text, at, "MULTI", "PHASE");
}

const DcmTagKey kKeepTogetherTags[] = {
    DCM_SeriesDescription,
    DCM_ProtocolName,
    DCM_StudyDescription,
    DCM_ImageType,
    DCM_FrameType,
    DCM_AcquisitionContrast,
    DCM_ScanningSequence,
    DCM_SequenceName,
    DCM_ScanOptions,
    DCM_RequestedProcedureDescription,
    DCM_PerformedProcedureStepDescription,
};

bool keepTogetherOf(DcmItem& dataset)
{
    std::string text;
    for (const DcmTagKey& tag : kKeepTogetherTags) {
        OFString values;
        if (dataset.findAndGetOFStringArray(tag, values, OFFalse).good()) {
            text.push_back(' ');
            text.append(values.c_str(), values.length());
        }
    }
    return matchesKeepTogether(normalizeTagText(std::move(text)));
}

char lateralityOf(DcmItem& dataset, std::int32_t frames)
{
    const char image = lateralityCode(tagText(dataset, DCM_ImageLaterality));
    if (image != '\0')
        return image;
    if (frames >= 2) {
        char running = '\0';
        bool goOn = true;
        DcmItem* shared = nullptr;
        if (dataset.findAndGetSequenceItem(DCM_SharedFunctionalGroupsSequence, shared, 0).good() &&
            shared != nullptr)
            goOn = frameLaterality(running, shared);
        DcmSequenceOfItems* perFrame = nullptr;
        if (goOn && dataset.findAndGetSequence(DCM_PerFrameFunctionalGroupsSequence, perFrame).good() &&
            perFrame != nullptr) {
            const unsigned long count = perFrame->card();
            for (unsigned long i = 0; i < count && goOn; ++i)
                goOn = frameLaterality(running, perFrame->getItem(i));
        }
        if (running != '\0')
            return running;
        if (!goOn)
            return '\0'; // stopped on a value that gives no code
    }
    return lateralityCode(tagText(dataset, DCM_Laterality));
}

std::string planeClass(DcmItem& dataset, const ImageEntry& entry, const std::string& imageType)
{
    if (imageType.find("PROJECTION") != std::string::npos)
        return "PROJECTION";
    if (!dataset.tagExists(DCM_ImageOrientationPatient, OFFalse))
        return "UNKNOWN";
    const auto n = sliceNormal(entry);
    const double x = std::fabs(n[0]);
    const double y = std::fabs(n[1]);
    const double z = std::fabs(n[2]);
    const double m = std::max({x, y, z});
    if (m < 0.8)
        return "OBLIQUE";
    if (x == m)
        return "SAGITTAL";
    if (y == m)
        return "CORONAL";
    return "AXIAL";
}

double textNumber(DcmItem& dataset, const DcmTagKey& tag)
{
    return parseFirstNumber(elementText(dataset, tag));
}

// Philips (2001,1003): FL, or four bytes of an unknown VR in the file's byte order.
double philipsFloat(DcmItem& dataset)
{
    DcmElement* element = nullptr;
    if (dataset.findAndGetElement(DcmTagKey(0x2001, 0x1003), element, OFFalse).bad() || element == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    if (element->ident() == EVR_FL) {
        Float32 f = 0;
        if (element->getFloat32(f, 0).good())
            return f;
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (element->getLength() != 4)
        return std::numeric_limits<double>::quiet_NaN();
    Uint8* bytes = nullptr;
    if (element->getUint8Array(bytes).bad() || bytes == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    unsigned char b[4];
    std::memcpy(b, bytes, 4);
    E_TransferSyntax xfer = EXS_LittleEndianExplicit;
    if (auto* ds = dynamic_cast<DcmDataset*>(&dataset))
        xfer = ds->getOriginalXfer();
    const bool fileBig = DcmXfer(xfer).getByteOrder() == EBO_BigEndian;
    const bool hostBig = gLocalByteOrder == EBO_BigEndian;
    if (fileBig != hostBig)
        std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    float f = 0;
    std::memcpy(&f, b, 4);
    return f;
}

double bValueOf(DcmItem& dataset)
{
    {
        Float64 v = 0;
        if (dataset.findAndGetFloat64(DCM_DiffusionBValue, v, 0, OFFalse).good() && std::isfinite(v))
            return v;
    }
    const DcmTagKey textTags[] = {{0x0019, 0x100C}, {0x0019, 0x100D}, {0x0019, 0x100E}, {0x0019, 0x000C},
                                  {0x0019, 0x000D}, {0x0019, 0x000E}, {0x0019, 0x0027}};
    for (const DcmTagKey& tag : textTags) {
        const double v = textNumber(dataset, tag);
        if (std::isfinite(v))
            return v;
    }
    if (const double v = philipsFloat(dataset); std::isfinite(v))
        return v;
    if (const double v = textNumber(dataset, DcmTagKey(0x2001, 0x1004)); std::isfinite(v))
        return v;
    if (double v = textNumber(dataset, DcmTagKey(0x0043, 0x1039)); std::isfinite(v)) {
        if (v >= 100000.0)
            v = std::fmod(v, 100000.0);
        return v;
    }
    // (0018,9074) is Frame Acquisition DateTime, not a b-value: never read here.
    const DcmTagKey lastTags[] = {
        {0x0065, 0x1009}, {0x0019, 0x10BB}, {0x0019, 0x10BC}, {0x0019, 0x10BD}, {0x0029, 0x1001}};
    for (const DcmTagKey& tag : lastTags) {
        const double v = textNumber(dataset, tag);
        if (std::isfinite(v))
            return v;
    }
    return -1.0;
}

} // namespace

std::string normalizeTagText(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool folded = false;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const Fold& f : kFolds) {
                const std::size_t len = std::strlen(f.utf8);
                if (text.compare(i, len, f.utf8) == 0) {
                    out.push_back(f.ascii);
                    i += len;
                    folded = true;
                    break;
                }
            }
        }
        if (folded)
            continue;
        char c = text[i++];
        if (c == '\\')
            c = ' ';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out.push_back(c);
    }
    return out;
}

char lateralityCode(const std::string& text)
{
    char code = '\0';
    int count = 0;
    for (char c : text) {
        if (c == ' ')
            continue;
        code = c;
        ++count;
    }
    if (count == 1 && (code == 'B' || code == 'L' || code == 'R'))
        return code;
    return '\0';
}

bool frameLaterality(char& running, DcmItem* item)
{
    if (item == nullptr)
        return true;
    DcmItem* anatomy = nullptr;
    if (item->findAndGetSequenceItem(DCM_FrameAnatomySequence, anatomy, 0).bad() || anatomy == nullptr ||
        !anatomy->tagExists(DCM_FrameLaterality, OFFalse))
        return true;
    const char code = lateralityCode(tagText(*anatomy, DCM_FrameLaterality));
    if (code == '\0') {
        running = '\0';
        return false;
    }
    if (running == '\0' || running == code) {
        running = code;
        return true;
    }
    running = 'B';
    return false;
}

bool matchesKeepTogether(const std::string& normalisedText)
{
    const std::string_view text(normalisedText);
    for (std::size_t at = 0; at < text.size(); ++at)
        if (wordChar(text[at]) && (at == 0 || !wordChar(text[at - 1])) && keepTogetherWordAt(text, at))
            return true;
    return false;
}

void classifyImage(ImageEntry& entry, DcmItem& dataset, const std::string& modality)
{
    entry.keepTogether = keepTogetherOf(dataset);
    entry.laterality = lateralityOf(dataset, entry.frames);
    if (modality == "MG" || modality == "CR" || modality == "DX") {
        std::string side = tagText(dataset, DCM_ImageLaterality);
        if (side.empty())
            side = tagText(dataset, DCM_Laterality);
        const std::string view = tagText(dataset, DCM_ViewPosition);
        std::string label = (side == "R" || side == "L") ? side : std::string();
        if (!view.empty()) {
            if (!label.empty())
                label.push_back(' ');
            label += view;
        }
        entry.viewLabel = std::move(label);
        entry.patientOrientation = tagText(dataset, DCM_PatientOrientation);
    }
    if (modality == "MR")
        entry.bValue = bValueOf(dataset);
    if (modality == "CT") {
        const std::string imageType = tagTextAll(dataset, DCM_ImageType);
        entry.acquisitionKey =
            tagTextAll(dataset, DCM_SOPClassUID) + "|" + imageType + "|" +
            tagTextAll(dataset, DCM_ContrastBolusAgent) + "|" + tagTextAll(dataset, DCM_ConvolutionKernel) +
            "|" + tagTextAll(dataset, DCM_GantryDetectorTilt) + "|" + planeClass(dataset, entry, imageType);
    }
}

} // namespace qd::dicom
