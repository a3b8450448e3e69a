// The 3D view's render-quality rules as pure functions: the GPU profile read
// from the OpenGL strings, the two interaction regimes (the mapper's own
// image-sampling adaptation between bounds, and full quality steered by the
// frame time), and the clock of a hidden view's memory release.
#pragma once

#include <QString>

#include <cstdint>

namespace qd::view {

// tier 0: not detected yet; 1: hardware GPU; 2: software rasteriser or an
// unsupported driver.
struct GpuProfile
{
    int tier = 0;
    QString description;
};

// From GL_VENDOR and GL_RENDERER: an empty renderer or "?" gives tier 0;
// "llvmpipe", "softpipe", "lavapipe", "swiftshader", "software rasterizer" or
// "software renderer" in the renderer is software (tier 2); the vendor
// "microsoft" is tier 1 only through "d3d12 (" on hardware; anything else is
// tier 1.
GpuProfile classifyGpu(const QString& vendor, const QString& renderer);
// The program-wide profile (GUI thread); tier 0 until one is stored.
GpuProfile currentGpuProfile();
// Stores a profile unless its tier is 0.
void setGpuProfile(const GpuProfile& profile);
// Forgets the stored profile (tests).
void resetGpuProfile();

// The full-quality-while-rotating regime is allowed only on a hardware GPU
// with the user's setting on.
bool fullQualityAllowed(int tier, bool setting);

struct InteractiveQualityInput
{
    int tier = 0;
    bool setting = true;
    bool slow = false; // an interactive frame
    double rayFactor = 1.0;
    double imageFactor = 1.0;
};

struct InteractiveQuality
{
    bool active = false;
    bool autoAdjust = true;
    double imageStep = 1.0;
    double rayStepFactor = 1.0;
};

InteractiveQuality interactiveQuality(const InteractiveQualityInput& input);

struct QualityFactors
{
    double ray = 1.0;   // 1..1.5
    double image = 1.0; // 1..2

    bool operator==(const QualityFactors&) const = default;
};

// The full regime's adaptation to one frame time: above 50 ms coarsen the ray
// (× 1.15, at most 1.5), then the image (× 1.25, at most 2); otherwise refine
// the image when elapsed × 1.5625 < 30 (÷ 1.25, exactly 1 below 1.001), then
// the ray when elapsed < 30 (÷ 1.15, at least 1).
QualityFactors adaptQualityFactors(QualityFactors factors, double elapsedMs);

// The standard regime's floor of the maximum image sampling: 4.0, 2.5 and
// 2.0 for the processing levels 0, 1 and 2.
double standardSamplingFloor(int level);
// The standard regime's adaptation: a frame of 111 ms or more multiplies the
// maximum by 1.3 (at most 8), one of 44 ms or less divides it by 1.1 (at
// least the floor); in between it stays.
double adaptStandardMaximum(double maximum, std::int64_t elapsedMs, double floor);

// When a hidden view may release its frame memory.
struct HideClock
{
    static constexpr std::int64_t kReleaseAfterMs = 3000;

    std::int64_t hiddenSince = -1; // ms since the epoch; -1 when not hidden
    bool released = false;

    // Sets the time only when none is set and the view is not released.
    void markHidden(std::int64_t nowMs);
    // Forgets the time and the release; returns the previous release mark.
    bool clearHidden();
    bool hiddenLongEnough(std::int64_t nowMs) const;
    void markReleased();
};

} // namespace qd::view
