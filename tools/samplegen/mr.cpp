// MR study of the phantom: T1 spin echo and multi-echo T2, both axial.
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

// Relaxation at 1.5 T (ms) and proton density, rough textbook values.
struct Relaxation
{
    double pd, t1, t2;
};

Relaxation relaxationOf(Tissue t)
{
    switch (t) {
    case Tissue::Air:
        return {0, 1, 1};
    case Tissue::Skin:
        return {0.8, 500, 60};
    case Tissue::Fat:
        return {1.0, 260, 85};
    case Tissue::Muscle:
        return {0.8, 870, 47};
    case Tissue::Lung:
        return {0.1, 1200, 30};
    case Tissue::CorticalBone:
        return {0.05, 1000, 1};
    case Tissue::Marrow:
        return {0.9, 350, 80};
    case Tissue::Aorta:
        return {0.05, 1200, 50}; // flow void
    case Tissue::Csf:
        return {1.0, 3000, 1500};
    case Tissue::Liver:
        return {0.75, 490, 43};
    case Tissue::Marker:
        return {1.0, 200, 100}; // an oil capsule
    }
    return {0, 1, 1};
}

// Spin echo signal scaled into 12 bits.
std::uint16_t signal(Tissue t, double tr, double te)
{
    const Relaxation r = relaxationOf(t);
    const double s = r.pd * (1 - std::exp(-tr / r.t1)) * std::exp(-te / r.t2);
    return std::uint16_t(std::clamp(std::lround(s * 3000), 0L, 4095L));
}

struct MrSeries
{
    std::string name; // file prefix
    std::string description;
    int number;
    double tr;
    std::vector<double> echoes;
    std::string sequenceName;
};

} // namespace

WriteResult writeMr(const MrOptions& o, const std::filesystem::path& dir)
{
    WriteResult r;
    if (o.columns < 8 || o.rows < 8 || o.columns > 2048 || o.rows > 2048 || o.slices < 1 || o.slices > 1000 ||
        !(o.sliceSpacing >= 0.5 && o.sliceSpacing <= 20) || !(o.fieldOfView > 0) || o.t2EchoTimes.empty() ||
        o.t2EchoTimes.size() > 16 || o.seed.empty()) {
        r.error = "MR options out of range";
        return r;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        r.error = dir.string() + ": cannot create folder: " + ec.message();
        return r;
    }

    // The CT geometry code places the slices; only the matrix differs.
    CtOptions geometry;
    geometry.columns = o.columns;
    geometry.rows = o.rows;
    geometry.slices = o.slices;
    geometry.sliceSpacing = o.sliceSpacing;
    geometry.fieldOfView = o.fieldOfView;
    const auto ps = ctPixelSpacing(geometry);

    // Tissue maps are shared by both series.
    const std::size_t frameSize = std::size_t(o.columns) * o.rows;
    std::vector<Tissue> tissue(frameSize * o.slices);
    parallelFor(o.slices, [&](int k) {
        const SliceGeometry g = ctSliceGeometry(geometry, k);
        Tissue* out = tissue.data() + frameSize * k;
        for (int j = 0; j < o.rows; ++j)
            for (int i = 0; i < o.columns; ++i)
                *out++ = tissueAt(add(g.position, add(scale(g.row, i * ps[1]), scale(g.column, j * ps[0]))));
        return std::string();
    });

    const std::vector<MrSeries> series{
        {"T1-", "T1 SE axial", 1, 500, {12}, "*se2d1"},
        {"T2-", "T2 multi-eco axial", 2, 3000, o.t2EchoTimes, "*se2d" + std::to_string(o.t2EchoTimes.size())},
    };
    const StudyInfo study{"FANTOMA^MR", "FANTOMA-MR", "RM Tórax fantoma", "2", "QD0002", o.seed};

    struct Job
    {
        const MrSeries* series;
        int slice;
        int echo;
        int instance;
    };
    std::vector<Job> jobs;
    for (const auto& s : series) {
        int instance = 1;
        for (int k = 0; k < o.slices; ++k)
            for (int e = 0; e < int(s.echoes.size()); ++e)
                jobs.push_back({&s, k, e, instance++});
    }
    for (const auto& job : jobs)
        r.files.push_back(dir / fileName({job.series->name, 4, ".dcm"}, job.instance));

    r.error = parallelFor(int(jobs.size()), [&](int n) -> std::string {
        const Job& job = jobs[std::size_t(n)];
        const MrSeries& s = *job.series;
        const double te = s.echoes[std::size_t(job.echo)];
        const std::string seriesUid = uidFromSeed(
            o.seed + "/mr/" + std::to_string(s.number) + "/" + std::to_string(o.columns) + "x" +
            std::to_string(o.rows) + "x" + std::to_string(o.slices) + "/" + formatDs(o.sliceSpacing) + "/" +
            formatDs(o.fieldOfView) + "/" + formatDsList(s.echoes));
        const SliceGeometry g = ctSliceGeometry(geometry, job.slice);

        std::vector<std::uint16_t> pixels(frameSize);
        const Tissue* t = tissue.data() + frameSize * job.slice;
        std::uint16_t maxValue = 0;
        for (std::size_t i = 0; i < frameSize; ++i) {
            pixels[i] = signal(t[i], s.tr, te);
            maxValue = std::max(maxValue, pixels[i]);
        }

        DcmFileFormat file;
        std::string error;
        Builder b(*file.getDataset(), error);
        b.str(DCM_SOPClassUID, UID_MRImageStorage)
            .str(DCM_SOPInstanceUID, uidFromSeed(seriesUid + "/" + std::to_string(job.instance)));
        putPatientStudy(b, study);
        putSeries(b, "MR", s.number, s.description, seriesUid);
        b.str(DCM_ProtocolName, "TORAX RM")
            .str(DCM_PatientPosition, "HFS")
            .str(DCM_FrameOfReferenceUID, uidFromSeed(o.seed + "/frame"))
            .str(DCM_PositionReferenceIndicator, "");
        putEquipment(b, "Fantoma RM 1.5T");
        const std::string time = std::to_string(93000 + 100 * s.number) + ".000000";
        b.str(DCM_ImageType, "ORIGINAL\\PRIMARY\\M\\NORM")
            .str(DCM_AcquisitionNumber, "1")
            .str(DCM_AcquisitionDate, kStudyDate)
            .str(DCM_AcquisitionTime, time)
            .str(DCM_ContentDate, kStudyDate)
            .str(DCM_ContentTime, time)
            .str(DCM_InstanceNumber, std::to_string(job.instance))
            .str(DCM_PixelSpacing, formatDs(ps[0]) + "\\" + formatDs(ps[1]))
            .str(DCM_ImageOrientationPatient, formatDs3(g.row) + "\\" + formatDs3(g.column))
            .str(DCM_ImagePositionPatient, formatDs3(g.position))
            .str(DCM_SliceThickness, formatDs(o.sliceSpacing * 0.8))
            .str(DCM_SpacingBetweenSlices, formatDs(o.sliceSpacing))
            .str(DCM_SliceLocation, formatDs(dot(g.position, g.normal)))
            .u16(DCM_SamplesPerPixel, 1)
            .str(DCM_PhotometricInterpretation, "MONOCHROME2")
            .u16(DCM_Rows, unsigned(o.rows))
            .u16(DCM_Columns, unsigned(o.columns))
            .u16(DCM_BitsAllocated, 16)
            .u16(DCM_BitsStored, 12)
            .u16(DCM_HighBit, 11)
            .u16(DCM_PixelRepresentation, 0)
            .str(DCM_BurnedInAnnotation, "NO")
            .str(DCM_ScanningSequence, "SE")
            .str(DCM_SequenceVariant, "NONE")
            .str(DCM_ScanOptions, "")
            .str(DCM_MRAcquisitionType, "2D")
            .str(DCM_SequenceName, s.sequenceName)
            .str(DCM_AngioFlag, "N")
            .str(DCM_RepetitionTime, formatDs(s.tr))
            .str(DCM_EchoTime, formatDs(te))
            .str(DCM_EchoNumbers, std::to_string(job.echo + 1))
            .str(DCM_EchoTrainLength, std::to_string(s.echoes.size()))
            .str(DCM_NumberOfAverages, "1")
            .str(DCM_ImagingFrequency, "63.87")
            .str(DCM_ImagedNucleus, "1H")
            .str(DCM_MagneticFieldStrength, "1.5")
            .str(DCM_NumberOfPhaseEncodingSteps, std::to_string(o.rows))
            .str(DCM_PercentSampling, "100")
            .str(DCM_PercentPhaseFieldOfView, "100")
            .str(DCM_PixelBandwidth, "130")
            .str(DCM_ReceiveCoilName, "BODY")
            .str(DCM_TransmitCoilName, "BODY")
            .str(DCM_InPlanePhaseEncodingDirection, "ROW")
            .str(DCM_FlipAngle, "90")
            .str(DCM_SAR, "0.5")
            .str(DCM_WindowCenter, std::to_string((maxValue + 1) / 2))
            .str(DCM_WindowWidth, std::to_string(std::max<int>(maxValue, 1)));
        if (b.ok()) {
            // AcquisitionMatrix: frequency rows, frequency columns, phase rows,
            // phase columns; phase encoding along the rows here.
            const Uint16 matrix[4] = {0, Uint16(o.columns), Uint16(o.rows), 0};
            file.getDataset()->putAndInsertUint16Array(DCM_AcquisitionMatrix, matrix, 4);
        }
        if (!b.ok())
            return r.files[std::size_t(n)].string() + ": " + error;
        if (OFCondition c = file.getDataset()->putAndInsertUint16Array(
                DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            c.bad())
            return std::string("cannot set pixel data: ") + c.text();
        return saveEncoded(file, r.files[std::size_t(n)], Encoding::Uncompressed, o.columns, o.rows, 1, 12,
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
