// Secondary Capture: an RGB colour map of the phantom's axial section.
#include "tools/samplegen/internal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <array>
#include <system_error>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

std::array<std::uint8_t, 3> colourOf(Tissue t)
{
    switch (t) {
    case Tissue::Air:
        return {0, 0, 0};
    case Tissue::Skin:
        return {230, 180, 160};
    case Tissue::Fat:
        return {180, 140, 90};
    case Tissue::Muscle:
        return {170, 40, 40};
    case Tissue::Lung:
        return {40, 60, 140};
    case Tissue::CorticalBone:
        return {245, 245, 245};
    case Tissue::Marrow:
        return {220, 200, 190};
    case Tissue::Aorta:
        return {230, 0, 30};
    case Tissue::Csf:
        return {80, 180, 230};
    case Tissue::Liver:
        return {120, 50, 30};
    case Tissue::Marker:
        return {255, 220, 0};
    }
    return {0, 0, 0};
}

} // namespace

WriteResult writeSecondaryCapture(const ScOptions& o, const std::filesystem::path& path)
{
    WriteResult r;
    if (o.columns < 8 || o.rows < 8 || o.columns > 4096 || o.rows > 4096 || o.seed.empty() ||
        o.seriesNumber < 1) {
        r.error = "secondary capture options out of range";
        return r;
    }
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        r.error = path.parent_path().string() + ": cannot create folder: " + ec.message();
        return r;
    }

    // Radiological display: patient left on the image right, anterior on top;
    // a 360 mm square through the marker's level.
    const double fov = 360;
    const double z = marker().centre.z;
    std::vector<std::uint8_t> rgb(std::size_t(o.columns) * o.rows * 3);
    std::uint8_t* out = rgb.data();
    for (int j = 0; j < o.rows; ++j) {
        for (int i = 0; i < o.columns; ++i) {
            const Vec3 p{-fov / 2 + (i + 0.5) * fov / o.columns, -fov / 2 + (j + 0.5) * fov / o.rows, z};
            const auto c = colourOf(tissueAt(p));
            *out++ = c[0];
            *out++ = c[1];
            *out++ = c[2];
        }
    }

    const std::string seriesUid = uidFromSeed(o.seed + "/sc/" + std::to_string(o.seriesNumber) + "/" +
                                              std::to_string(o.columns) + "x" + std::to_string(o.rows));
    const StudyInfo study = ctStudyInfo(o.seed);
    DcmFileFormat file;
    std::string error;
    Builder b(*file.getDataset(), error);
    b.str(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage)
        .str(DCM_SOPInstanceUID, uidFromSeed(seriesUid + "/1"));
    putPatientStudy(b, study);
    putSeries(b, "OT", o.seriesNumber, "Mapa de tecidos", seriesUid);
    putEquipment(b, "Fantoma CT 64");
    b.str(DCM_ConversionType, "WSD")
        .str(DCM_SecondaryCaptureDeviceManufacturer, kManufacturer)
        .str(DCM_SecondaryCaptureDeviceManufacturerModelName, "qd-samplegen")
        .str(DCM_SecondaryCaptureDeviceSoftwareVersions, "1")
        .str(DCM_DateOfSecondaryCapture, kStudyDate)
        .str(DCM_TimeOfSecondaryCapture, "094500")
        .str(DCM_ImageType, "DERIVED\\SECONDARY")
        .str(DCM_InstanceNumber, "1")
        .str(DCM_PatientOrientation, "L\\P")
        .str(DCM_ContentDate, kStudyDate)
        .str(DCM_ContentTime, "094500")
        .str(DCM_BurnedInAnnotation, "NO")
        .u16(DCM_SamplesPerPixel, 3)
        .str(DCM_PhotometricInterpretation, "RGB")
        .u16(DCM_PlanarConfiguration, 0)
        .u16(DCM_Rows, unsigned(o.rows))
        .u16(DCM_Columns, unsigned(o.columns))
        .u16(DCM_BitsAllocated, 8)
        .u16(DCM_BitsStored, 8)
        .u16(DCM_HighBit, 7)
        .u16(DCM_PixelRepresentation, 0);
    if (!b.ok()) {
        r.error = path.string() + ": " + error;
        return r;
    }
    if (OFCondition c = file.getDataset()->putAndInsertUint8Array(DCM_PixelData, rgb.data(),
                                                                  static_cast<unsigned long>(rgb.size()));
        c.bad()) {
        r.error = std::string("cannot set pixel data: ") + c.text();
        return r;
    }
    r.error = saveEncoded(file, path, Encoding::Uncompressed, o.columns, o.rows, 1, 8, false);
    if (r.error.empty()) {
        r.files.push_back(path);
        r.bytes = std::filesystem::file_size(path, ec);
    }
    return r;
}

} // namespace qd::tools::samplegen
