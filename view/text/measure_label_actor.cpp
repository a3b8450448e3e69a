// Measurement label actor and label reuse.
#include "view/text/measure_label_actor.h"

#include <vtkCoordinate.h>
#include <vtkObjectFactory.h>
#include <vtkTextProperty.h>

#include <cstring>

namespace qd::view {

vtkStandardNewMacro(MeasureLabelActor);

vtkMTimeType MeasureLabelActor::GetMTime()
{
    return vtkObject::GetMTime();
}

int fontFamilyCode(vtkTextProperty* property)
{
    if (!property)
        return 3;
    switch (property->GetFontFamily()) {
    case VTK_ARIAL:
        return 0;
    case VTK_COURIER:
        return 1;
    case VTK_TIMES:
        return 2;
    case VTK_FONT_FILE:
        return 4;
    default:
        return 3;
    }
}

namespace {

bool sameText(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

} // namespace

bool sameLabelLook(vtkTextProperty* a, vtkTextProperty* b)
{
    if (!a || !b)
        return a == b;
    double ca[3], cb[3];
    a->GetColor(ca);
    b->GetColor(cb);
    return a->GetFontSize() == b->GetFontSize() && a->GetJustification() == b->GetJustification() &&
           a->GetVerticalJustification() == b->GetVerticalJustification() &&
           fontFamilyCode(a) == fontFamilyCode(b) && sameText(a->GetFontFile(), b->GetFontFile()) &&
           a->GetBold() == b->GetBold() && a->GetItalic() == b->GetItalic() &&
           a->GetLineSpacing() == b->GetLineSpacing() && a->GetOpacity() == b->GetOpacity() &&
           a->GetShadow() == b->GetShadow() && a->GetFrame() == b->GetFrame() &&
           a->GetBackgroundOpacity() == b->GetBackgroundOpacity() && ca[0] == cb[0] && ca[1] == cb[1] &&
           ca[2] == cb[2];
}

vtkSmartPointer<vtkTextActor> keepLabelActor(vtkTextActor* existing, vtkTextActor* rebuilt)
{
    if (!existing || !rebuilt || !existing->IsA("MeasureLabelActor") ||
        !sameText(existing->GetInput(), rebuilt->GetInput()) ||
        !sameLabelLook(existing->GetTextProperty(), rebuilt->GetTextProperty()))
        return rebuilt;
    vtkCoordinate* from = rebuilt->GetPositionCoordinate();
    vtkCoordinate* to = existing->GetPositionCoordinate();
    to->SetCoordinateSystem(from->GetCoordinateSystem());
    to->SetValue(from->GetValue());
    existing->SetVisibility(rebuilt->GetVisibility());
    return existing;
}

} // namespace qd::view
