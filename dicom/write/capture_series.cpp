// Secondary-capture series from screen pictures, and the template series of a
// shown volume.
#include "dicom/write/capture_series.h"

#include "dicom/header/tag_text.h"
#include "dicom/series_info.h"
#include "dicom/volume.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace qd::dicom {

namespace {

std::string newUid(const char* root)
{
    char buffer[100];
    dcmGenerateUniqueIdentifier(buffer, root);
    return buffer;
}

// The patient and study attributes a new series of the study repeats.
const DcmTagKey kCopied[] = {DCM_SpecificCharacterSet,   DCM_PatientName,     DCM_PatientID,
                             DCM_PatientBirthDate,       DCM_PatientSex,      DCM_PatientAge,
                             DCM_StudyInstanceUID,       DCM_StudyDate,       DCM_StudyTime,
                             DCM_StudyDescription,       DCM_StudyID,         DCM_AccessionNumber,
                             DCM_ReferringPhysicianName, DCM_InstitutionName, DCM_BodyPartExamined};

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// Saves to a hidden temporary name in the same folder, then links it under
// `path`: link() refuses an existing name, so nothing is ever overwritten.
bool saveWithoutReplacing(DcmFileFormat& file, const std::filesystem::path& path)
{
    const std::filesystem::path temporary = path.parent_path() / ("." + path.filename().string() + ".part");
    if (file.saveFile(temporary.c_str(), EXS_LittleEndianExplicit).bad()) {
        ::unlink(temporary.c_str());
        return false;
    }
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    ::unlink(temporary.c_str());
    return linked;
}

} // namespace

std::vector<std::string> writeCaptureSeries(const std::vector<CaptureImage>& images,
                                            const std::string& templateFile, const std::string& description,
                                            int seriesNumber, const std::string& folder, std::string* error,
                                            const std::string& seriesUid, int firstInstance)
{
    std::vector<std::string> written;
    const auto fail = [&](const std::string& text) {
        if (error)
            *error = text;
        return written;
    };
    DcmFileFormat source;
    if (!loadFileHeader(source, templateFile))
        return fail("não foi possível ler o arquivo de origem");
    DcmDataset* from = source.getDataset();
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::u8path(folder);
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return fail("não foi possível criar " + folder);

    const std::string series = seriesUid.empty() ? newUid(SITE_SERIES_UID_ROOT) : seriesUid;
    OFString modality;
    if (from->findAndGetOFString(DCM_Modality, modality).bad() || modality.empty())
        modality = "OT";
    int instance = firstInstance < 2 ? 1 : firstInstance;
    for (const CaptureImage& image : images) {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgb.size() < static_cast<std::size_t>(image.width) * image.height * 3)
            continue;
        DcmFileFormat file;
        DcmDataset* ds = file.getDataset();
        for (const DcmTagKey& key : kCopied) {
            DcmElement* element = nullptr;
            if (from->findAndGetElement(key, element).good() && element)
                ds->insert(static_cast<DcmElement*>(element->clone()), true);
        }
        OFString charset;
        ds->findAndGetOFString(DCM_SpecificCharacterSet, charset);
        if (!isAscii(description) && charset != "ISO_IR 192") {
            // The description is UTF-8: the copied texts follow it.
            if (charset.empty() || ds->convertToUTF8().bad())
                ds->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
        }
        const std::string sop = newUid(SITE_INSTANCE_UID_ROOT);
        ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
        ds->putAndInsertString(DCM_SOPInstanceUID, sop.c_str());
        ds->putAndInsertString(DCM_SeriesInstanceUID, series.c_str());
        ds->putAndInsertString(DCM_Modality, modality.c_str());
        ds->putAndInsertString(DCM_SeriesDescription, description.c_str());
        ds->putAndInsertString(DCM_SeriesNumber, std::to_string(seriesNumber).c_str());
        ds->putAndInsertString(DCM_InstanceNumber, std::to_string(instance).c_str());
        ds->putAndInsertString(DCM_ImageType, "DERIVED\\SECONDARY");
        ds->putAndInsertString(DCM_DerivationDescription, ("Orvane Pro: " + description).c_str());
        ds->putAndInsertString(DCM_ConversionType, "WSD");
        ds->putAndInsertString(DCM_PatientOrientation, "");
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 3);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "RGB");
        ds->putAndInsertUint16(DCM_PlanarConfiguration, 0);
        ds->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(image.height));
        ds->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(image.width));
        ds->putAndInsertUint16(DCM_BitsAllocated, 8);
        ds->putAndInsertUint16(DCM_BitsStored, 8);
        ds->putAndInsertUint16(DCM_HighBit, 7);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        if (image.pixelSpacing > 0) {
            const std::string s = std::to_string(image.pixelSpacing);
            ds->putAndInsertString(DCM_PixelSpacing, (s + "\\" + s).c_str());
        }
        const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 3;
        ds->putAndInsertUint8Array(DCM_PixelData, image.rgb.data(), static_cast<unsigned long>(bytes));
        const std::filesystem::path path = dir / (sop + ".dcm");
        if (!saveWithoutReplacing(file, path))
            return fail("não foi possível gravar " + path.string());
        written.push_back(path.string());
        ++instance;
    }
    if (written.empty())
        return fail("nenhuma imagem para gravar");
    return written;
}

int findSeriesOfVolume(const std::vector<SeriesInfo>& series, const Volume& volume)
{
    if (!volume.seriesUid.empty())
        for (std::size_t i = 0; i < series.size(); ++i)
            if (!series[i].images.empty() && series[i].seriesUid == volume.seriesUid &&
                (volume.studyUid.empty() || series[i].studyUid == volume.studyUid))
                return static_cast<int>(i);
    if (volume.studyUid.empty())
        return -1;
    for (std::size_t i = 0; i < series.size(); ++i)
        if (!series[i].images.empty() && series[i].studyUid == volume.studyUid)
            return static_cast<int>(i);
    return -1;
}

} // namespace qd::dicom
