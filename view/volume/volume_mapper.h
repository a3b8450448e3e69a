// The 3D view's volume mapper: VTK's smart mapper, subclassed only to reach
// the ray casters it keeps to itself.
#pragma once

#include <vtkSmartVolumeMapper.h>

class vtkFixedPointVolumeRayCastMapper;
class vtkGPUVolumeRayCastMapper;

namespace qd::view {

class QdVolumeMapper : public vtkSmartVolumeMapper
{
public:
    static QdVolumeMapper* New();
    vtkTypeMacro(QdVolumeMapper, vtkSmartVolumeMapper);

    // The GPU ray caster the smart mapper renders with; may be null.
    vtkGPUVolumeRayCastMapper* gpuRayCaster() const { return GPUMapper; }
    // The software ray caster the smart mapper falls back to without a
    // usable GPU; may be null.
    vtkFixedPointVolumeRayCastMapper* softwareRayCaster() const { return RayCastMapper; }

protected:
    QdVolumeMapper() = default;
    ~QdVolumeMapper() override = default;

private:
    QdVolumeMapper(const QdVolumeMapper&) = delete;
    void operator=(const QdVolumeMapper&) = delete;
};

} // namespace qd::view
