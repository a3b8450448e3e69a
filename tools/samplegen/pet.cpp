// PET Image Storage series of the phantom: uptake in Bq/ml sampled on an axial
// grid, in the CT study's frame of reference unless asked otherwise.
#include "tools/samplegen/internal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

constexpr int kTopUptake = 30000;

// Activity concentration (Bq/ml) of a tissue one hour after the injection.
int uptakeOf(Tissue t)
{
    switch (t) {
    case Tissue::Air:
    case Tissue::Lung:
        return 300;
    case Tissue::Marker:
        return kTopUptake;
    case Tissue::Liver:
        return 9000;
    case Tissue::Aorta:
        return 6000;
    case Tissue::Muscle:
        return 3000;
    case Tissue::CorticalBone:
    case Tissue::Marrow:
        return 4000;
    default:
        return 1500;
    }
}

} // namespace

WriteResult writePet(const PetOptions& o, const std::filesystem::path& dir)
{
    WriteResult r;
    if (o.columns < 2 || o.rows < 2 || o.slices < 1 || o.columns > 1024 || o.rows > 1024 || o.slices > 2000 ||
        !(o.sliceSpacing > 0) || !(o.fieldOfView > 0)) {
        r.error = "PET: bad matrix, spacing or field of view";
        return r;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        r.error = dir.string() + ": cannot create folder: " + ec.message();
        return r;
    }
    // The CT's axial geometry gives the slice planes.
    CtOptions geometry;
    geometry.columns = o.columns;
    geometry.rows = o.rows;
    geometry.slices = o.slices;
    geometry.sliceSpacing = o.sliceSpacing;
    geometry.fieldOfView = o.fieldOfView;
    geometry.centre = o.centre;
    const auto ps = ctPixelSpacing(geometry);
    const std::string seriesUid =
        uidFromSeed(o.seed + "/pet/" + std::to_string(o.seriesNumber) + "/" + std::to_string(o.columns) +
                    "x" + std::to_string(o.rows) + "x" + std::to_string(o.slices) + "/" +
                    formatDs(o.sliceSpacing) + "/" + formatDs(o.fieldOfView) + "/" + formatDs3(o.centre) +
                    (o.ownFrame ? "/proprio" : "") + (o.withSuv ? "/suv" : "") + "/" + o.seriesDescription);
    const std::string frame = uidFromSeed(o.seed + (o.ownFrame ? "/pet-frame" : "/frame"));
    for (int k = 0; k < o.slices; ++k)
        r.files.push_back(dir / fileName({"PT-", 4, ".dcm"}, k + 1));

    r.error = parallelFor(o.slices, [&](int k) -> std::string {
        const SliceGeometry g = ctSliceGeometry(geometry, k);
        std::vector<std::uint16_t> pixels(std::size_t(o.columns) * std::size_t(o.rows));
        for (int j = 0; j < o.rows; ++j)
            for (int i = 0; i < o.columns; ++i) {
                const Vec3 p = add(g.position, add(scale(g.row, i * ps[1]), scale(g.column, j * ps[0])));
                const auto v = std::uint16_t(uptakeOf(tissueAt(p)));
                pixels[std::size_t(j) * std::size_t(o.columns) + std::size_t(i)] = v;
            }
        DcmFileFormat file;
        std::string error;
        Builder b(*file.getDataset(), error);
        b.str(DCM_SOPClassUID, UID_PositronEmissionTomographyImageStorage)
            .str(DCM_SOPInstanceUID, uidFromSeed(seriesUid + "/" + std::to_string(k + 1)));
        putPatientStudy(b, ctStudyInfo(o.seed));
        putSeries(b, "PT", o.seriesNumber, o.seriesDescription, seriesUid);
        b.str(DCM_PatientPosition, "HFS")
            .str(DCM_FrameOfReferenceUID, frame)
            .str(DCM_PositionReferenceIndicator, "");
        putEquipment(b, "Fantoma PET");
        b.str(DCM_ImageType, "ORIGINAL\\PRIMARY")
            .str(DCM_AcquisitionDate, kStudyDate)
            .str(DCM_AcquisitionTime, "093000")
            .str(DCM_ContentDate, kStudyDate)
            .str(DCM_ContentTime, "093000")
            .str(DCM_InstanceNumber, std::to_string(k + 1))
            .u16(DCM_ImageIndex, unsigned(k + 1))
            .u16(DCM_NumberOfSlices, unsigned(o.slices))
            .str(DCM_PixelSpacing, formatDs(ps[0]) + "\\" + formatDs(ps[1]))
            .str(DCM_ImageOrientationPatient, formatDs3(g.row) + "\\" + formatDs3(g.column))
            .str(DCM_ImagePositionPatient, formatDs3(g.position))
            .str(DCM_SliceThickness, formatDs(o.sliceSpacing))
            .str(DCM_SliceLocation, formatDs(dot(g.position, g.normal)))
            .u16(DCM_SamplesPerPixel, 1)
            .str(DCM_PhotometricInterpretation, "MONOCHROME2")
            .u16(DCM_Rows, unsigned(o.rows))
            .u16(DCM_Columns, unsigned(o.columns))
            .u16(DCM_BitsAllocated, 16)
            .u16(DCM_BitsStored, 16)
            .u16(DCM_HighBit, 15)
            .u16(DCM_PixelRepresentation, 0)
            .str(DCM_RescaleIntercept, "0")
            .str(DCM_RescaleSlope, "1")
            .str(DCM_SeriesType, "WHOLE BODY\\IMAGE")
            .str(DCM_CorrectedImage, "ATTN\\DECY")
            .str(DCM_CountsSource, "EMISSION")
            // One window for the series, up to the hottest uptake (the marker).
            .str(DCM_WindowCenter, std::to_string(kTopUptake / 2))
            .str(DCM_WindowWidth, std::to_string(kTopUptake));
        if (o.withSuv) {
            b.str(DCM_Units, "BQML").str(DCM_DecayCorrection, "START").str(DCM_PatientWeight, "70");
            Builder radio = b.addItem(DCM_RadiopharmaceuticalInformationSequence);
            radio.str(DCM_Radiopharmaceutical, "Fludeoxyglucose")
                .str(DCM_RadiopharmaceuticalStartTime, "083000")
                .str(DCM_RadionuclideTotalDose, "370000000")
                .str(DCM_RadionuclideHalfLife, "6586.2");
        } else {
            b.str(DCM_Units, "CNTS").str(DCM_DecayCorrection, "NONE");
        }
        if (!b.ok())
            return r.files[std::size_t(k)].string() + ": " + error;
        if (OFCondition c = file.getDataset()->putAndInsertUint16Array(
                DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            c.bad())
            return std::string("cannot set pixel data: ") + c.text();
        return saveEncoded(file, r.files[std::size_t(k)], Encoding::Uncompressed, o.columns, o.rows, 1, 16,
                           false);
    });
    if (!r.error.empty()) {
        r.files.clear();
        return r;
    }
    for (const auto& f : r.files)
        r.bytes += std::filesystem::file_size(f, ec);
    return r;
}

} // namespace qd::tools::samplegen
