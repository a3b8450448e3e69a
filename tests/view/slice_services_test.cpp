// Slice view state that panes and layers depend on: the fusion layer's colour
// keys, ranges and limits, lining one pane up with another, the slider and
// header controls, the running cine list and the empty capture.
#include "view/slice_view.h"

#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>

#include <memory>

namespace {

using qd::view::SliceView;

qd::dicom::Volume axial(int slices, std::array<double, 3> origin = {0, 0, 0},
                        const std::string& frame = "1.2.3.4", short value = 0)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(32, 32, slices);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int i = 0; i < 32 * 32 * slices; ++i)
        p[i] = static_cast<short>(value + i % 100);
    qd::dicom::Volume v;
    v.image = image;
    v.windowWidth = 400;
    v.windowCenter = 40;
    v.modality = "CT";
    v.studyUid = "1.2.3";
    v.seriesUid = "1.2.3." + std::to_string(slices);
    v.frameOfReferenceUid = frame;
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    v.origin = origin;
    v.hasGeometry = true;
    return v;
}

class SliceServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        QSettings().remove(QStringLiteral("fusao/lutPadrao"));
    }
    void TearDown() override { QSettings().remove(QStringLiteral("fusao/lutPadrao")); }

    std::unique_ptr<SliceView> viewWith(const qd::dicom::Volume& volume)
    {
        auto view = std::make_unique<SliceView>();
        view->resize(200, 200);
        view->setVolume(volume, QStringLiteral("TC"));
        return view;
    }

    QTemporaryDir dir_;
};

TEST_F(SliceServices, FusionLutKeysFollowModeTableAndInversion)
{
    auto view = viewWith(axial(4));
    view->setFusionImage(axial(4), QStringLiteral("Mapa"));
    ASSERT_TRUE(view->hasFrontLayer());
    EXPECT_EQ(view->fusionLutKey(), QStringLiteral("clut:HotMetal")); // the default choice
    EXPECT_EQ(view->fusionColorTable(), qd::view::defaultFusionColorTable());
    EXPECT_EQ(qd::view::defaultFusionColorTable(), 7);

    const struct
    {
        const char* step;
        std::function<void(SliceView&)> apply;
        const char* key;
    } steps[] = {
        {"hot iron", [](SliceView& v) { v.setFusionLut(0); }, "map:HotIron"},
        {"rainbow", [](SliceView& v) { v.setFusionLut(1); }, "map:Rainbow"},
        {"grey", [](SliceView& v) { v.setFusionLut(2); }, "gray"},
        {"grey inverted", [](SliceView& v) { v.setFusionGrayInverted(true); }, "gray-inv"},
        {"table wins over the mode", [](SliceView& v) { v.setFusionClut(11); }, "clut:Jet"},
        {"table 28 is none", [](SliceView& v) { v.setFusionClut(28); }, "gray-inv"},
        {"table -1 is none", [](SliceView& v) { v.setFusionClut(-1); }, "gray-inv"},
        {"a mode clears the inversion", [](SliceView& v) { v.setFusionLut(2); }, "gray"},
        {"a mode clears the table", [](SliceView& v) { v.setFusionClut(0), v.setFusionLut(1); },
         "map:Rainbow"},
        {"an unknown mode has no key", [](SliceView& v) { v.setFusionLut(7); }, ""},
    };
    for (const auto& s : steps) {
        s.apply(*view);
        EXPECT_EQ(view->fusionLutKey(), QString::fromLatin1(s.key)) << s.step;
    }
}

TEST_F(SliceServices, FirstLayerTakesTheSavedChoiceAndReplacementKeepsColours)
{
    const struct
    {
        const char* saved;
        const char* key;
    } cases[] = {
        {"gray-inv", "gray-inv"},     {"map:Rainbow", "map:Rainbow"}, {"clut:Jet", "clut:Jet"},
        {"clut:Nada", "map:HotIron"}, {"qualquer", "clut:HotMetal"},  {"Gray", "clut:HotMetal"},
    };
    for (const auto& c : cases) {
        qd::view::setDefaultFusionLutKey(QString::fromLatin1(c.saved));
        EXPECT_EQ(qd::view::defaultFusionLutKey(), QString::fromLatin1(c.saved));
        auto view = viewWith(axial(4));
        view->setFusionImage(axial(4), QStringLiteral("Mapa"));
        EXPECT_EQ(view->fusionLutKey(), QString::fromLatin1(c.key)) << c.saved;
    }

    qd::view::setDefaultFusionLutKey(QStringLiteral("map:Rainbow"));
    auto view = viewWith(axial(4));
    view->setFusionImage(axial(4), QStringLiteral("Mapa"));
    view->setFusionLut(2);
    view->setFusionGrayInverted(true);
    view->setFusionOpacity(0.5);
    const std::array<double, 16> shifted{1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    view->setFusionMatrix(shifted);
    view->setFusionImage(axial(4, {0, 0, 0}, "1.2.3.4", 500), QStringLiteral("Outra"));
    EXPECT_EQ(view->fusionLutKey(), QStringLiteral("gray-inv")) << "a replaced layer keeps its colours";
    EXPECT_EQ(view->fusionName(), QStringLiteral("Outra"));

    view->setWindowingLayer(1);
    EXPECT_EQ(view->windowingLayer(), 1);
    view->clearFusion();
    EXPECT_FALSE(view->hasFrontLayer());
    EXPECT_TRUE(view->fusionName().isEmpty());
    EXPECT_EQ(view->windowingLayer(), 0) << "the drag windows the image again";
    view->setFusionImage(axial(4), QStringLiteral("Mapa"));
    EXPECT_EQ(view->fusionLutKey(), QStringLiteral("map:Rainbow")) << "a new layer starts from the default";
    EXPECT_DOUBLE_EQ(view->fusionOpacity(), 0.5);
    EXPECT_EQ(view->fusionMatrix(), shifted);
}

TEST_F(SliceServices, FusionRangesAndLimits)
{
    auto view = viewWith(axial(4));

    // Nothing without an image, nor on a view that shows nothing.
    view->setFusionImage(qd::dicom::Volume{}, QStringLiteral("Nada"));
    EXPECT_FALSE(view->hasFrontLayer());
    SliceView empty;
    empty.setFusionImage(axial(4), QStringLiteral("Mapa"));
    EXPECT_FALSE(empty.hasFrontLayer());

    // PET layers start at SUV 0..5.
    for (const auto& [factor, high] : {std::pair{0.0002, 25000.0}, std::pair{10.0, 0.5}}) {
        auto pet = axial(4);
        pet.petSuvFactor = factor;
        view->setFusionImage(pet, QStringLiteral("PET"));
        EXPECT_DOUBLE_EQ(view->frontLayerWindow().low, 0.0);
        EXPECT_NEAR(view->frontLayerWindow().high, high, high * 1e-9);
    }

    // A constant image: its value and a thousandth above.
    auto flat = axial(4);
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->DeepCopy(flat.image);
    image->GetPointData()->GetScalars()->Fill(70);
    image->Modified();
    flat.image = image;
    view->setFusionImage(flat, QStringLiteral("Mapa"));
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().low, 70.0);
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().high, 70.001);

    // Values 0..99 evenly: above 2 % of the range, the 95th and 99.8th
    // percentiles fall on the top values.
    view->setFusionImage(axial(4), QStringLiteral("Mapa"));
    EXPECT_NEAR(view->frontLayerWindow().low, 95.0, 1.0);
    EXPECT_NEAR(view->frontLayerWindow().high, 99.0, 1.0);

    view->setFusionRange(5, 3);
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().low, 5.0);
    EXPECT_DOUBLE_EQ(view->frontLayerWindow().high, 5.000001);
    view->setFusionOpacity(0);
    EXPECT_DOUBLE_EQ(view->fusionOpacity(), 0.05);
    view->setFusionOpacity(2);
    EXPECT_DOUBLE_EQ(view->fusionOpacity(), 1.0);
    const std::array<double, 16> before = view->fusionMatrix();
    std::array<double, 16> broken = before;
    broken[3] = std::nan("");
    view->setFusionMatrix(broken);
    EXPECT_EQ(view->fusionMatrix(), before) << "a matrix that is not finite is refused";
}

TEST_F(SliceServices, PanesLineUpOnTheSamePlane)
{
    auto target = viewWith(axial(8));
    auto other = viewWith(axial(8, {10, -5, 0}));
    auto camera = [](SliceView& v) { return v.renderer()->GetActiveCamera(); };

    EXPECT_TRUE(target->samePlaneAs(other.get()));
    EXPECT_FALSE(target->samePlaneAs(target.get()));
    EXPECT_FALSE(target->samePlaneAs(nullptr));
    SliceView empty;
    EXPECT_FALSE(target->samePlaneAs(&empty));

    // The other pane's place, carried through the patient frame: its volume
    // point (20, 20) lies at patient (30, -25), our volume point (30, 25).
    other->setCameraFocus(qd::view::Point3{20, 20, 0}, 7.5);
    EXPECT_FALSE(other->fitFlag());
    const double depth = camera(*target)->GetFocalPoint()[2];
    target->matchViewTo(other.get(), false);
    EXPECT_NEAR(camera(*target)->GetFocalPoint()[0], 30.0, 1e-9);
    EXPECT_NEAR(camera(*target)->GetFocalPoint()[1], 25.0, 1e-9);
    EXPECT_NEAR(camera(*target)->GetFocalPoint()[2], depth, 1e-9) << "the slice stays";
    EXPECT_DOUBLE_EQ(camera(*target)->GetParallelScale(), 7.5);
    EXPECT_FALSE(target->fitFlag());

    // Another patient frame: the zoom only.
    auto stranger = viewWith(axial(8, {0, 0, 0}, "9.9.9"));
    const double x = camera(*stranger)->GetFocalPoint()[0];
    stranger->matchViewTo(other.get(), false);
    EXPECT_DOUBLE_EQ(camera(*stranger)->GetParallelScale(), 7.5);
    EXPECT_DOUBLE_EQ(camera(*stranger)->GetFocalPoint()[0], x);

    // Axial against coronal: nothing, or the zoom with force.
    auto coronal = viewWith(axial(8));
    coronal->setOrientation(1);
    EXPECT_FALSE(coronal->samePlaneAs(other.get()));
    const double scale = camera(*coronal)->GetParallelScale();
    coronal->matchViewTo(other.get(), false);
    EXPECT_DOUBLE_EQ(camera(*coronal)->GetParallelScale(), scale);
    coronal->matchViewTo(other.get(), true);
    EXPECT_DOUBLE_EQ(camera(*coronal)->GetParallelScale(), 7.5);
}

TEST_F(SliceServices, SliderAndHeaderControls)
{
    auto view = viewWith(axial(40));
    view->setSlice(12);
    view->setSliceSliderMode(true);
    QScrollBar* bar = view->sliceScrollBar();
    EXPECT_FALSE(view->previousSeriesButton()->isHidden());
    EXPECT_FALSE(view->nextSeriesButton()->isHidden());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 39);
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_EQ(bar->value(), 12);
    EXPECT_EQ(bar->geometry(), QRect(QPoint(188, 40), QPoint(197, 159)));

    view->setSliceSliderMode(false);
    EXPECT_TRUE(view->previousSeriesButton()->isHidden());
    EXPECT_TRUE(view->nextSeriesButton()->isHidden());
    EXPECT_FALSE(bar->isHidden()) << "the slider stays while there are slices";

    auto single = viewWith(axial(1));
    single->setSliceSliderMode(true);
    EXPECT_TRUE(single->sliceScrollBar()->isHidden());
    EXPECT_FALSE(single->nextSeriesButton()->isHidden());

    view->setPaneHeaderDetail(true);
    EXPECT_FALSE(view->layersButton()->isHidden());
    EXPECT_FALSE(view->closeButton()->isHidden());
    EXPECT_EQ(view->closeButton()->geometry().right(), 200 - 4 - 1);
    view->setPaneHeaderDetail(false);
    EXPECT_TRUE(view->layersButton()->isHidden());
    EXPECT_TRUE(view->closeButton()->isHidden());
    view->setPaneHeaderDetail(true);
    view->clear();
    EXPECT_TRUE(view->layersButton()->isHidden());
    EXPECT_TRUE(view->closeButton()->isHidden());
    EXPECT_TRUE(view->paneHeaderDetail());

    SliceView empty;
    empty.setPaneHeaderDetail(true);
    empty.setSliceSliderMode(true);
    EXPECT_TRUE(empty.layersButton()->isHidden());
    EXPECT_TRUE(empty.nextSeriesButton()->isHidden());
    EXPECT_TRUE(empty.sliceScrollBar()->isHidden());
    EXPECT_TRUE(empty.renderToQImage().isNull());
}

TEST_F(SliceServices, CinePlayersAreListedOnce)
{
    EXPECT_FALSE(qd::view::cinePlaying());
    QObject first;
    auto second = std::make_unique<QObject>();
    qd::view::setCinePlaying(&first, true);
    qd::view::setCinePlaying(&first, true);
    qd::view::setCinePlaying(second.get(), true);
    qd::view::setCinePlaying(&first, false);
    EXPECT_TRUE(qd::view::cinePlaying()) << "registered twice, removed once";
    second.reset();
    EXPECT_FALSE(qd::view::cinePlaying()) << "a player that is gone no longer plays";
    qd::view::setCinePlaying(nullptr, true);
    EXPECT_FALSE(qd::view::cinePlaying());
}

TEST_F(SliceServices, CurvedMprWithoutAPathHasNoImage)
{
    qd::view::CurvedMprState state;
    EXPECT_FALSE(qd::view::makeCurvedMpr(state, 0).image);
    state.volume = axial(8);
    state.path = {{2, 2, 4}};
    const qd::dicom::Volume one = qd::view::makeCurvedMpr(state, 0);
    EXPECT_FALSE(one.image);
    EXPECT_FALSE(one.error.empty());
    state.path.push_back({28, 20, 4});
    state.extentBelow = -4;
    state.extentAbove = 4;
    EXPECT_TRUE(qd::view::makeCurvedMpr(state, 0).image);
    EXPECT_TRUE(qd::view::makeCurvedMpr(state, 3).image);
}

} // namespace
