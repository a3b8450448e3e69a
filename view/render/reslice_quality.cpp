// Reslice quality decision shared by the slice views and their refinement pass.
#include "view/render/reslice_quality.h"

namespace qd::view {

ResliceQuality decideResliceQuality(const ResliceQualityInputs& in)
{
    ResliceQuality q;
    const bool gpuDraft = in.planesOnGpu && !in.finalForced;
    q.resampleToScreenPixels = !gpuDraft;
    q.slabSampleFactor = (in.slab || gpuDraft) ? 1 : 2;
    q.automaticQuality = false;
    if (in.pixelDisplay || (in.reformatted && in.reconstructionInterpolation == 0)) {
        q.interpolation = 0;
    } else if (in.reformatted && in.reconstructionInterpolation == 2) {
        q.interpolation = (in.slab || gpuDraft) ? 1 : 2;
    } else if (in.reformatted && in.reconstructionInterpolation == 1) {
        q.interpolation = (in.anisotropic && !in.slab && !gpuDraft) ? 2 : 1;
    } else if (in.slab || gpuDraft) {
        q.interpolation = 1;
    } else if (in.moving && !in.finalForced) {
        q.interpolation = 1;
    } else {
        q.interpolation = in.zoom > 1.05 ? 2 : 1;
    }
    return q;
}

} // namespace qd::view
