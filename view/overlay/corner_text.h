// The texts of the four corner blocks of a slice view: the layout's field
// lines and the state lines the view adds by itself, with the exam-duration
// line and the comparison badge split out. The view places them on screen.
#pragma once

#include "view/overlay/field_text.h"
#include "view/overlay/overlay_layout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>

namespace qd::view {

// A fusion or subtraction layer as its state line describes it.
struct FusionLineInput
{
    bool shown = false;
    QString name;
    double suvFactor = 0.0; // of the fusion volume; > 0 writes SUV values
    double low = 0.0;       // display range
    double high = 0.0;
    double opacity = 1.0;        // 0..1
    bool windowingFront = false; // the window drag moves the layer's range
    bool registrationAdjusted = false;
    std::array<double, 16> registration{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // row-major
};

struct CornerTextInput
{
    const OverlayLayout* layout = nullptr; // null: the process-wide layout
    const TagMap* tags = nullptr;          // null: no header values
    OverlayFrameInfo frame;

    int axis = 2;
    bool oblique = false;
    int slice = 0;      // current slice index along the viewing axis
    int sliceCount = 0; // slices along the viewing axis
    std::array<double, 3> spacing{1.0, 1.0, 1.0};
    bool keyImage = false; // the current slice's SOP instance is a key image
    int slabMode = 0;      // 0 off, 1 MIP, 2 MinIP, 3 mean
    double slabThickness = 0.0;
    bool zuraActive = false;
    QString zuraLabel;
    int phase = 0;
    int phaseCount = 1;
    QString regionLine; // empty when no region result
    FusionLineInput fusion;
    QByteArray seriesDescription;
    QString badgeText; // comparison badge; empty for none
};

// The copy the compiler writes for the array member names its own loop
// variable ("__i0"), which clang-tidy 14 takes for a local of ours.
// NOLINTNEXTLINE(readability-identifier-naming)
struct CornerTexts
{
    QStringList blocks[4]; // top left, top right, bottom left, bottom right
    QStringList detached;  // lines after the exam date while a badge shows
    bool badgeVisible = false;
    bool badgeOnRight = false; // the date (and badge) sit in the top-right block
    std::string durationStudyUid;
    QString durationLine;      // full line; empty when none
    QString durationShortLine; // without the idle suffix
    bool durationAmber = false;
};

CornerTexts cornerTexts(const CornerTextInput& input);

// The state lines on their own.
QString slabLine(int mode, double thickness);
QString fusionLayerLine(const FusionLineInput& fusion);
// Empty when the registration moves nothing.
QString registrationLine(const std::array<double, 16>& matrix);
// "Cortes de %1 mm" for a reformat of thick slices; empty otherwise.
QString thickSliceLine(int axis, bool oblique, int sliceCount, const std::array<double, 3>& spacing);

} // namespace qd::view
