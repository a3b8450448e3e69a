// Helpers shared by the generator's writers; not part of its interface.
#pragma once

#include "tools/samplegen/sample_generator.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dctagkey.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DcmItem;
class DcmDataset;
class DcmFileFormat;

namespace qd::tools::samplegen::detail {

// Fixed acquisition moment of every generated study.
inline constexpr const char* kStudyDate = "20240115";
inline constexpr const char* kStudyTime = "093000";
inline constexpr const char* kManufacturer = "Orvane Amostras";

// Decimal string of at most 16 characters (DICOM DS), tiny values as 0.
std::string formatDs(double value);
// The value a reader gets back after formatDs, so sampling uses exactly what
// the file says.
double roundDs(double value);
std::string formatDs3(const Vec3& v);
std::string formatDsList(const std::vector<double>& values);

Vec3 add(const Vec3& a, const Vec3& b);
Vec3 scale(const Vec3& a, double s);
Vec3 cross(const Vec3& a, const Vec3& b);
double dot(const Vec3& a, const Vec3& b);

// Deterministic value in [-1, 1] for noise, from integer coordinates.
double hashNoise(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c);
std::uint64_t hash64(std::string_view text);

// Puts attribute values into an item; the first failure is kept in error and
// later calls do nothing, so a writer checks once at the end.
class Builder
{
public:
    Builder(DcmItem& item, std::string& error) : item_(item), error_(error) {}
    Builder& str(const DcmTagKey& tag, const std::string& value);
    Builder& u16(const DcmTagKey& tag, unsigned value);
    Builder& u32(const DcmTagKey& tag, unsigned long value);
    Builder& fd(const DcmTagKey& tag, double value);
    Builder& fds(const DcmTagKey& tag, const std::vector<double>& values);
    Builder& u32s(const DcmTagKey& tag, const std::vector<std::uint32_t>& values);
    Builder& at(const DcmTagKey& tag, const DcmTagKey& value);
    Builder& emptySeq(const DcmTagKey& tag);
    // A new item appended to the sequence tag (created when missing).
    Builder addItem(const DcmTagKey& tag);
    DcmItem& item() { return item_; }
    bool ok() const { return error_.empty(); }

private:
    void fail(const DcmTagKey& tag, const char* what);
    DcmItem& item_;
    std::string& error_;
};

// Patient, study, series, frame of reference and equipment attributes shared
// by the objects of one seed.
struct StudyInfo
{
    std::string patientName;
    std::string patientId;
    std::string studyDescription;
    std::string studyId;
    std::string accession;
    std::string seed;
};
// The CT study: the CT series, its variants, the Enhanced CT and the capture.
StudyInfo ctStudyInfo(const std::string& seed);
void putPatientStudy(Builder& b, const StudyInfo& info);
void putSeries(Builder& b, const std::string& modality, int seriesNumber, const std::string& description,
               const std::string& seriesUid);
void putEquipment(Builder& b, const std::string& model);

// Codecs of DCMTK, registered once per process.
void registerDcmtkCodecs();

// Saves a file whose pixel data is uncompressed little endian, first
// converting it to the encoding (OpenJPEG for JPEG 2000, DCMTK's encoders
// otherwise). The frame layout and sample format are what OpenJPEG needs.
std::string saveEncoded(DcmFileFormat& file, const std::filesystem::path& path, Encoding encoding,
                        int columns, int rows, int frames, int bitsStored, bool signedPixels);

// Encodes 16-bit frames as JPEG 2000 lossless codestreams (one a frame).
std::string encodeJ2kFrames(const std::uint16_t* pixels, int columns, int rows, int frames, int bitsStored,
                            bool signedPixels, std::vector<std::vector<std::uint8_t>>& codestreams);

// Runs body(i) for i in [0, count) on the hardware threads; returns the
// first error text produced.
std::string parallelFor(int count, const std::function<std::string(int)>& body);

std::string fileName(const FileNaming& naming, int number);

} // namespace qd::tools::samplegen::detail
