// One displayable DICOM series and its images, as the scan, the study
// database and the loaders pass them around (plain values, copied freely).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qd::dicom {

// One DICOM file of a series. Texts are UTF-8 bytes.
struct ImageEntry
{
    std::string path;
    std::string sopInstanceUid;
    // Set only when another, different image of the series carries the same
    // SOP UID: a digest of this file's bytes, so that each is stored apart.
    std::string contentKey;
    std::array<double, 3> position{0.0, 0.0, 0.0};
    // Row direction x, y, z then column direction x, y, z.
    std::array<double, 6> orientation{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    bool hasPosition = false;
    std::int32_t instanceNumber = 0;
    std::int32_t frames = 1;
    double temporalPosition = 0.0;
    double bValue = -1.0;
    std::string acquisitionKey;
    bool keepTogether = false;
    std::string viewLabel;
    std::string patientOrientation;
    char laterality = '\0';
};

// One display series. Texts are UTF-8 bytes; numbers are native.
struct SeriesInfo
{
    std::string seriesUid;
    std::string studyUid;
    std::string patientName;
    std::string patientId;
    std::string birthDate;
    std::string sex;
    std::string studyDate;
    std::string studyTime;
    std::string studyDescription;
    std::string accessionNumber;
    std::string priority;
    std::string patientLocation;
    std::string requestDateTime;
    std::string modality;
    std::string description;
    std::string frameOfReferenceUid;
    std::string imageType;
    std::int32_t seriesNumber = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    double rowSpacing = 1.0;
    double columnSpacing = 1.0;
    double sliceThickness = 0.0;
    double spacingBetweenSlices = 0.0;
    double windowCenter = 0.0;
    double windowWidth = 0.0;
    std::int32_t acquisitionNumber = -1;
    double acquisitionTime = -1.0;
    std::vector<ImageEntry> images;
};

// Slice normal of an image: row direction × column direction, not normalised.
std::array<double, 3> sliceNormal(const ImageEntry& image);

// Number of displayable images: the sum of frames, any value below 2 counting as 1.
std::int32_t imageCount(const SeriesInfo& series);

// Runs of consecutive images at one slice position, as (first index, count).
// Empty when any image lacks a position or holds several frames.
std::vector<std::pair<std::int64_t, std::int64_t>> positionGroups(const SeriesInfo& series);

// Images sharing each slice position of a multi-phase single-frame series (≥ 1).
std::int32_t imagesPerPosition(const SeriesInfo& series);

// A copy keeping, of each slice position, only the image of the given phase.
SeriesInfo selectPhase(const SeriesInfo& series, std::int32_t phase);

// The distinct non-empty values of one text field over the series, in list
// order, joined by ", " (the studies, accessions, patients, modalities of an
// audited action).
std::string distinctValues(const std::vector<SeriesInfo>& series, std::string SeriesInfo::*field);

} // namespace qd::dicom
