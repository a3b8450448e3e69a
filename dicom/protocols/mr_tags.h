// What an MR series is (plane, sequence, fat saturation, contrast, b-value),
// worked out from its description, image type and first image.
#pragma once

#include "dicom/series_info.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qd::dicom::mrready {

enum class Plane : std::int32_t { None = 0, Sagittal = 1, Coronal = 2, Axial = 3 };
enum class Sequence : std::int32_t {
    None = 0,
    T1 = 1,
    T2 = 2,
    PD = 3,
    Flair = 4,
    Stir = 5,
    Dwi = 6,
    Adc = 7,
    Swi = 8,
    T2Star = 9
};

struct SeriesTags
{
    Plane plane = Plane::None;
    Sequence sequence = Sequence::None;
    bool fatSat = false;
    bool postContrast = false;
    bool dynamic = false;
    bool volume3d = false;
    bool localizer = false;
    bool mip = false;
    bool subtraction = false;
    bool derived = false;
    std::int32_t bValue = -1;
    bool bValueComputed = false;
};

// Orientation: row cosines x, y, z then column cosines x, y, z.
SeriesTags tagSeries(const std::string& description, const std::string& imageType,
                     const std::optional<std::array<double, 6>>& orientation = std::nullopt);

// Tags of a series; a diffusion series takes its b-value from its first image.
SeriesTags tagsOf(const SeriesInfo& series);
std::vector<SeriesTags> tagsOfAll(const std::vector<SeriesInfo>& series);

} // namespace qd::dicom::mrready
