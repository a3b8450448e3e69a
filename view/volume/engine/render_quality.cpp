// Render-quality rules of the 3D view.
#include "view/volume/engine/render_quality.h"

#include <algorithm>

namespace qd::view {
namespace {

GpuProfile& storedProfile()
{
    static GpuProfile profile;
    return profile;
}

} // namespace

GpuProfile classifyGpu(const QString& vendor, const QString& renderer)
{
    const QString v = vendor.toLower().simplified();
    const QString r = renderer.toLower().simplified();
    GpuProfile p;
    p.description = renderer.simplified();
    if (r.isEmpty() || r == QLatin1String("?"))
        return p;
    static const char* const software[] = {
        "llvmpipe", "softpipe", "lavapipe", "swiftshader", "software rasterizer", "software renderer"};
    const bool isSoftware = std::any_of(std::begin(software), std::end(software),
                                        [&](const char* s) { return r.contains(QLatin1String(s)); });
    if (v == QLatin1String("microsoft"))
        p.tier = (r.contains(QLatin1String("d3d12 (")) && !isSoftware) ? 1 : 2;
    else
        p.tier = isSoftware ? 2 : 1;
    return p;
}

GpuProfile currentGpuProfile()
{
    return storedProfile();
}

void setGpuProfile(const GpuProfile& profile)
{
    if (profile.tier != 0)
        storedProfile() = profile;
}

void resetGpuProfile()
{
    storedProfile() = GpuProfile{};
}

bool fullQualityAllowed(int tier, bool setting)
{
    return tier == 1 && setting;
}

InteractiveQuality interactiveQuality(const InteractiveQualityInput& in)
{
    InteractiveQuality q;
    q.active = fullQualityAllowed(in.tier, in.setting);
    if (!q.active)
        return q;
    q.autoAdjust = false;
    if (in.slow) {
        q.imageStep = std::clamp(in.imageFactor, 1.0, 2.0);
        q.rayStepFactor = std::clamp(in.rayFactor, 1.0, 1.5);
    }
    return q;
}

QualityFactors adaptQualityFactors(QualityFactors f, double elapsedMs)
{
    f.ray = std::clamp(f.ray, 1.0, 1.5);
    f.image = std::clamp(f.image, 1.0, 2.0);
    if (elapsedMs > 50.0) {
        if (f.ray < 1.5)
            f.ray = std::min(1.5, f.ray * 1.15);
        else
            f.image = std::min(2.0, f.image * 1.25);
    } else if (f.image > 1.0) {
        if (elapsedMs * 1.25 * 1.25 < 30.0) {
            f.image /= 1.25;
            if (f.image < 1.001)
                f.image = 1.0;
        }
    } else if (elapsedMs < 30.0) {
        f.ray = std::max(1.0, f.ray / 1.15);
    }
    return f;
}

double standardSamplingFloor(int level)
{
    return level <= 0 ? 4.0 : (level == 1 ? 2.5 : 2.0);
}

double adaptStandardMaximum(double maximum, std::int64_t elapsedMs, double floor)
{
    if (elapsedMs >= 111)
        return std::min(maximum * 1.3, 8.0);
    if (elapsedMs <= 44)
        return std::max(maximum / 1.1, floor);
    return maximum;
}

void HideClock::markHidden(std::int64_t nowMs)
{
    if (hiddenSince < 0 && !released)
        hiddenSince = nowMs;
}

bool HideClock::clearHidden()
{
    const bool was = released;
    hiddenSince = -1;
    released = false;
    return was;
}

bool HideClock::hiddenLongEnough(std::int64_t nowMs) const
{
    return hiddenSince >= 0 && !released && nowMs - hiddenSince >= kReleaseAfterMs;
}

void HideClock::markReleased()
{
    released = true;
    hiddenSince = -1;
}

} // namespace qd::view
