// How the slice layers resample: the pure decision from the view's state
// (graphics card or processor, final quality, slab, plane, zoom).
#pragma once

namespace qd::view {

struct ResliceQualityInputs
{
    bool planesOnGpu = false;            // planes mode "gpu"
    bool finalForced = false;            // refinement pass or capture running
    bool slab = false;                   // thick slab on
    bool reformatted = false;            // the plane is not the native stacking plane
    bool anisotropic = false;            // slice spacing well above the pixel spacing
    int reconstructionInterpolation = 1; // 0 nearest, 1 linear, 2 cubic
    bool pixelDisplay = false;           // nearest-neighbour pixels preferred
    bool moving = false;                 // camera moving
    double zoom = 1.0;                   // screen pixels per voxel
};

struct ResliceQuality
{
    bool resampleToScreenPixels = true;
    int slabSampleFactor = 2;
    int interpolation = 1; // 0 nearest, 1 linear, 2 cubic
    bool automaticQuality = false;
};

ResliceQuality decideResliceQuality(const ResliceQualityInputs& in);

} // namespace qd::view
