// Rules of the reading controls that need no window: the window presets, the
// cine rate an image declares, the choice of the primary PET and CT series,
// the registration steps of a fusion layer, the PET display top and the walk
// of the undo and redo keys over the drawing editors.
#pragma once

#include "dicom/series_info.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qd::app {

// ---- window presets and colour tables
struct WindowPreset
{
    const char* name;
    double center;
    double width;
};
// The eight presets, in number-key order (1 to 8).
const std::array<WindowPreset, 8>& windowPresets();
// "%1  (WL %2 / WW %3)", numbers in their shortest form.
QString windowPresetText(const WindowPreset& preset);
// The 32 × 32 swatch of colour table `index`: column x shows entry x·255/31.
QImage colorMapIcon(int index);

// ---- fusion
// Index of the best series of that modality (at least 4 images), −1 when none.
int pickPrimarySeries(const std::vector<qd::dicom::SeriesInfo>& series, const char* modality,
                      const std::string& frameOfReferenceHint);
using Matrix4 = std::array<double, 16>; // row-major
Matrix4 identityMatrix();
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
Matrix4 translationMatrix(double x, double y, double z);
// Rotation by `degrees` about the unit `axis` through `centre`.
Matrix4 rotationAbout(const std::array<double, 3>& axis, const std::array<double, 3>& centre, double degrees);
// The display top of a PET layer: centre + width/2 of its default window, else
// the raw value of SUV 10, else nothing.
std::optional<double> petTopValue(double windowCenter, double windowWidth, double suvFactor);

// ---- the undo and redo keys
// What each editor answers; an editor that is not editing has no say.
struct EditorStates
{
    bool dentalHandles = false;     // the dental station took the step
    bool brushMode = false;         // the active pane paints a mask
    bool aortaHandles = false;      // an aortic panel took the step
    bool curveOwnsUndo = false;     // curved layout on, first pane active, curve points there
    bool trailEditing = false;      // the colonography trail is being edited
    bool vesselLineCanStep = false; // the vessel line is active and can step this way
    bool vesselEditorInUse = false; // a vessel editor is in use
};
enum class UndoHandler { Dental, Brush, Aorta, Curve, Trail, VesselLine, Measurements };
// The first editor of the walk that owns the key's step.
UndoHandler undoHandler(const EditorStates& states, bool redo);

// ---- spine level names (C1 to S1; thoracic levels are written D1 to D12)
// Every name moved `delta` levels (−1 up: L4 becomes L3); a "?" mark stays.
// Nothing when a name is unknown or would leave C1 to S1.
std::optional<QStringList> shiftSpineNames(const QStringList& names, int delta);
// Point `index` named `name` (T12 reads as D12), the others renumbered from
// it in order; nothing for an unknown name or a sequence leaving C1 to S1.
std::optional<QStringList> fixSpineNames(const QStringList& names, int index, const QString& name);

} // namespace qd::app
