// The text actor of measurement labels: a class of its own so that the slice
// view can tell measurement labels from its other texts, and whose
// modification time leaves out its position, so moving a label does not make
// VTK render its text again. Labels in any script, as its base draws them.
#pragma once

#include "view/text/script_text.h"

#include <vtkSmartPointer.h>
#include <vtkTextActor.h>

class vtkTextProperty;

namespace qd::view {

class MeasureLabelActor : public ScriptTextActor
{
public:
    static MeasureLabelActor* New();
    vtkTypeMacro(MeasureLabelActor, ScriptTextActor);

    // The actor's own time alone: not its coordinates, 2D property or texture.
    vtkMTimeType GetMTime() override;

protected:
    MeasureLabelActor() = default;
    ~MeasureLabelActor() override = default;

private:
    MeasureLabelActor(const MeasureLabelActor&) = delete;
    void operator=(const MeasureLabelActor&) = delete;
};

// Font family code of a text property: Arial 0, Courier 1, Times 2, a font
// file 4, anything else 3.
int fontFamilyCode(vtkTextProperty* property);

// Whether two text properties draw the same label: size, justifications,
// family code, font file, bold, italic, line spacing, opacity, shadow, frame,
// background opacity and colour.
bool sameLabelLook(vtkTextProperty* a, vtkTextProperty* b);

// When a measurement's drawing is rebuilt: the existing label stays (taking
// the new one's position coordinate system, position and visibility) when it
// is a measurement label with the same text and look, which spares rendering
// the text again; otherwise the rebuilt one is returned.
vtkSmartPointer<vtkTextActor> keepLabelActor(vtkTextActor* existing, vtkTextActor* rebuilt);

} // namespace qd::view
