// The 3D view's volume mapper.
#include "view/volume/volume_mapper.h"

#include <vtkObjectFactory.h>

namespace qd::view {

vtkStandardNewMacro(QdVolumeMapper);

} // namespace qd::view
