// The reading controls' rules without a window: preset texts, colour swatches,
// the cine rate a FrameTime declares, the primary PET and CT choice, the
// registration steps, the PET display top and the undo walk.
#include "app/reading/reading_rules.h"
#include "view/lut/colour_maps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qd::app;

TEST(ReadingRules, PresetTextsUseShortestNumbersAndTwoBlanks)
{
    ASSERT_EQ(windowPresets().size(), 8u);
    EXPECT_EQ(windowPresetText(windowPresets()[1]), QStringLiteral("Pulmão  (WL -500 / WW 1400)"));
    EXPECT_EQ(windowPresetText(windowPresets()[6]), QStringLiteral("AVC  (WL 40 / WW 40)"));
}

TEST(ReadingRules, ColourSwatchRunsThroughTheWholeTable)
{
    const QImage icon = colorMapIcon(11); // Jet
    ASSERT_EQ(icon.size(), QSize(32, 32));
    const auto& map = qd::view::colourMap(11);
    for (const int x : {0, 1, 31}) {
        const auto& c = map[static_cast<std::size_t>(x * 255 / 31)];
        EXPECT_EQ(icon.pixel(x, 17), qRgb(c[0], c[1], c[2])) << x;
    }
}

qd::dicom::SeriesInfo series(const char* modality, int images, const char* description = "",
                             const char* frame = "", const char* imageType = "")
{
    qd::dicom::SeriesInfo s;
    s.modality = modality;
    s.description = description;
    s.frameOfReferenceUid = frame;
    s.imageType = imageType;
    s.images.resize(static_cast<std::size_t>(images));
    return s;
}

TEST(ReadingRules, PrimarySeriesPrefersFullNeutralSeriesOfTheFrame)
{
    // The only PET is a MIP: still picked.
    EXPECT_EQ(pickPrimarySeries({series("CT", 50), series("PT", 40, "PET MIP")}, "PT", {}), 1);
    // A neutral PET of fewer images beats the MIP.
    EXPECT_EQ(pickPrimarySeries({series("PT", 40, "PET MIP"), series("PT", 20, "PET AC")}, "PT", {}), 1);
    // Equal CTs: the one sharing the PET's frame wins.
    EXPECT_EQ(pickPrimarySeries({series("CT", 50, "", "1.2"), series("CT", 50, "", "1.3")}, "CT", "1.3"), 1);
    // Three images never count; an uncorrected PET loses to a corrected one.
    EXPECT_EQ(pickPrimarySeries({series("PT", 3)}, "PT", {}), -1);
    EXPECT_EQ(pickPrimarySeries({series("PT", 90, "PET NAC"), series("PT", 80, "PET AC")}, "PT", {}), 1);
    EXPECT_EQ(pickPrimarySeries({series("PT", 90, "", "", "DERIVED\\SECONDARY"), series("PT", 5)}, "PT", {}),
              1);
    EXPECT_EQ(pickPrimarySeries({}, "PT", {}), -1);
}

Matrix4 apply(const std::vector<Matrix4>& steps)
{
    Matrix4 m = identityMatrix();
    for (const Matrix4& s : steps)
        m = multiply(s, m); // each step applied last
    return m;
}

TEST(ReadingRules, RegistrationStepsCompose)
{
    // Three moves right and one left: 2 mm right.
    const Matrix4 moved = apply({translationMatrix(1, 0, 0), translationMatrix(1, 0, 0),
                                 translationMatrix(1, 0, 0), translationMatrix(-1, 0, 0)});
    EXPECT_DOUBLE_EQ(moved[3], 2.0);
    EXPECT_DOUBLE_EQ(moved[7], 0.0);
    // A turn and its opposite come back to the start.
    const Matrix4 back =
        apply({rotationAbout({0, 0, 1}, {10, 20, 0}, 1), rotationAbout({0, 0, 1}, {10, 20, 0}, -1)});
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(back[i], identityMatrix()[i], 1e-12) << i;
    // A move and a turn do not commute: the order of the steps matters.
    const Matrix4 turn = rotationAbout({0, 0, 1}, {0, 0, 0}, 90);
    const Matrix4 a = apply({translationMatrix(1, 0, 0), turn});
    const Matrix4 b = apply({turn, translationMatrix(1, 0, 0)});
    EXPECT_GT(std::abs(a[3] - b[3]) + std::abs(a[7] - b[7]), 0.5);
    // The centre of a turn stays where it is.
    const Matrix4 r = rotationAbout({0, 0, 1}, {10, 20, 5}, 37);
    EXPECT_NEAR(r[0] * 10 + r[1] * 20 + r[2] * 5 + r[3], 10, 1e-9);
    EXPECT_NEAR(r[4] * 10 + r[5] * 20 + r[6] * 5 + r[7], 20, 1e-9);
}

TEST(ReadingRules, PetTopFromWindowElseSuvTen)
{
    EXPECT_EQ(petTopValue(1000, 2000, 0.5).value_or(-1), 2000);
    EXPECT_EQ(petTopValue(0, 0, 0.002).value_or(-1), 5000);
    EXPECT_FALSE(petTopValue(0, 0, 0).has_value());
}

TEST(ReadingRules, UndoWalkGivesTheKeyToTheFirstEditorEditing)
{
    const struct
    {
        EditorStates states;
        bool redo;
        UndoHandler handler;
    } cases[] = {
        {{}, false, UndoHandler::Measurements},
        // A trail that is not being edited lets the key reach the measurements.
        {{.trailEditing = false, .vesselLineCanStep = false}, false, UndoHandler::Measurements},
        {{.trailEditing = true}, false, UndoHandler::Trail},
        {{.brushMode = true, .trailEditing = true}, false, UndoHandler::Brush},
        {{.dentalHandles = true, .brushMode = true}, true, UndoHandler::Dental},
        // The curve point goes before the measurements on undo, never on redo.
        {{.curveOwnsUndo = true}, false, UndoHandler::Curve},
        {{.curveOwnsUndo = true}, true, UndoHandler::Measurements},
        {{.vesselLineCanStep = true}, true, UndoHandler::VesselLine},
    };
    for (const auto& c : cases)
        EXPECT_EQ(undoHandler(c.states, c.redo), c.handler);
}

TEST(ReadingRules, SpineNamesShiftAndFixWithinC1ToS1)
{
    const QStringList lumbar{"L3", "L4", "L5?", "S1"};
    EXPECT_EQ(shiftSpineNames(lumbar, -1).value_or(QStringList{}), (QStringList{"L2", "L3", "L4?", "L5"}));
    EXPECT_FALSE(shiftSpineNames(lumbar, 1).has_value()); // S1 is the last level
    EXPECT_EQ(shiftSpineNames({"D12", "L1"}, 1).value_or(QStringList{}), (QStringList{"L1", "L2"}));
    EXPECT_FALSE(shiftSpineNames({"C1"}, -1).has_value());
    // Fixing point 2 as T12 renumbers the rest and drops the marks.
    EXPECT_EQ(fixSpineNames({"L1?", "L2?", "L3"}, 1, " t12 ").value_or(QStringList{}),
              (QStringList{"D11", "D12", "L1"}));
    EXPECT_FALSE(fixSpineNames({"L4", "L5"}, 0, "S1").has_value()); // L5 would pass S1
    EXPECT_FALSE(fixSpineNames({"L4", "L5"}, 0, "X9").has_value());
}

} // namespace
