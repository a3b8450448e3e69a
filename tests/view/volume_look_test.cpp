// The 3D view's look without drawing: cinematic defaults and factory looks,
// preset points on a volume, custom transfer points, the preset and look
// rules, scissors and tool state, and what setVolume/clear leave behind.
#include "view/volume/render_presets.h"
#include "view/volume/volume_interactor_style.h"
#include "view/volume_view.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <vtkImageData.h>

#include <cmath>
#include <limits>

namespace {

using qd::view::CinematicSettings;
using qd::view::TransferPoint;
using qd::view::VolumeView;

// A small CT-like block: -1000 HU air with one 1200 HU voxel.
qd::dicom::Volume smallVolume(const std::string& modality)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(8, 8, 8);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 8 * 8 * 8; ++i)
        p[i] = -1000;
    p[100] = 1200;
    qd::dicom::Volume v;
    v.image = image;
    v.modality = modality;
    v.windowCenter = 40;
    v.windowWidth = 400;
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    return v;
}

TEST(VolumeLook, CinematicRecordDefaultsAndFactoryLooks)
{
    const CinematicSettings d;
    EXPECT_FALSE(d.enabled);
    EXPECT_DOUBLE_EQ(d.shadows, 0.35);
    EXPECT_DOUBLE_EQ(d.reach, 0.12);
    EXPECT_DOUBLE_EQ(d.scattering, 0.0);
    EXPECT_DOUBLE_EQ(d.lightAzimuth, -40.0);
    EXPECT_DOUBLE_EQ(d.lightElevation, 40.0);
    EXPECT_DOUBLE_EQ(d.intensity, 1.3);
    EXPECT_DOUBLE_EQ(d.ambient, 0.6);
    EXPECT_DOUBLE_EQ(d.specular, 0.45);
    EXPECT_DOUBLE_EQ(d.exposure, 1.0);
    EXPECT_TRUE(d.toneMapping);
    EXPECT_EQ(d.background, QStringLiteral("estudio"));
    EXPECT_DOUBLE_EQ(d.warmth, 0.25);
    EXPECT_DOUBLE_EQ(d.fill, 0.0);
    EXPECT_DOUBLE_EQ(d.gloss, 40.0);
    EXPECT_EQ(d.quality, 1);

    // preset, shadows, reach, scattering, azimuth, elevation, intensity,
    // ambient, specular, exposure, background
    struct Row
    {
        int preset;
        double shadows, reach, scattering, azimuth, elevation, intensity, ambient, specular, exposure;
        const char* background;
    };
    const Row rows[] = {
        {0, 0.35, 0.12, 0, -40, 40, 1.3, 0.6, 0.45, 1.0, "estudio"},
        {5, 0.35, 0.12, 0, -40, 40, 1.3, 0.6, 0.45, 1.0, "estudio"},
        {6, 0.6, 0.2, 0, -35, 45, 1.35, 0.45, 0.25, 1.05, "preto"},
        {10, 0.6, 0.2, 0, -35, 45, 1.35, 0.45, 0.25, 1.05, "preto"},
        {11, 1.3, 0.45, 0.3, -35, 45, 1.4, 0.16, 0.2, 1.1, "preto"},
        {13, 1.3, 0.45, 0.3, -35, 45, 1.4, 0.16, 0.2, 1.1, "preto"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.preset);
        const CinematicSettings f = qd::view::factoryCinematicLook(r.preset);
        EXPECT_TRUE(f.enabled);
        EXPECT_TRUE(f.toneMapping);
        EXPECT_DOUBLE_EQ(f.warmth, 0.25);
        EXPECT_DOUBLE_EQ(f.fill, 0.0);
        EXPECT_DOUBLE_EQ(f.gloss, 40.0);
        EXPECT_EQ(f.quality, 1);
        EXPECT_DOUBLE_EQ(f.shadows, r.shadows);
        EXPECT_DOUBLE_EQ(f.reach, r.reach);
        EXPECT_DOUBLE_EQ(f.scattering, r.scattering);
        EXPECT_DOUBLE_EQ(f.lightAzimuth, r.azimuth);
        EXPECT_DOUBLE_EQ(f.lightElevation, r.elevation);
        EXPECT_DOUBLE_EQ(f.intensity, r.intensity);
        EXPECT_DOUBLE_EQ(f.ambient, r.ambient);
        EXPECT_DOUBLE_EQ(f.specular, r.specular);
        EXPECT_DOUBLE_EQ(f.exposure, r.exposure);
        EXPECT_EQ(f.background, QString::fromLatin1(r.background));
    }

    // The view's factory look follows its preset; setCineLook is read back.
    VolumeView view;
    EXPECT_EQ(view.cinematicSettings(), CinematicSettings{});
    view.setPreset(10);
    EXPECT_EQ(view.factoryCinematicSettings(), qd::view::factoryCinematicLook(10));
    QSignalSpy changed(&view, &VolumeView::cinematicChanged);
    CinematicSettings look;
    look.enabled = true;
    look.background = QStringLiteral("Claro");
    look.intensity = 9.0; // kept raw, clamped only when drawn
    view.setCineLook(look);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.cinematicSettings(), look);
    EXPECT_FALSE(view.cinematicByPreset());
}

TEST(VolumeLook, PresetPointsLandOnDataValues)
{
    qd::view::TransferContext c;
    c.scalarMin = 100;
    c.scalarMax = 1100;
    c.windowCenter = 40;
    c.windowWidth = 400;

    // Hounsfield presets keep their values; relative presets span the range;
    // MIP presets span the default window.
    const auto bone = qd::view::presetTransferPoints(qd::view::renderPreset(0), c);
    ASSERT_EQ(bone.size(), 5u);
    EXPECT_EQ(bone[2], (TransferPoint{250, 0.25, 0.88, 0.6, 0.29}));
    const auto fetal = qd::view::presetTransferPoints(qd::view::renderPreset(11), c);
    EXPECT_DOUBLE_EQ(fetal.front().value, 100);
    EXPECT_DOUBLE_EQ(fetal.back().value, 1100);
    EXPECT_DOUBLE_EQ(fetal[3].value, 0.35 * 1000 + 100);
    const auto mip = qd::view::presetTransferPoints(qd::view::renderPreset(4), c);
    EXPECT_DOUBLE_EQ(mip.front().value, -160);
    EXPECT_DOUBLE_EQ(mip.back().value, 240);

    // Shift and width act around the mean value.
    c.shift = 100;
    c.scale = 2;
    const auto moved = qd::view::presetTransferPoints(qd::view::renderPreset(4), c);
    EXPECT_DOUBLE_EQ(moved.front().value, 40 - 400 + 100);
    EXPECT_DOUBLE_EQ(moved.back().value, 40 + 400 + 100);

    // Indices outside the table read row 0.
    EXPECT_EQ(qd::view::renderPreset(-1).name, QStringLiteral("Osso"));
    EXPECT_EQ(qd::view::renderPreset(14).name, QStringLiteral("Osso"));
    EXPECT_EQ(qd::view::renderPreset(10).name, QStringLiteral("Cinematic Cardíaco"));
}

TEST(VolumeLook, CustomTransferPointsRoundTripSorted)
{
    VolumeView view;
    EXPECT_TRUE(view.effectiveTransferPoints().empty()); // no volume, no points
    ASSERT_TRUE(view.setVolume(smallVolume("CT"), QStringLiteral("TC")));
    EXPECT_EQ(view.preset(), 0);
    EXPECT_EQ(view.effectiveTransferPoints().size(), qd::view::renderPreset(0).points.size());

    QSignalSpy changed(&view, &VolumeView::transferChanged);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    view.setTransferPoints({{500, 0.8, 1, 1, 1},
                            {-200, 0.0, 0, 0, 0},
                            {nan, 0.5, 1, 0, 0}, // cannot be placed: dropped
                            {120, 0.3, 0.9, 0.2, 0.1},
                            {120, 0.4, 0.5, 0.5, 0.5}});
    EXPECT_EQ(changed.count(), 1);
    const std::vector<TransferPoint> expected{
        {-200, 0.0, 0, 0, 0}, {120, 0.3, 0.9, 0.2, 0.1}, {120, 0.4, 0.5, 0.5, 0.5}, {500, 0.8, 1, 1, 1}};
    EXPECT_EQ(view.effectiveTransferPoints(), expected);
    EXPECT_TRUE(view.hasCustomTransfer());

    // A drag moves custom points around their mean and leaves shift and
    // width alone (one unit is one HU on CT).
    view.adjustTransfer(10, 1.0);
    EXPECT_DOUBLE_EQ(view.effectiveTransferPoints().front().value, -190);
    EXPECT_DOUBLE_EQ(view.transferShift(), 0.0);

    // An empty list returns to the preset; a new volume drops custom points.
    view.setTransferPoints({});
    EXPECT_FALSE(view.hasCustomTransfer());
    EXPECT_EQ(view.effectiveTransferPoints().front().value, -1000);
    view.setTransferPoints(expected);
    ASSERT_TRUE(view.setVolume(smallVolume("CT"), QStringLiteral("TC")));
    EXPECT_FALSE(view.hasCustomTransfer());

    // Without custom points the drag moves the preset; the width factor stays
    // within 0.05..20.
    view.adjustTransfer(100, 1.0);
    EXPECT_DOUBLE_EQ(view.effectiveTransferPoints().front().value, -900);
    for (int i = 0; i < 400; ++i)
        view.adjustTransfer(0, 1.5);
    EXPECT_DOUBLE_EQ(view.transferScale(), 20.0);
}

TEST(VolumeLook, PresetsFollowModalityAndSwitchTheLook)
{
    VolumeView view;
    ASSERT_TRUE(view.setVolume(smallVolume("CT"), QStringLiteral("TC")));
    view.setPreset(11); // fetal presets are not for CT
    EXPECT_EQ(view.preset(), 7);
    EXPECT_TRUE(view.cinematicSettings().enabled); // "Cinematic Pele" switched the look on
    EXPECT_TRUE(view.cinematicByPreset());
    EXPECT_TRUE(view.cinematicActive());
    view.setPreset(0); // a plain preset takes an automatic look off again
    EXPECT_FALSE(view.cinematicSettings().enabled);
    EXPECT_FALSE(view.cinematicActive());

    view.setPreset(5);
    view.setPreset(6); // automatic look: the vascular look, now kept
    EXPECT_EQ(view.cinematicSettings().background, QStringLiteral("preto"));
    EXPECT_FALSE(view.cinematicByPreset());
    view.setPreset(2);
    EXPECT_TRUE(view.cinematicSettings().enabled);

    // The pure MIP shows no look while it stays enabled; custom points bring
    // it back.
    view.setPreset(4);
    EXPECT_TRUE(view.cinematicSettings().enabled);
    EXPECT_FALSE(view.cinematicActive());
    view.setTransferPoints({{0, 0, 0, 0, 0}, {1000, 1, 1, 1, 1}});
    EXPECT_TRUE(view.cinematicActive());

    // Other modalities keep to the MIP and the fetal presets.
    ASSERT_TRUE(view.setVolume(smallVolume("MR"), QStringLiteral("RM")));
    EXPECT_EQ(view.preset(), 4);
    view.setPreset(0);
    EXPECT_EQ(view.preset(), 4);
    ASSERT_TRUE(view.setVolume(smallVolume("US"), QStringLiteral("US"))); // not one multi-frame file
    EXPECT_EQ(view.preset(), 4);
    qd::dicom::Volume us3d = smallVolume("US");
    us3d.slicePaths.assign(8, "/exame/us3d.dcm");
    ASSERT_TRUE(view.setVolume(us3d, QStringLiteral("US 3D")));
    EXPECT_EQ(view.preset(), 11);
}

TEST(VolumeLook, ScissorsToolAndVolumeState)
{
    VolumeView view;
    QSignalSpy toggled(&view, &VolumeView::scissorsToggled);
    EXPECT_FALSE(view.scissorsOn());
    view.setScissors(false); // unchanged: no signal
    view.setScissors(true);
    view.setScissors(true);
    EXPECT_TRUE(view.scissorsOn());
    view.setScissors(false);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());

    EXPECT_EQ(view.tool(), 0);
    EXPECT_FALSE(view.measureInProgress());
    for (int tool : {1, 2, 4, 5, 6, 0}) {
        view.setTool(tool);
        EXPECT_EQ(view.tool(), tool);
    }
    // The left button follows the tool; the scissors take it over.
    using Style = qd::view::VolumeInteractorStyle;
    const std::pair<int, int> modes[] = {{0, Style::Rotate},  {1, Style::Pan},    {2, Style::Transfer},
                                         {3, Style::Handled}, {4, Style::Zoom},   {5, Style::Measure},
                                         {6, Style::Measure}, {42, Style::Rotate}};
    for (const auto& [tool, mode] : modes)
        EXPECT_EQ(Style::leftButtonMode(tool, false), mode) << tool;
    EXPECT_EQ(Style::leftButtonMode(1, true), Style::Lasso);

    // setVolume's result: shown or not; clear empties the view.
    EXPECT_FALSE(view.setVolume(qd::dicom::Volume{}, QStringLiteral("vazio")));
    EXPECT_FALSE(view.hasVolume());
    qd::dicom::Volume empty = smallVolume("CT");
    empty.image = vtkSmartPointer<vtkImageData>::New(); // no voxels
    EXPECT_FALSE(view.setVolume(empty, QStringLiteral("vazio")));
    EXPECT_FALSE(view.hasVolume());
    const qd::dicom::Volume ct = smallVolume("CT");
    EXPECT_TRUE(view.setVolume(ct, QStringLiteral("TC tórax")));
    EXPECT_EQ(view.volume().image.Get(), ct.image.Get());
    EXPECT_EQ(view.seriesName(), QStringLiteral("TC tórax"));
    view.clear();
    EXPECT_FALSE(view.hasVolume());
    EXPECT_TRUE(view.seriesName().isEmpty());
    EXPECT_TRUE(view.effectiveTransferPoints().empty());
}

} // namespace
