// Reading the PET header values of one file and handing them to the SUV
// computation.
#include "dicom/pet/pet_header.h"

#include "dicom/calibration/suv.h"
#include "dicom/header/structure_screen.h"
#include "dicom/header/tag_read.h"
#include "dicom/text/ascii_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <cmath>
#include <memory>

namespace qd::dicom {

namespace {

std::string textAll(DcmItem& item, const DcmTagKey& tag)
{
    OFString value;
    if (item.findAndGetOFStringArray(tag, value).good())
        return std::string(value.c_str(), value.length());
    return {};
}

double number(DcmItem& item, const DcmTagKey& tag)
{
    // Text first: IS elements have no floating-point form in the toolkit.
    OFString text;
    if (item.findAndGetOFString(tag, text, 0).bad())
        return 0.0;
    const double value = parseFirstNumber(std::string_view(text.c_str(), text.length()));
    return std::isfinite(value) ? value : 0.0;
}

std::string trimRight(std::string_view text, bool nulsToo)
{
    return std::string(trimAsciiRight(text, nulsToo ? kDicomPadding : std::string_view(" ")));
}

// The value of private element (group, 0x10ee) when (group, 0x0010) names
// `creator` exactly; empty otherwise.
std::string privateText(DcmItem& dataset, Uint16 group, Uint16 element, const char* creator)
{
    OFString owner;
    if (dataset.findAndGetOFString(DcmTagKey(group, 0x0010), owner).bad())
        return {};
    if (trimRight(std::string(owner.c_str(), owner.length()), false) != creator)
        return {};
    DcmElement* value = nullptr;
    if (dataset.findAndGetElement(DcmTagKey(group, element), value).bad() || value == nullptr)
        return {};
    const DcmEVR vr = value->ident();
    if (vr != EVR_OB && vr != EVR_UN) {
        OFString text;
        if (value->getOFStringArray(text).good() && !text.empty())
            return std::string(text.c_str(), text.length());
    }
    // Raw bytes of an unknown or unreadable value, as text.
    Uint8* bytes = nullptr;
    const Uint32 length = value->getLength();
    if (value->getUint8Array(bytes).good() && bytes != nullptr)
        return trimRight(std::string(reinterpret_cast<const char*>(bytes), length), true);
    char* chars = nullptr;
    if (value->getString(chars).good() && chars != nullptr)
        return trimRight(std::string(chars, length), true);
    return {};
}

double privateNumber(DcmItem& dataset, Uint16 group, Uint16 element, const char* creator)
{
    double value = 0.0;
    const std::string text = privateText(dataset, group, element, creator);
    if (text.empty() || !parseLeadingDouble(text, value) || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace

PetHeader readPetHeaderValues(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& acquisitions, bool* ok)
{
    PetHeader header;
    if (ok != nullptr)
        *ok = false;
    if (!safeToParse(path))
        return header;
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, 4096).bad())
        return header;
    DcmDataset* dataset = file->getDataset();
    if (dataset == nullptr)
        return header;
    if (ok != nullptr)
        *ok = true;
    DcmItem& ds = *dataset;
    header.units = textAll(ds, DCM_Units);
    header.decayCorrection = textAll(ds, DCM_DecayCorrection);
    header.correctedImage = textAll(ds, DCM_CorrectedImage);
    header.weightKg = number(ds, DCM_PatientWeight);
    header.heightM = number(ds, DCM_PatientSize);
    header.sex = textAll(ds, DCM_PatientSex);
    DcmItem* radio = nullptr;
    if (ds.findAndGetSequenceItem(DCM_RadiopharmaceuticalInformationSequence, radio, 0).good() &&
        radio != nullptr) {
        header.injectedDose = number(*radio, DCM_RadionuclideTotalDose);
        header.halfLife = number(*radio, DCM_RadionuclideHalfLife);
        header.injectionDateTime = textAll(*radio, DCM_RadiopharmaceuticalStartDateTime);
        header.injectionTime = textAll(*radio, DCM_RadiopharmaceuticalStartTime);
    }
    header.seriesDate = textAll(ds, DCM_SeriesDate);
    header.seriesTime = textAll(ds, DCM_SeriesTime);
    header.acquisitions = acquisitions;
    if (header.acquisitions.empty())
        header.acquisitions.emplace_back(textAll(ds, DCM_AcquisitionDate), textAll(ds, DCM_AcquisitionTime));
    header.geScanDateTime = privateText(ds, 0x0009, 0x100D, "GEMS_PETD_01");
    header.frameDurationMs = number(ds, DCM_ActualFrameDuration);
    header.philipsSuvFactor = privateNumber(ds, 0x7053, 0x1000, "Philips PET Private Group");
    header.philipsActivityFactor = privateNumber(ds, 0x7053, 0x1009, "Philips PET Private Group");
    return header;
}

PetQuantities readPetHeader(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& acquisitions)
{
    try {
        bool ok = false;
        PetHeader header = readPetHeaderValues(path, acquisitions, &ok);
        if (!ok) {
            PetQuantities failed;
            failed.error = "não deu para ler o cabeçalho do PET";
            return failed;
        }
        return qd::dicom::computeSuv(header);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        PetQuantities failed;
        failed.error = "não deu para ler o cabeçalho do PET";
        return failed;
    }
}

} // namespace qd::dicom
