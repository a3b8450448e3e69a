// Overlay field catalogue, layout settings and the header tags they need.
#include "view/overlay/overlay_layout.h"

#include "view/overlay/overlay_events.h"

#include <QSet>
#include <QSettings>

#include <dcmtk/dcmdata/dcdicent.h>
#include <dcmtk/dcmdata/dcdict.h>

#include <mutex>
#include <set>

namespace qd::view {
namespace {

struct Row
{
    const char* key;
    const char* label;
    const char* group;
    int corner;
    bool shown;
};

// clang-format off
const Row kCatalog[] = {
    {"PatientName", "", "Paciente", 0, true},
    {"PatientBirthDate", "", "Paciente", 0, true},
    {"PatientID", "Patient ID", "Paciente", 0, false},
    {"PatientSex", "Sex", "Paciente", 0, false},
    {"PatientAge", "Age", "Paciente", 0, false},
    {"PatientWeight", "Weight", "Paciente", 0, false},
    {"PatientSize", "Size", "Paciente", 0, false},
    {"OtherPatientIDs", "Other IDs", "Paciente", 0, false},
    {"InstitutionName", "", "Estudo", 1, true},
    {"StudyDateTime", "", "Estudo", 1, true},
    {"StudyDescription", "", "Estudo", 1, true},
    {"AccessionNumber", "Accession", "Estudo", 1, false},
    {"StudyID", "Study ID", "Estudo", 1, false},
    {"ReferringPhysicianName", "Ref.", "Estudo", 1, false},
    {"PerformingPhysicianName", "Perf.", "Estudo", 1, false},
    {"InstitutionalDepartmentName", "Dept.", "Estudo", 1, false},
    {"SeriesDescription", "", "Série", 2, true},
    {"SeriesNumber", "Series", "Série", 2, false},
    {"Modality", "Modality", "Série", 2, false},
    {"BodyPartExamined", "Body Part", "Série", 2, false},
    {"ProtocolName", "Protocol", "Série", 2, false},
    {"SliceThickness", "Slice Thickness", "Série", 2, false},
    {"SpacingBetweenSlices", "Spacing", "Série", 2, false},
    {"PixelSpacing", "Pixel Spacing", "Série", 2, false},
    {"PatientPosition", "Position", "Série", 2, false},
    {"ImageType", "Image Type", "Série", 2, false},
    {"WindowLevel", "", "Quadro", 2, true},
    {"ZoomLevel", "", "Quadro", 2, true},
    {"TransferSyntaxUID", "", "Instância", 2, true},
    {"InstanceNumber", "I", "Instância", 3, true},
    {"SliceLocation", "Loc", "Instância", 3, false},
    {"AcquisitionTime", "Acq. Time", "Instância", 3, false},
    {"ContentTime", "Content Time", "Instância", 3, false},
    {"AcquisitionDuration", "", "Instância", 3, true},
    {"ImageComments", "", "Instância", 3, false},
    {"Manufacturer", "", "Equipamento", 3, true},
    {"ManufacturerModelName", "", "Equipamento", 3, true},
    {"MagneticFieldStrength", "", "Equipamento", 3, true},
    {"ExamDuration", "", "Estudo", 3, true},
    {"StationName", "Station", "Equipamento", 3, false},
    {"SoftwareVersions", "SW", "Equipamento", 3, false},
    {"DeviceSerialNumber", "S/N", "Equipamento", 3, false},
    {"KVP", "KVP", "Técnico", 3, false},
    {"XRayTubeCurrent", "mA", "Técnico", 3, false},
    {"Exposure", "mAs", "Técnico", 3, false},
    {"ExposureTime", "Exp. Time", "Técnico", 3, false},
    {"CTDIvol", "CTDIvol", "Técnico", 3, false},
    {"ConvolutionKernel", "Kernel", "Técnico", 3, false},
    {"ReconstructionDiameter", "FOV", "Técnico", 3, false},
    {"GantryDetectorTilt", "Tilt", "Técnico", 3, false},
    {"ContrastBolusAgent", "Contrast", "Técnico", 3, false},
    {"RepetitionTime", "TR", "Técnico", 3, false},
    {"EchoTime", "TE", "Técnico", 3, false},
    {"InversionTime", "TI", "Técnico", 3, false},
    {"FlipAngle", "Flip", "Técnico", 3, false},
    {"EchoTrainLength", "ETL", "Técnico", 3, false},
    {"NumberOfAverages", "NEX", "Técnico", 3, false},
    {"DiffusionBValue", "b", "Técnico", 3, false},
    {"SequenceName", "Seq", "Técnico", 3, false},
    {"ScanningSequence", "Scan Seq", "Técnico", 3, false},
    {"ReceiveCoilName", "Coil", "Técnico", 3, false},
    {"TransducerData", "Transducer", "Técnico", 3, false},
};
// clang-format on

const char* const kCornerKeys[4] = {"overlay/superiorEsquerdo", "overlay/superiorDireito",
                                    "overlay/inferiorEsquerdo", "overlay/inferiorDireito"};

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

struct ProcessLayout
{
    std::mutex mutex; // the tag list may be read from prefetch set-up off the GUI thread
    bool loaded = false;
    OverlayLayout layout;
    std::shared_ptr<const std::vector<std::string>> tags;
    std::uint64_t generation = 0;
};

ProcessLayout& processState()
{
    static ProcessLayout state;
    return state;
}

// Caller holds the mutex.
void ensureLoaded(ProcessLayout& s)
{
    if (s.loaded)
        return;
    s.loaded = true;
    s.layout = loadOverlaySettings();
    s.tags = std::make_shared<const std::vector<std::string>>(overlayTagList(s.layout));
}

} // namespace

bool OverlayLayout::operator==(const OverlayLayout& other) const
{
    for (int i = 0; i < 4; ++i)
        if (corners[i] != other.corners[i])
            return false;
    return visible == other.visible;
}

const std::vector<OverlayField>& overlayFieldCatalog()
{
    static const std::vector<OverlayField> catalog = [] {
        std::vector<OverlayField> out;
        out.reserve(std::size(kCatalog));
        for (const Row& r : kCatalog)
            out.push_back({QString::fromUtf8(r.key), QString::fromUtf8(r.label), QString::fromUtf8(r.group),
                           r.corner, r.shown});
        return out;
    }();
    return catalog;
}

const OverlayField* findOverlayField(const QString& key)
{
    for (const OverlayField& f : overlayFieldCatalog())
        if (f.key == key)
            return &f;
    return nullptr;
}

bool isCustomTagKey(const QString& key)
{
    if (key.size() != 11 || key.at(0) != QLatin1Char('(') || key.at(5) != QLatin1Char(',') ||
        key.at(10) != QLatin1Char(')'))
        return false;
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9})
        if (!isHexDigit(key.at(i)))
            return false;
    return true;
}

QString customTagName(const QString& key)
{
    if (!isCustomTagKey(key))
        return {};
    bool okGroup = false;
    bool okElement = false;
    const unsigned group = key.mid(1, 4).toUInt(&okGroup, 16);
    const unsigned element = key.mid(6, 4).toUInt(&okElement, 16);
    if (!okGroup || !okElement)
        return {};
    const DcmDataDictionary& dict = dcmDataDict.rdlock();
    const DcmDictEntry* entry =
        dict.findEntry(DcmTagKey(static_cast<Uint16>(group), static_cast<Uint16>(element)), nullptr);
    QString name;
    if (entry && entry->getTagName())
        name = QString::fromLatin1(entry->getTagName());
    dcmDataDict.rdunlock();
    if (name == QLatin1String("Unknown Tag & Data"))
        return {};
    return name;
}

OverlayLayout defaultOverlayLayout()
{
    OverlayLayout layout;
    for (const OverlayField& f : overlayFieldCatalog())
        if (f.shownByDefault)
            layout.corners[f.defaultCorner].append(f.key);
    layout.visible = true;
    return layout;
}

OverlayLayout loadOverlaySettings()
{
    QSettings settings;
    if (!settings.contains(QLatin1String(kCornerKeys[0])))
        return defaultOverlayLayout();

    OverlayLayout layout;
    layout.visible = settings.value(QStringLiteral("overlay/visivel"), true).toBool();
    QSet<QString> taken;
    for (int corner = 0; corner < 4; ++corner) {
        const QStringList stored = settings.value(QLatin1String(kCornerKeys[corner])).toStringList();
        for (const QString& key : stored) {
            if (!findOverlayField(key) && !isCustomTagKey(key))
                continue;
            if (taken.contains(key))
                continue;
            taken.insert(key);
            layout.corners[corner].append(key);
        }
    }

    // Layouts saved by earlier versions: offer the lines added since, once,
    // and follow the current left/right assignment of the top corners.
    const QString transfer = QStringLiteral("TransferSyntaxUID");
    if (!settings.value(QStringLiteral("overlay/compressaoOferecida"), false).toBool() &&
        !taken.contains(transfer))
        layout.corners[2].append(transfer);
    const QString duration = QStringLiteral("ExamDuration");
    if (!settings.value(QStringLiteral("overlay/duracaoOferecida"), false).toBool() &&
        !taken.contains(duration))
        layout.corners[3].append(duration);
    if (!settings.value(QStringLiteral("overlay/ladosTrocados"), false).toBool())
        std::swap(layout.corners[0], layout.corners[1]);
    return layout;
}

void saveOverlaySettings(const OverlayLayout& layout)
{
    QSettings settings;
    settings.setValue(QStringLiteral("overlay/visivel"), layout.visible);
    settings.setValue(QStringLiteral("overlay/compressaoOferecida"), true);
    settings.setValue(QStringLiteral("overlay/duracaoOferecida"), true);
    settings.setValue(QStringLiteral("overlay/ladosTrocados"), true);
    for (int corner = 0; corner < 4; ++corner)
        settings.setValue(QLatin1String(kCornerKeys[corner]), layout.corners[corner]);
}

std::vector<std::string> overlayLayoutTags(const QStringList& keys)
{
    std::set<std::string> tags;
    for (const QString& key : keys) {
        if (key == QLatin1String("ZoomLevel") || key == QLatin1String("WindowLevel"))
            continue;
        if (key == QLatin1String("ExamDuration")) {
            tags.insert("StudyInstanceUID");
        } else if (key == QLatin1String("StudyDateTime")) {
            for (const char* t : {"SeriesDate", "StudyDate", "SeriesTime", "AcquisitionTime", "StudyTime"})
                tags.insert(t);
        } else if (key == QLatin1String("PatientBirthDate")) {
            tags.insert("PatientBirthDate");
            tags.insert("PatientAge");
        } else {
            tags.insert(key.toStdString());
        }
    }
    return {tags.begin(), tags.end()};
}

std::vector<std::string> overlayTagList(const OverlayLayout& layout)
{
    QStringList keys;
    for (const OverlayField& f : overlayFieldCatalog())
        keys.append(f.key);
    for (const QStringList& corner : layout.corners)
        keys.append(corner);
    return overlayLayoutTags(keys);
}

const OverlayLayout& processOverlayLayout()
{
    ProcessLayout& s = processState();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    return s.layout;
}

bool processOverlayVisible()
{
    return processOverlayLayout().visible;
}

bool setProcessOverlayLayout(const OverlayLayout& layout)
{
    auto tags = std::make_shared<const std::vector<std::string>>(overlayTagList(layout));
    ProcessLayout& s = processState();
    bool changed = false;
    {
        std::lock_guard lock(s.mutex);
        ensureLoaded(s);
        changed = *tags != *s.tags;
        if (changed) {
            s.tags = std::move(tags);
            ++s.generation;
        }
        s.layout = layout;
    }
    // Views redraw their corner texts on this, outside the lock.
    emit overlayEvents()->overlayLayoutChanged();
    return changed;
}

std::shared_ptr<const std::vector<std::string>> processOverlayTagList()
{
    ProcessLayout& s = processState();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    return s.tags;
}

std::uint64_t overlayTagListGeneration()
{
    ProcessLayout& s = processState();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

} // namespace qd::view
