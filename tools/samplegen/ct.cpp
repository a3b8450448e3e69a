// CT Image Storage series and the Enhanced CT multi-frame of the phantom.
#include "tools/samplegen/internal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <system_error>

namespace qd::tools::samplegen {

using namespace detail;

namespace {

constexpr int kMinHu = -1024; // stored 0 with RescaleIntercept -1024
constexpr int kMaxHu = 3071;  // stored 4095, the top of 12 bits

// Every option that changes the pixels or the attributes, so distinct
// volumes never share series or instance UIDs.
std::string canonical(const CtOptions& o)
{
    const auto ps = ctPixelSpacing(o);
    return std::to_string(o.columns) + "x" + std::to_string(o.rows) + "x" + std::to_string(o.slices) + "/" +
           formatDs(o.sliceSpacing) + "/" + formatDs(o.sliceThickness) + "/" + formatDs(ps[0]) + "\\" +
           formatDs(ps[1]) + "/" + formatDs3(o.centre) + "/" + std::string(planeName(o.plane)) + "/" +
           formatDs(o.angleDegrees) + "/" + (o.signedPixels ? "s" : "u") + "/" + formatDs(o.noiseHu) + "/" +
           std::string(encodingName(o.encoding)) + "/" + std::to_string(o.seriesNumber) + "/" +
           o.seriesDescription + (o.table ? "/mesa" : "") + (o.outsideField ? "/campo" : "");
}

std::string describe(const CtOptions& o)
{
    if (!o.seriesDescription.empty())
        return o.seriesDescription;
    std::string d = std::string(planeName(o.plane)) + " " + formatDs(o.sliceSpacing) + " mm";
    d[0] = char(std::toupper(d[0]));
    if (o.encoding != Encoding::Uncompressed)
        d += " " + std::string(encodingName(o.encoding));
    return d;
}

double sliceThickness(const CtOptions& o)
{
    return o.sliceThickness > 0 ? o.sliceThickness : o.sliceSpacing;
}

// Distance between the slice planes (below the table travel when tilted).
double planeSpacing(const CtOptions& o)
{
    if (o.plane != Plane::Tilt)
        return o.sliceSpacing;
    return roundDs(o.sliceSpacing * std::cos(o.angleDegrees * std::numbers::pi / 180.0));
}

// "HHMMSS.FFFFFF" of the study time plus seconds.
std::string timeAfter(double seconds)
{
    const double t = 9 * 3600 + 30 * 60 + seconds;
    const int whole = int(t);
    const int micro = int(std::lround((t - whole) * 1e6));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d.%06d", whole / 3600, whole / 60 % 60, whole % 60, micro);
    return buf;
}

int bitsStored(const CtOptions& o)
{
    return o.signedPixels ? 16 : 12;
}

// Samples slice k of the model into stored values (HU + 1024).
void sampleSlice(const CtOptions& o, int k, std::uint16_t* out)
{
    const SliceGeometry g = ctSliceGeometry(o, k);
    const auto ps = ctPixelSpacing(o);
    // Same noise for every series of a seed: the variants stay re-encodings.
    const std::uint64_t noiseSeed = hash64(o.seed);
    const int lowest = o.signedPixels ? -3024 : kMinHu;
    // The reconstruction circle: inscribed in the image, centred on it.
    const double fieldRadius = std::min(o.columns * ps[1], o.rows * ps[0]) / 2.0;
    const double centreI = (o.columns - 1) / 2.0;
    const double centreJ = (o.rows - 1) / 2.0;
    for (int j = 0; j < o.rows; ++j) {
        for (int i = 0; i < o.columns; ++i) {
            const Vec3 p{g.position.x + i * ps[1] * g.row.x + j * ps[0] * g.column.x,
                         g.position.y + i * ps[1] * g.row.y + j * ps[0] * g.column.y,
                         g.position.z + i * ps[1] * g.row.z + j * ps[0] * g.column.z};
            int hu = huAt(p);
            if (o.table && p.y >= kTableFrontY && p.y <= kTableBackY && std::abs(p.x) <= kTableHalfWidth)
                hu = kTableHu;
            if (o.noiseHu > 0)
                hu += int(std::lround(
                    o.noiseHu * hashNoise(noiseSeed, std::uint64_t(k), std::uint64_t(j), std::uint64_t(i))));
            if (o.outsideField && std::hypot((i - centreI) * ps[1], (j - centreJ) * ps[0]) > fieldRadius)
                hu = -3024;
            hu = std::clamp(hu, lowest, kMaxHu);
            *out++ = std::uint16_t(hu - kMinHu);
        }
    }
}

void putPixelModule(Builder& b, const CtOptions& o)
{
    const int bits = bitsStored(o);
    b.u16(DCM_SamplesPerPixel, 1)
        .str(DCM_PhotometricInterpretation, "MONOCHROME2")
        .u16(DCM_Rows, unsigned(o.rows))
        .u16(DCM_Columns, unsigned(o.columns))
        .u16(DCM_BitsAllocated, 16)
        .u16(DCM_BitsStored, unsigned(bits))
        .u16(DCM_HighBit, unsigned(bits - 1))
        .u16(DCM_PixelRepresentation, o.signedPixels ? 1 : 0);
}

void putSeriesLevel(Builder& b, const CtOptions& o, const std::string& seriesUid)
{
    const StudyInfo study = ctStudyInfo(o.seed);
    putPatientStudy(b, study);
    putSeries(b, "CT", o.seriesNumber, describe(o), seriesUid);
    b.str(DCM_ProtocolName, "TORAX ROTINA")
        .str(DCM_PatientPosition, "HFS")
        .str(DCM_FrameOfReferenceUID, uidFromSeed(o.seed + "/frame"))
        .str(DCM_PositionReferenceIndicator, "");
    putEquipment(b, "Fantoma CT 64");
}

std::string prepareDir(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return dir.string() + ": cannot create folder: " + ec.message();
    return {};
}

void addSize(WriteResult& r)
{
    for (const auto& f : r.files) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(f, ec);
        if (!ec)
            r.bytes += n;
    }
}

} // namespace

WriteResult writeCt(const CtOptions& o, const std::filesystem::path& dir, const FileNaming& naming)
{
    WriteResult r;
    if (r.error = checkCtOptions(o); !r.error.empty())
        return r;
    if (r.error = prepareDir(dir); !r.error.empty())
        return r;
    const std::string seriesUid = uidFromSeed(o.seed + "/series/" + canonical(o));
    const auto ps = ctPixelSpacing(o);
    const double tilt = o.plane == Plane::Tilt ? o.angleDegrees : 0.0;
    const bool reformat = o.plane == Plane::Coronal || o.plane == Plane::Sagittal;
    r.files.resize(std::size_t(o.slices));
    for (int k = 0; k < o.slices; ++k)
        r.files[std::size_t(k)] = dir / fileName(naming, k + 1);

    r.error = parallelFor(o.slices, [&](int k) -> std::string {
        DcmFileFormat file;
        std::string error;
        Builder b(*file.getDataset(), error);
        const SliceGeometry g = ctSliceGeometry(o, k);
        const std::string time = timeAfter(5 + 0.5 * k);
        b.str(DCM_SOPClassUID, UID_CTImageStorage)
            .str(DCM_SOPInstanceUID, uidFromSeed(seriesUid + "/" + std::to_string(k + 1)));
        putSeriesLevel(b, o, seriesUid);
        b.str(DCM_ImageType, reformat ? "DERIVED\\SECONDARY\\REFORMATTED" : "ORIGINAL\\PRIMARY\\AXIAL")
            .str(DCM_AcquisitionNumber, "1")
            .str(DCM_AcquisitionDate, kStudyDate)
            .str(DCM_AcquisitionTime, time)
            .str(DCM_ContentDate, kStudyDate)
            .str(DCM_ContentTime, time)
            .str(DCM_InstanceNumber, std::to_string(k + 1))
            .str(DCM_ImagesInAcquisition, std::to_string(o.slices))
            .str(DCM_BurnedInAnnotation, "NO")
            .str(DCM_PixelSpacing, formatDs(ps[0]) + "\\" + formatDs(ps[1]))
            .str(DCM_ImageOrientationPatient, formatDs3(g.row) + "\\" + formatDs3(g.column))
            .str(DCM_ImagePositionPatient, formatDs3(g.position))
            .str(DCM_SliceThickness, formatDs(sliceThickness(o)))
            .str(DCM_SpacingBetweenSlices, formatDs(planeSpacing(o)))
            .str(DCM_SliceLocation, formatDs(dot(g.position, g.normal)));
        putPixelModule(b, o);
        b.str(DCM_RescaleIntercept, std::to_string(kMinHu))
            .str(DCM_RescaleSlope, "1")
            .str(DCM_RescaleType, "HU")
            .str(DCM_KVP, "120")
            .str(DCM_DataCollectionDiameter, "500")
            .str(DCM_ReconstructionDiameter, formatDs(std::max(o.columns * ps[1], o.rows * ps[0])))
            .str(DCM_DistanceSourceToDetector, "1040")
            .str(DCM_DistanceSourceToPatient, "570")
            .str(DCM_GantryDetectorTilt, formatDs(tilt))
            .str(DCM_TableHeight, "150")
            .str(DCM_RotationDirection, "CW")
            .str(DCM_ExposureTime, "500")
            .str(DCM_XRayTubeCurrent, "200")
            .str(DCM_Exposure, "100")
            .str(DCM_FilterType, "BODY")
            .str(DCM_GeneratorPower, "24")
            .str(DCM_FocalSpots, "1.2")
            .str(DCM_ConvolutionKernel, "STANDARD")
            .fd(DCM_RevolutionTime, 0.5)
            .fd(DCM_SingleCollimationWidth, 0.625)
            .fd(DCM_TotalCollimationWidth, 40)
            .fd(DCM_TableSpeed, 80)
            .fd(DCM_SpiralPitchFactor, 1)
            .str(DCM_WindowCenter, "40\\-600")
            .str(DCM_WindowWidth, "400\\1500")
            .str(DCM_WindowCenterWidthExplanation, "MEDIASTINO\\PULMAO")
            .str(DCM_LossyImageCompression, "00");
        if (!b.ok())
            return r.files[std::size_t(k)].string() + ": " + error;

        std::vector<std::uint16_t> pixels(std::size_t(o.columns) * o.rows);
        sampleSlice(o, k, pixels.data());
        if (OFCondition c = file.getDataset()->putAndInsertUint16Array(
                DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            c.bad())
            return std::string("cannot set pixel data: ") + c.text();
        return saveEncoded(file, r.files[std::size_t(k)], o.encoding, o.columns, o.rows, 1, bitsStored(o),
                           o.signedPixels);
    });
    if (r.error.empty())
        addSize(r);
    else
        r.files.clear();
    return r;
}

WriteResult writeEnhancedCt(const CtOptions& o, const std::filesystem::path& path)
{
    WriteResult r;
    if (r.error = checkCtOptions(o); !r.error.empty())
        return r;
    if (path.has_parent_path()) {
        if (r.error = prepareDir(path.parent_path()); !r.error.empty())
            return r;
    }
    const std::string seriesUid = uidFromSeed(o.seed + "/enhanced/" + canonical(o));
    const std::string dimensionUid = uidFromSeed(seriesUid + "/dimensions");
    const auto ps = ctPixelSpacing(o);
    const double tilt = o.plane == Plane::Tilt ? o.angleDegrees : 0.0;
    const std::string acquired = std::string(kStudyDate) + timeAfter(5);

    DcmFileFormat file;
    std::string error;
    Builder b(*file.getDataset(), error);
    b.str(DCM_SOPClassUID, UID_EnhancedCTImageStorage).str(DCM_SOPInstanceUID, uidFromSeed(seriesUid + "/1"));
    putSeriesLevel(b, o, seriesUid);
    b.str(DCM_ImageType, "ORIGINAL\\PRIMARY\\VOLUME\\NONE")
        .str(DCM_PixelPresentation, "MONOCHROME")
        .str(DCM_VolumetricProperties, "VOLUME")
        .str(DCM_VolumeBasedCalculationTechnique, "NONE")
        .str(DCM_AcquisitionNumber, "1")
        .str(DCM_AcquisitionDateTime, acquired)
        .fd(DCM_AcquisitionDuration, 0.5 * o.slices)
        .str(DCM_ContentQualification, "PRODUCT")
        .str(DCM_InstanceNumber, "1")
        .str(DCM_ContentDate, kStudyDate)
        .str(DCM_ContentTime, timeAfter(5))
        .str(DCM_NumberOfFrames, std::to_string(o.slices))
        .str(DCM_BurnedInAnnotation, "NO")
        .str(DCM_LossyImageCompression, "00")
        .str(DCM_PresentationLUTShape, "IDENTITY");
    putPixelModule(b, o);
    b.emptySeq(DCM_AcquisitionContextSequence);

    b.addItem(DCM_DimensionOrganizationSequence).str(DCM_DimensionOrganizationUID, dimensionUid);
    b.str(DCM_DimensionOrganizationType, "3D");
    b.addItem(DCM_DimensionIndexSequence)
        .str(DCM_DimensionOrganizationUID, dimensionUid)
        .at(DCM_DimensionIndexPointer, DCM_StackID)
        .at(DCM_FunctionalGroupPointer, DCM_FrameContentSequence)
        .str(DCM_DimensionDescriptionLabel, "Stack ID");
    b.addItem(DCM_DimensionIndexSequence)
        .str(DCM_DimensionOrganizationUID, dimensionUid)
        .at(DCM_DimensionIndexPointer, DCM_InStackPositionNumber)
        .at(DCM_FunctionalGroupPointer, DCM_FrameContentSequence)
        .str(DCM_DimensionDescriptionLabel, "In-Stack Position Number");

    Builder shared = b.addItem(DCM_SharedFunctionalGroupsSequence);
    const SliceGeometry g0 = ctSliceGeometry(o, 0);
    shared.addItem(DCM_PixelMeasuresSequence)
        .str(DCM_PixelSpacing, formatDs(ps[0]) + "\\" + formatDs(ps[1]))
        .str(DCM_SliceThickness, formatDs(sliceThickness(o)))
        .str(DCM_SpacingBetweenSlices, formatDs(planeSpacing(o)));
    shared.addItem(DCM_PlaneOrientationSequence)
        .str(DCM_ImageOrientationPatient, formatDs3(g0.row) + "\\" + formatDs3(g0.column));
    shared.addItem(DCM_PixelValueTransformationSequence)
        .str(DCM_RescaleIntercept, std::to_string(kMinHu))
        .str(DCM_RescaleSlope, "1")
        .str(DCM_RescaleType, "HU");
    shared.addItem(DCM_FrameVOILUTSequence)
        .str(DCM_WindowCenter, "40\\-600")
        .str(DCM_WindowWidth, "400\\1500")
        .str(DCM_WindowCenterWidthExplanation, "MEDIASTINO\\PULMAO");
    shared.addItem(DCM_CTImageFrameTypeSequence)
        .str(DCM_FrameType, "ORIGINAL\\PRIMARY\\VOLUME\\NONE")
        .str(DCM_PixelPresentation, "MONOCHROME")
        .str(DCM_VolumetricProperties, "VOLUME")
        .str(DCM_VolumeBasedCalculationTechnique, "NONE");
    shared.addItem(DCM_CTAcquisitionTypeSequence)
        .str(DCM_AcquisitionType, "SPIRAL")
        .str(DCM_ConstantVolumeFlag, "NO")
        .str(DCM_FluoroscopyFlag, "NO");
    shared.addItem(DCM_CTAcquisitionDetailsSequence)
        .str(DCM_DataCollectionDiameter, "500")
        .str(DCM_GantryDetectorTilt, formatDs(tilt))
        .str(DCM_TableHeight, "150")
        .str(DCM_RotationDirection, "CW")
        .fd(DCM_RevolutionTime, 0.5)
        .fd(DCM_SingleCollimationWidth, 0.625)
        .fd(DCM_TotalCollimationWidth, 40);
    shared.addItem(DCM_CTTableDynamicsSequence)
        .fd(DCM_TableSpeed, 80)
        .fd(DCM_TableFeedPerRotation, 40)
        .fd(DCM_SpiralPitchFactor, 1);
    shared.addItem(DCM_CTGeometrySequence)
        .str(DCM_DistanceSourceToDetector, "1040")
        .fd(DCM_DistanceSourceToDataCollectionCenter, 570);
    shared.addItem(DCM_CTReconstructionSequence)
        .str(DCM_ReconstructionAlgorithm, "FILTER_BACK_PROJ")
        .str(DCM_ConvolutionKernel, "STANDARD")
        .str(DCM_ConvolutionKernelGroup, "SOFT_TISSUE")
        .str(DCM_ReconstructionDiameter, formatDs(std::max(o.columns * ps[1], o.rows * ps[0])))
        .fds(DCM_ReconstructionPixelSpacing, {ps[0], ps[1]})
        .fd(DCM_ReconstructionAngle, 360);
    shared.addItem(DCM_CTExposureSequence)
        .fd(DCM_ExposureTimeInms, 500)
        .fd(DCM_XRayTubeCurrentInmA, 200)
        .fd(DCM_ExposureInmAs, 100)
        .str(DCM_ExposureModulationType, "NONE")
        .fd(DCM_CTDIvol, 10);
    shared.addItem(DCM_CTXRayDetailsSequence)
        .str(DCM_KVP, "120")
        .str(DCM_FocalSpots, "1.2")
        .str(DCM_FilterType, "BODY")
        .str(DCM_FilterMaterial, "ALUMINUM");

    for (int k = 0; k < o.slices && b.ok(); ++k) {
        const SliceGeometry g = ctSliceGeometry(o, k);
        const std::string when = std::string(kStudyDate) + timeAfter(5 + 0.5 * k);
        Builder frame = b.addItem(DCM_PerFrameFunctionalGroupsSequence);
        frame.addItem(DCM_FrameContentSequence)
            .u16(DCM_FrameAcquisitionNumber, 1)
            .str(DCM_FrameReferenceDateTime, when)
            .str(DCM_FrameAcquisitionDateTime, when)
            .fd(DCM_FrameAcquisitionDuration, 500)
            .str(DCM_StackID, "1")
            .u32(DCM_InStackPositionNumber, unsigned(k + 1))
            .u32s(DCM_DimensionIndexValues, {1u, std::uint32_t(k + 1)});
        frame.addItem(DCM_PlanePositionSequence).str(DCM_ImagePositionPatient, formatDs3(g.position));
        const Vec3 centre = add(g.position, add(scale(g.row, (o.columns - 1) / 2.0 * ps[1]),
                                                scale(g.column, (o.rows - 1) / 2.0 * ps[0])));
        frame.addItem(DCM_CTPositionSequence)
            .fd(DCM_TablePosition, roundDs(centre.z))
            .fds(DCM_ReconstructionTargetCenterPatient, {centre.x, centre.y, centre.z})
            .fds(DCM_DataCollectionCenterPatient, {0, 0, centre.z});
    }
    if (!b.ok()) {
        r.error = path.string() + ": " + error;
        return r;
    }

    const std::size_t frameSize = std::size_t(o.columns) * o.rows;
    std::vector<std::uint16_t> pixels(frameSize * o.slices);
    parallelFor(o.slices, [&](int k) {
        sampleSlice(o, k, pixels.data() + frameSize * k);
        return std::string();
    });
    if (OFCondition c = file.getDataset()->putAndInsertUint16Array(DCM_PixelData, pixels.data(),
                                                                   static_cast<unsigned long>(pixels.size()));
        c.bad()) {
        r.error = std::string("cannot set pixel data: ") + c.text();
        return r;
    }
    pixels = {};
    r.error = saveEncoded(file, path, o.encoding, o.columns, o.rows, o.slices, bitsStored(o), o.signedPixels);
    if (r.error.empty()) {
        r.files.push_back(path);
        addSize(r);
    }
    return r;
}

} // namespace qd::tools::samplegen
