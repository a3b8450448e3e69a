// Header reading of one file into a one-image series record.
#include "dicom/header/image_header.h"

#include "dicom/calibration/size_calibration.h"
#include "dicom/header/indexed_dataset.h"
#include "dicom/header/pixel_frames.h"
#include "dicom/header/raw_elements.h"
#include "dicom/header/structure_screen.h"
#include "dicom/header/tag_read.h"
#include "dicom/scan/classification.h"
#include "dicom/text/dicom_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qd::dicom {

namespace {

constexpr Uint32 kMaxReadLength = 4096;

bool loadHeader(DcmFileFormat& file, const std::string& path)
{
    // Only regular files: opening a FIFO or a device would block the reader.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::status(path, ec)) || ec)
        return false;
    if (!safeToParse(path))
        return false;
    const OFCondition status =
        file.loadFile(path.c_str(), EXS_Unknown, EGL_noChange, kMaxReadLength, ERM_autoDetect);
    return status.good() && file.getDataset() != nullptr;
}

std::optional<SeriesInfo> readHeaderRecord(const std::string& path, bool memoryFirst);

enum class MemoryRead {
    Read,        // the header up to PixelData is in the file object
    NoPixelData, // a readable file without PixelData
    NotAFile,    // not a regular file
    Unsure,      // leave it to the toolkit's own file reading
};

// The common case in one read: the file's first bytes are walked to the
// PixelData element and the toolkit parses exactly the bytes before it
// from memory (no file stream, no seeks; the pixels are never touched).
// Files the walker does not fully understand are left to the file path,
// which reads them as before.
MemoryRead readHeaderFromMemory(const std::string& path, DcmFileFormat& file,
                                std::uint64_t* pixelLength = nullptr)
{
    thread_local raw::FileBytes buffer;
    // Non-blocking, and typed on the open descriptor: a FIFO must not block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return MemoryRead::Unsure;
    MemoryRead result = MemoryRead::Unsure;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0) {
        result = MemoryRead::Unsure;
    } else if (!S_ISREG(st.st_mode)) {
        result = MemoryRead::NotAFile;
    } else {
        buffer.fileSize = static_cast<std::uint64_t>(st.st_size);
        std::size_t end = 0;
        bool pixelData = false;
        std::uint64_t pixelEnd = 0;
        std::uint64_t pixelValue = 0;
        if (raw::readPrefix(fd, buffer, raw::kFirstRead) &&
            raw::findPixelData(buffer, end, pixelData, pixelEnd, &pixelValue) == raw::Parse::Ok) {
            if (!pixelData) {
                result = MemoryRead::NoPixelData;
            } else if (pixelEnd == buffer.fileSize) {
                // Only pixel data that ends the file exactly: a file cut
                // short, encapsulated frames or elements after the pixels
                // are for the toolkit's file reading to judge. The walk
                // has gone through every sequence before the pixels, so
                // the toolkit meets no deep nesting in these bytes; deeper
                // ones were left to the file path and its structure screen.
                DcmInputBufferStream stream;
                stream.setBuffer(buffer.data.data(), static_cast<offile_off_t>(end));
                stream.setEos();
                file.transferInit();
                const OFCondition status = file.read(stream, EXS_Unknown, EGL_noChange, kMaxReadLength);
                file.transferEnd();
                if (status.good() && file.getDataset() != nullptr) {
                    result = MemoryRead::Read;
                    if (pixelLength != nullptr)
                        *pixelLength = pixelEnd - pixelValue;
                }
            }
        }
    }
    ::close(fd);
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// First value of a decimal-string element as a double; false when absent or not a number.
bool firstDouble(DcmItem& item, const DcmTagKey& tag, double& value, unsigned long pos = 0)
{
    OFString text;
    if (item.findAndGetOFString(tag, text, pos, OFFalse).bad())
        return false;
    double v = 0.0;
    if (!parseLeadingDouble(std::string_view(text.c_str(), text.length()), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double doubleOr(DcmItem& item, const DcmTagKey& tag, double fallback, unsigned long pos = 0)
{
    double v = fallback;
    return firstDouble(item, tag, v, pos) ? v : fallback;
}

double lenientDouble(std::string_view text)
{
    double v = 0.0;
    if (!parseLeadingDouble(text, v) || !std::isfinite(v))
        return 0.0;
    return v;
}

// PixelSpacing of a functional-group item (its PixelMeasuresSequence item 1).
DcmItem* pixelMeasures(DcmItem* group)
{
    if (group == nullptr)
        return nullptr;
    DcmItem* measures = nullptr;
    if (group->findAndGetSequenceItem(DCM_PixelMeasuresSequence, measures, 0).bad())
        return nullptr;
    return measures;
}

// ImagePositionVolume of a per-frame item, missing components 0; false when absent.
bool positionVolume(DcmItem* frame, double out[3])
{
    if (frame == nullptr)
        return false;
    DcmItem* plane = nullptr;
    if (frame->findAndGetSequenceItem(DCM_PlanePositionVolumeSequence, plane, 0).bad() || plane == nullptr ||
        !plane->tagExists(DCM_ImagePositionVolume, OFFalse))
        return false;
    for (unsigned long i = 0; i < 3; ++i)
        out[i] = doubleOr(*plane, DCM_ImagePositionVolume, 0.0, i);
    return true;
}

DcmItem* sequenceItem(DcmItem& item, const DcmTagKey& tag, unsigned long index)
{
    DcmItem* found = nullptr;
    if (item.findAndGetSequenceItem(tag, found, static_cast<signed long>(index)).bad())
        return nullptr;
    return found;
}

// The item of `tag` inside a functional-group item, or null.
DcmItem* groupMacro(DcmItem* group, const DcmTagKey& tag)
{
    return group ? sequenceItem(*group, tag, 0) : nullptr;
}

// Reads ImagePositionPatient of one per-frame item; false when absent.
bool framePosition(DcmItem& ds, unsigned long frame, std::array<double, 3>& out)
{
    DcmItem* plane =
        groupMacro(sequenceItem(ds, DCM_PerFrameFunctionalGroupsSequence, frame), DCM_PlanePositionSequence);
    if (plane == nullptr || !plane->tagExists(DCM_ImagePositionPatient, OFFalse))
        return false;
    for (unsigned long i = 0; i < 3; ++i)
        out[i] = doubleOr(*plane, DCM_ImagePositionPatient, 0.0, i);
    return true;
}

// Enhanced multi-frame objects keep the plane of their frames in the
// functional groups (Plane Orientation in the shared or the first per-frame
// item, Plane Position per frame). The first frame's position is the stack's
// only while the frames run along the plane normal, the order the volume
// assumes; otherwise the image keeps no position rather than a mirrored one.
void readFrameGeometry(DcmItem& ds, ImageEntry& e)
{
    DcmItem* orientation =
        groupMacro(sequenceItem(ds, DCM_SharedFunctionalGroupsSequence, 0), DCM_PlaneOrientationSequence);
    if (orientation == nullptr || !orientation->tagExists(DCM_ImageOrientationPatient, OFFalse))
        orientation = groupMacro(sequenceItem(ds, DCM_PerFrameFunctionalGroupsSequence, 0),
                                 DCM_PlaneOrientationSequence);
    if (orientation == nullptr || !orientation->tagExists(DCM_ImageOrientationPatient, OFFalse))
        return;
    std::array<double, 6> o{};
    for (unsigned long i = 0; i < 6; ++i)
        o[i] = doubleOr(*orientation, DCM_ImageOrientationPatient, 0.0, i);
    const std::array<double, 3> n{o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                                  o[0] * o[4] - o[1] * o[3]};
    if (!(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] > 0.5))
        return;
    e.orientation = o;
    std::array<double, 3> first{}, last{};
    if (!framePosition(ds, 0, first))
        return;
    if (framePosition(ds, static_cast<unsigned long>(e.frames - 1), last)) {
        const double along =
            (last[0] - first[0]) * n[0] + (last[1] - first[1]) * n[1] + (last[2] - first[2]) * n[2];
        if (along < 0.0)
            return;
    }
    e.position = first;
    e.hasPosition = true;
}

// PixelSpacing pair of an item; false unless value 1 is positive.
bool spacingPair(DcmItem& item, double& row, double& column)
{
    double r = 0.0;
    if (!firstDouble(item, DCM_PixelSpacing, r) || !(r > 0.0))
        return false;
    row = r;
    column = doubleOr(item, DCM_PixelSpacing, r, 1);
    return true;
}

double temporalPositionOf(DcmItem& ds, std::int32_t instanceNumber)
{
    if (ds.tagExists(DCM_TemporalPositionIdentifier, OFFalse))
        return tagInt(ds, DCM_TemporalPositionIdentifier, 0);
    if (ds.tagExists(DCM_TriggerTime, OFFalse))
        return doubleOr(ds, DCM_TriggerTime, 0.0);
    OFString time;
    if (ds.findAndGetOFString(DCM_AcquisitionTime, time, 0, OFFalse).good() && time.length() >= 6) {
        const std::string_view t(time.c_str(), time.length());
        return lenientDouble(t.substr(0, 2)) * 3600.0 + lenientDouble(t.substr(2, 2)) * 60.0 +
               lenientDouble(t.substr(4));
    }
    return instanceNumber;
}

} // namespace

int readHeaderPrefix(const std::string& path, DcmFileFormat& file)
{
    switch (readHeaderFromMemory(path, file)) {
    case MemoryRead::Read:
        return 1;
    case MemoryRead::NotAFile:
        return -1;
    default:
        return 0;
    }
}

double acquisitionSeconds(std::string_view t)
{
    if (t.size() < 6)
        return -1.0;
    for (std::size_t i = 0; i < 6; ++i)
        if (!isDigit(t[i]))
            return -1.0;
    auto two = [&t](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    double seconds = two(0) * 3600.0 + two(2) * 60.0 + two(4);
    if (t.size() >= 8 && t[6] == '.') {
        double scale = 0.1;
        for (std::size_t i = 7; i < t.size() && isDigit(t[i]); ++i, scale /= 10.0)
            seconds += (t[i] - '0') * scale;
    }
    return seconds;
}

bool readPixelMeasures(SeriesInfo& series, DcmItem* item)
{
    DcmItem* measures = pixelMeasures(item);
    if (measures == nullptr)
        return false;
    double row = 0.0;
    double column = 0.0;
    if (!spacingPair(*measures, row, column))
        return false;
    series.rowSpacing = row;
    series.columnSpacing = column;
    if (series.sliceThickness <= 0.0)
        series.sliceThickness = doubleOr(*measures, DCM_SliceThickness, series.sliceThickness);
    if (series.spacingBetweenSlices <= 0.0)
        series.spacingBetweenSlices = doubleOr(*measures, DCM_SpacingBetweenSlices, 0.0);
    return true;
}

void readCalibrationTags(qd::dicom::CalibrationTags& tags, DcmItem& ds, const std::string& modality)
{
    tags.modality = modality;
    double row = 0.0;
    double column = 0.0;
    bool found = spacingPair(ds, row, column) && column > 0.0;
    if (!found) {
        DcmItem* m = pixelMeasures(sequenceItem(ds, DCM_SharedFunctionalGroupsSequence, 0));
        found = m != nullptr && spacingPair(*m, row, column) && column > 0.0;
    }
    if (!found) {
        DcmItem* m = pixelMeasures(sequenceItem(ds, DCM_PerFrameFunctionalGroupsSequence, 0));
        if (m != nullptr)
            spacingPair(*m, row, column);
    }
    tags.rowSpacing = row;
    tags.columnSpacing = column;

    double imagerRow = 0.0;
    if (firstDouble(ds, DCM_ImagerPixelSpacing, imagerRow) && imagerRow > 0.0) {
        tags.imagerRowSpacing = imagerRow;
        tags.imagerColumnSpacing = doubleOr(ds, DCM_ImagerPixelSpacing, imagerRow, 1);
    }
    tags.magnification = doubleOr(ds, DCM_EstimatedRadiographicMagnificationFactor, 0.0);
    tags.calibrationType = tagText(ds, DCM_PixelSpacingCalibrationType);

    std::int32_t aspect[2] = {0, 0};
    for (unsigned long i = 0; i < 2; ++i) {
        OFString text;
        std::int64_t v = 0;
        if (ds.findAndGetOFString(DCM_PixelAspectRatio, text, i, OFFalse).good() &&
            parseLeadingInt(std::string_view(text.c_str(), text.length()), v) && v > 0 && v <= INT32_MAX)
            aspect[i] = static_cast<std::int32_t>(v);
    }
    if (aspect[0] > 0 && aspect[1] > 0)
        tags.aspectRatio = {aspect[0], aspect[1]};
    else
        tags.aspectRatio = {0, 0};

    tags.regions.clear();
    if (modality != "US")
        return;
    DcmSequenceOfItems* regions = nullptr;
    if (ds.findAndGetSequence(DCM_SequenceOfUltrasoundRegions, regions, OFFalse).bad() || regions == nullptr)
        return;
    for (unsigned long i = 0; i < regions->card(); ++i) {
        DcmItem* r = regions->getItem(i);
        if (r == nullptr)
            continue;
        qd::dicom::UltrasoundRegion region;
        Uint32 u32 = 0;
        Uint16 u16 = 0;
        if (r->findAndGetUint32(DCM_RegionLocationMinX0, u32).good())
            region.minX = u32;
        if (r->findAndGetUint32(DCM_RegionLocationMinY0, u32).good())
            region.minY = u32;
        if (r->findAndGetUint32(DCM_RegionLocationMaxX1, u32).good())
            region.maxX = u32;
        if (r->findAndGetUint32(DCM_RegionLocationMaxY1, u32).good())
            region.maxY = u32;
        if (r->findAndGetUint16(DCM_PhysicalUnitsXDirection, u16).good())
            region.unitsX = u16;
        if (r->findAndGetUint16(DCM_PhysicalUnitsYDirection, u16).good())
            region.unitsY = u16;
        Float64 f = 0.0;
        if (r->findAndGetFloat64(DCM_PhysicalDeltaX, f).good() && std::isfinite(f))
            region.deltaX = std::fabs(f);
        if (r->findAndGetFloat64(DCM_PhysicalDeltaY, f).good() && std::isfinite(f))
            region.deltaY = std::fabs(f);
        if (r->findAndGetUint16(DCM_RegionSpatialFormat, u16).good())
            region.spatialFormat = u16;
        if (region.maxX >= region.minX && region.maxY >= region.minY)
            tags.regions.push_back(region);
    }
}

qd::dicom::PixelCalibration readPixelCalibration(const ImageEntry& entry, const std::string& modality)
{
    // A header that cannot be read must not make pixels look like
    // millimetres: measurements then say they are uncalibrated.
    try {
        DcmFileFormat file;
        if (!loadHeader(file, entry.path))
            return unreadableHeaderCalibration();
        qd::dicom::CalibrationTags tags;
        readCalibrationTags(tags, *file.getDataset(), modality);
        return qd::dicom::pixelCalibration(tags);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return unreadableHeaderCalibration();
    }
}

std::optional<SeriesInfo> readImageHeader(const std::string& path)
{
    return readHeaderRecord(path, true);
}

std::optional<SeriesInfo> readImageHeaderFromFile(const std::string& path)
{
    return readHeaderRecord(path, false);
}

namespace {

std::optional<SeriesInfo> readHeaderRecord(const std::string& path, bool memoryFirst)
{
    // The file object owns the indexed data set and reads into it.
    DcmFileFormat file(new IndexedDataset, OFFalse);
    // Native pixel data read from memory are known by their length alone.
    std::optional<std::uint64_t> pixelLength;
    std::uint64_t length = 0;
    switch (memoryFirst ? readHeaderFromMemory(path, file, &length) : MemoryRead::Unsure) {
    case MemoryRead::Read:
        pixelLength = length;
        break;
    case MemoryRead::NoPixelData:
    case MemoryRead::NotAFile:
        return std::nullopt;
    case MemoryRead::Unsure:
        if (!loadHeader(file, path) || !file.getDataset()->tagExists(DCM_PixelData, OFFalse))
            return std::nullopt;
        break;
    }
    DcmDataset& ds = *file.getDataset();
    if (auto* indexed = dynamic_cast<IndexedDataset*>(&ds))
        indexed->buildIndex();
    SeriesInfo s;
    s.seriesUid = tagText(ds, DCM_SeriesInstanceUID);
    if (s.seriesUid.empty())
        return std::nullopt;
    s.studyUid = tagText(ds, DCM_StudyInstanceUID);
    s.patientName = tagText(ds, DCM_PatientName);
    s.patientId = tagText(ds, DCM_PatientID);
    s.birthDate = tagText(ds, DCM_PatientBirthDate);
    s.sex = tagText(ds, DCM_PatientSex);
    s.studyDate = tagText(ds, DCM_StudyDate);
    s.studyTime = tagText(ds, DCM_StudyTime);
    s.studyDescription = tagText(ds, DCM_StudyDescription);
    s.accessionNumber = tagText(ds, DCM_AccessionNumber);

    DcmElement* priority = nullptr;
    if (ds.findAndGetElement(DCM_RequestedProcedurePriority, priority, OFTrue).good() &&
        priority != nullptr) {
        const std::string text = elementTextUtf8(*priority);
        s.priority = text.substr(0, text.find('\\'));
    }
    if (s.priority.empty())
        s.priority = tagText(ds, DCM_RETIRED_StudyPriorityID);

    s.patientLocation = tagText(ds, DCM_CurrentPatientLocation);
    const std::string issueDate = tagText(ds, DCM_IssueDateOfImagingServiceRequest);
    if (issueDate.size() >= 8)
        s.requestDateTime =
            issueDate.substr(0, 8) + tagText(ds, DCM_IssueTimeOfImagingServiceRequest).substr(0, 6);

    s.modality = tagText(ds, DCM_Modality);
    s.description = tagText(ds, DCM_SeriesDescription);
    s.frameOfReferenceUid = tagText(ds, DCM_FrameOfReferenceUID);
    {
        OFString types;
        if (ds.findAndGetOFStringArray(DCM_ImageType, types, OFFalse).good())
            s.imageType.assign(types.c_str(), types.length());
    }
    s.seriesNumber = tagInt(ds, DCM_SeriesNumber, 0);
    s.rows = tagInt(ds, DCM_Rows, 0);
    s.columns = tagInt(ds, DCM_Columns, 0);

    const bool topSpacing = ds.tagExists(DCM_PixelSpacing, OFFalse);
    s.rowSpacing = doubleOr(ds, DCM_PixelSpacing, 1.0);
    s.columnSpacing = doubleOr(ds, DCM_PixelSpacing, s.rowSpacing, 1);
    s.sliceThickness = doubleOr(ds, DCM_SliceThickness, 0.0);
    s.spacingBetweenSlices = doubleOr(ds, DCM_SpacingBetweenSlices, 0.0);
    s.windowCenter = doubleOr(ds, DCM_WindowCenter, 0.0);
    s.windowWidth = doubleOr(ds, DCM_WindowWidth, 0.0);

    {
        OFString number;
        if (ds.findAndGetOFString(DCM_AcquisitionNumber, number, 0, OFFalse).good() && !number.empty())
            s.acquisitionNumber = tagInt(ds, DCM_AcquisitionNumber, 0);
    }
    {
        OFString time;
        if (ds.findAndGetOFString(DCM_AcquisitionTime, time, 0, OFFalse).good())
            s.acquisitionTime = acquisitionSeconds(std::string_view(time.c_str(), time.length()));
    }

    if (!topSpacing) {
        DcmItem* shared = sequenceItem(ds, DCM_SharedFunctionalGroupsSequence, 0);
        DcmItem* frame1 = sequenceItem(ds, DCM_PerFrameFunctionalGroupsSequence, 0);
        DcmItem* frame2 = sequenceItem(ds, DCM_PerFrameFunctionalGroupsSequence, 1);
        const bool measured = readPixelMeasures(s, shared) || readPixelMeasures(s, frame1);
        double p1[3];
        double p2[3];
        if (measured && s.spacingBetweenSlices <= 0.0 && positionVolume(frame1, p1) &&
            positionVolume(frame2, p2)) {
            const double dx = p2[0] - p1[0];
            const double dy = p2[1] - p1[1];
            const double dz = p2[2] - p1[2];
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 > 1e-8)
                s.spacingBetweenSlices = std::sqrt(d2);
        }
    }

    qd::dicom::CalibrationTags tags;
    readCalibrationTags(tags, ds, s.modality);
    const qd::dicom::PixelCalibration calibration = qd::dicom::pixelCalibration(tags);
    if (calibration.kind != 0) {
        s.rowSpacing = calibration.rowSpacing;
        s.columnSpacing = calibration.columnSpacing;
    }

    ImageEntry e;
    e.path = path;
    e.sopInstanceUid = tagText(ds, DCM_SOPInstanceUID);
    e.instanceNumber = tagInt(ds, DCM_InstanceNumber, 0);
    // A declared frame count sizes every load of the file: never more than
    // the pixel data hold.
    const std::int32_t declared = tagInt(ds, DCM_NumberOfFrames, 1);
    if (declared < 2) {
        e.frames = 1;
    } else if (pixelLength) {
        Uint16 samples = 1, bits = 0;
        ds.findAndGetUint16(DCM_SamplesPerPixel, samples, 0, OFFalse);
        ds.findAndGetUint16(DCM_BitsAllocated, bits, 0, OFFalse);
        const std::uint64_t held =
            nativeFramesHeld(*pixelLength, static_cast<std::uint32_t>(std::max(s.rows, 0)),
                             static_cast<std::uint32_t>(std::max(s.columns, 0)), samples, bits,
                             tagText(ds, DCM_PhotometricInterpretation));
        e.frames = framesWithin(declared, static_cast<std::int64_t>(held));
    } else {
        e.frames = framesWithin(declared, framesHeld(ds));
    }
    e.temporalPosition = temporalPositionOf(ds, e.instanceNumber);
    if (ds.tagExists(DCM_ImagePositionPatient, OFFalse)) {
        for (unsigned long i = 0; i < 3; ++i)
            e.position[i] = doubleOr(ds, DCM_ImagePositionPatient, 0.0, i);
        e.hasPosition = true;
    }
    if (ds.tagExists(DCM_ImageOrientationPatient, OFFalse))
        for (unsigned long i = 0; i < 6; ++i)
            e.orientation[i] = doubleOr(ds, DCM_ImageOrientationPatient, e.orientation[i], i);
    else if (e.frames >= 2)
        readFrameGeometry(ds, e);

    classifyImage(e, ds, s.modality);
    s.images.push_back(std::move(e));
    return s;
}

} // namespace

} // namespace qd::dicom
