// Deterministic synthetic DICOM studies for tests, benchmarks and demos.
//
// Every object is sampled from one continuous body phantom defined in DICOM
// patient coordinates (LPS, millimetres: +x patient left, +y posterior,
// +z head), so an acquisition in any plane shows the same anatomy at the same
// patient coordinates. The same options always give byte-identical files:
// UIDs derive from a seed text and all dates and times are fixed.
//
// Functions return an error text (empty on success) or a result whose
// `error` member is that text.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qd::tools::samplegen {

struct Vec3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

// ---------------------------------------------------------------- phantom --

enum class Tissue : std::uint8_t {
    Air,
    Skin,
    Fat,
    Muscle,
    Lung,
    CorticalBone,
    Marrow,
    Aorta, // with contrast
    Csf,
    Liver,
    Marker, // the asymmetric orientation cube
};

// Tissue at a patient point (LPS, mm).
Tissue tissueAt(const Vec3& patient);
// Hounsfield value of a tissue, and of the model at a patient point.
int huOf(Tissue tissue);
int huAt(const Vec3& patient);

// The orientation marker: an axis-aligned cube on the patient's left,
// anterior side, in the head-ward part of the default volumes.
struct Marker
{
    Vec3 centre;
    double side = 0; // mm
    int hu = 0;
};
Marker marker();

// -------------------------------------------------------------- geometry --

enum class Plane { Axial, Coronal, Sagittal, Oblique, Tilt };
std::string_view planeName(Plane plane);
bool parsePlane(std::string_view text, Plane& plane);

// Pixel data encodings; all of them are lossless.
enum class Encoding { Uncompressed, Jpeg2000Lossless, JpegLsLossless, RleLossless, JpegLossless };
std::string_view encodingName(Encoding encoding);
std::string_view transferSyntaxUid(Encoding encoding);

struct CtOptions
{
    int columns = 512;
    int rows = 512;
    int slices = 60;
    // Distance between slice planes in mm (0.5 to 5). With Plane::Tilt it is
    // the table travel along +z; the planes are then sliceSpacing*cos(angle)
    // apart.
    double sliceSpacing = 2.5;
    double sliceThickness = 0; // mm; 0 = sliceSpacing
    // DICOM PixelSpacing order: between rows, between columns (mm).
    // A zero takes fieldOfView / matrix size.
    std::array<double, 2> pixelSpacing{0, 0};
    double fieldOfView = 360; // mm
    Vec3 centre;              // patient point at the centre of the volume
    Plane plane = Plane::Axial;
    // Oblique: rotation of the axial frame about the axis (1,1,1).
    // Tilt: gantry tilt about the patient x axis (GantryDetectorTilt).
    double angleDegrees = 20;
    bool signedPixels = false; // PixelRepresentation 1, BitsStored 16
    double noiseHu = 0;        // deterministic noise added to the model
    Encoding encoding = Encoding::Uncompressed;
    std::string seed = "orvane-ct"; // patient, study and frame of reference
    int seriesNumber = 1;
    std::string seriesDescription; // empty = derived from plane and encoding
    // A patient table under the back: a slab kTableHu dense, 10 mm thick,
    // 15 mm behind the body, 220 mm wide, along the whole scan.
    bool table = false;
    // The scanner's outside-field value (-3024 HU, with signedPixels; else
    // the lowest stored value) outside the circle inscribed in each image.
    bool outsideField = false;
};

// HU of the table slab of CtOptions::table, and its patient y range (mm).
inline constexpr int kTableHu = 400;
inline constexpr double kTableFrontY = 130;
inline constexpr double kTableBackY = 140;
inline constexpr double kTableHalfWidth = 110;

struct SliceGeometry
{
    Vec3 position; // ImagePositionPatient (centre of the first pixel)
    Vec3 row;      // direction of increasing column index
    Vec3 column;   // direction of increasing row index
    Vec3 normal;   // row x column
};

// Geometry of slice k (0-based) exactly as written to the files.
SliceGeometry ctSliceGeometry(const CtOptions& options, int k);
// The in-plane spacing actually used, in PixelSpacing order.
std::array<double, 2> ctPixelSpacing(const CtOptions& options);
// Argument problems (empty when the options are usable).
std::string checkCtOptions(const CtOptions& options);

struct PetOptions
{
    int columns = 128;
    int rows = 128;
    int slices = 30;
    double sliceSpacing = 5; // mm
    double fieldOfView = 360;
    Vec3 centre; // patient point at the centre of the volume
    // Joins the CT study and frame of reference of the same seed.
    std::string seed = "orvane-ct";
    // A separate frame of reference (an unregistered PET of the same study).
    bool ownFrame = false;
    // Units, weight, dose and times that body-weight SUV needs.
    bool withSuv = true;
    int seriesNumber = 5;
    std::string seriesDescription = "PET corpo AC";
};

// ------------------------------------------------------------- writers --

struct FileNaming
{
    std::string prefix = "IM";
    int digits = 4;
    std::string extension = ".dcm";
};

struct WriteResult
{
    std::string error; // empty on success
    std::vector<std::filesystem::path> files;
    std::uint64_t bytes = 0;
};

// One single-frame CT Image Storage file per slice, InstanceNumber order.
WriteResult writeCt(const CtOptions& options, const std::filesystem::path& dir,
                    const FileNaming& naming = {});

// The same volume as one Enhanced CT Image Storage file (one frame a slice).
WriteResult writeEnhancedCt(const CtOptions& options, const std::filesystem::path& file);

// An axial PET Image Storage series of the phantom's uptake in Bq/ml
// (marker brightest, then liver, muscle, the rest low), one file a slice
// ("PT-0001.dcm"...).
WriteResult writePet(const PetOptions& options, const std::filesystem::path& dir);

struct MrOptions
{
    int columns = 256;
    int rows = 256;
    int slices = 20;
    double sliceSpacing = 5; // mm
    double fieldOfView = 360;
    std::vector<double> t2EchoTimes{20, 40, 60, 80}; // ms
    std::string seed = "orvane-mr";
};

// An MR study of two series: T1 spin echo axial ("T1-0001.dcm"...) and a
// multi-echo T2 axial at the same positions ("T2-0001.dcm"..., echoes of one
// position consecutive).
WriteResult writeMr(const MrOptions& options, const std::filesystem::path& dir);

struct ScOptions
{
    int columns = 256;
    int rows = 256;
    std::string seed = "orvane-ct"; // joins the CT study of the same seed
    int seriesNumber = 7;
};

// Secondary Capture, RGB, PlanarConfiguration 0: an axial colour map of the
// phantom through the marker (patient left on the image right, anterior on
// top). Marker pixels are yellow (255, 220, 0).
WriteResult writeSecondaryCapture(const ScOptions& options, const std::filesystem::path& file);

// Copies DICOM files into a file set under dir (DICOM/ST000001/SE000001/
// IM000001..., studies and series numbered in order of first appearance)
// and writes dir/DICOMDIR. Files must be uncompressed (General Purpose).
WriteResult writeFileSet(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dir);

// ZIP (deflate) of every file under sourceDir, names relative to it, sorted,
// with a fixed timestamp.
std::string writeZip(const std::filesystem::path& sourceDir, const std::filesystem::path& zipFile);

// --------------------------------------------------------- sample set --

// Parts of the sample set, in the order they are written.
inline constexpr std::array<std::string_view, 10> kSampleParts{
    "ct", "ct-j2k", "ct-jls", "ct-rle", "ct-jpeg", "mf", "mr", "sc", "dicomdir", "zip"};

struct SampleSetOptions
{
    CtOptions ct; // defaults: 512 x 512 x 60 at 2.5 mm
    MrOptions mr;
    ScOptions sc;
    std::vector<std::string> only; // parts to write; empty = all
};

struct SampleSetResult
{
    std::string error;   // empty on success
    std::string summary; // one line
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Writes the set under out: CT/, CT-J2K/, CT-JLS/, CT-RLE/, CT-JPEG/, MF/,
// MR/, SC/, DICOMDIR/ and estudo.zip. It is built in a hidden sibling folder
// and renamed into place, so out is either absent, a previous complete set
// or the new complete set. An existing out is replaced only when empty or
// written by this generator (it holds ".qd-samplegen").
SampleSetResult writeSampleSet(const SampleSetOptions& options, const std::filesystem::path& out);
std::string checkSampleSetOptions(const SampleSetOptions& options);

// "2.25." followed by a decimal derived from a 128-bit hash of seed.
std::string uidFromSeed(std::string_view seed);

} // namespace qd::tools::samplegen
