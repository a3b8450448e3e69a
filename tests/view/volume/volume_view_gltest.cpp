// The 3D view drawing for real (Xvfb + Mesa), on the generator's CT phantom
// read through the DICOM path: the orientation marker on the patient's
// left in all six standard views for axial, coronal and sagittal
// acquisitions; picks and lengths against the phantom's geometry; the table
// gone after removal; a lasso cut with undo; region-only display, MIP,
// backgrounds and tone mapping; texts kept out of captures; the release of a
// hidden view; a volume longer than the 3D texture limit.
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/slice_gl_support.h"
#include "tools/samplegen/sample_generator.h"
#include "view/volume/volume_mapper.h"
#include "view/volume_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

namespace gen = qd::tools::samplegen;
using qd::view::VolumeView;

// Fails the test on any VTK error (a shader that does not compile or link
// draws nothing and says so only here).
class FailingOutputWindow : public vtkOutputWindow
{
public:
    static FailingOutputWindow* New();
    vtkTypeMacro(FailingOutputWindow, vtkOutputWindow);
    void DisplayErrorText(const char* text) override { ADD_FAILURE() << "VTK: " << text; }
    void DisplayWarningText(const char* text) override
    {
        if (std::strstr(text, "shader") || std::strstr(text, "Shader"))
            ADD_FAILURE() << "VTK: " << text;
    }
};
vtkStandardNewMacro(FailingOutputWindow);

// The phantom, written once and read through the scan and the loader.
const qd::dicom::Volume& phantom(gen::Plane plane, bool table = false)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, qd::dicom::Volume> volumes;
    const auto key = std::make_pair(static_cast<int>(plane), table);
    auto it = volumes.find(key);
    if (it != volumes.end())
        return it->second;
    gen::CtOptions ct;
    ct.columns = 120;
    ct.rows = 120;
    ct.slices = 48;
    ct.fieldOfView = 300;
    ct.sliceSpacing = 2.5;
    ct.centre = {0, 0, 30};
    ct.plane = plane;
    ct.table = table;
    ct.outsideField = table;
    ct.signedPixels = true;
    if (plane != gen::Plane::Axial) {
        // Coronal and sagittal stacks cover the body across the slices.
        ct.columns = 120;
        ct.rows = 100;
        ct.slices = 120;
        ct.fieldOfView = 300;
        ct.sliceSpacing = 2.5;
    }
    const QString folder = dir.path() + QStringLiteral("/ct-%1-%2").arg(key.first).arg(table);
    const auto written = gen::writeCt(ct, folder.toStdString());
    EXPECT_TRUE(written.error.empty()) << written.error;
    const auto series = qd::dicom::scanFolder(folder.toStdString(), {}, 1);
    EXPECT_EQ(series.size(), 1u);
    return volumes[key] = series.empty() ? qd::dicom::Volume{} : qd::dicom::loadVolume(series[0]);
}

class VolumeViewGl : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qd::test::useVtkSurfaceFormat();
        vtkOutputWindow::SetInstance(vtkSmartPointer<FailingOutputWindow>::New());
    }

    void SetUp() override
    {
        view = std::make_unique<VolumeView>();
        view->resize(400, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Shows a volume without table removal and its notice.
    void show(const qd::dicom::Volume& v, bool removeTable = false)
    {
        view->setRemoveTable(removeTable);
        ASSERT_TRUE(view->setVolume(v, QStringLiteral("FANTOMA\nTC")));
    }

    // Grey level of the captured pane at (x, y), image rows top-down.
    static double grey(const QImage& img, int x, int y)
    {
        const QRgb p = img.pixel(x, y);
        return (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
    }

    static double regionMean(const QImage& img, const QRect& r)
    {
        double sum = 0;
        long n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
                sum += grey(img, x, y);
                ++n;
            }
        return n ? sum / n : 0.0;
    }

    // Centroid (image coordinates) of the pixels brighter than `level`.
    static std::optional<QPointF> centroid(const QImage& img, double level = 80)
    {
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (grey(img, x, y) > level) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        if (n < 4)
            return std::nullopt;
        return QPointF(sx / n, sy / n);
    }

    // The display position (x right, y up) of a patient point.
    QPointF display(const qd::dicom::Volume& v, const std::array<double, 3>& patient)
    {
        vtkRenderer* r = view->mainRenderer();
        r->SetWorldPoint(patient[0] - v.origin[0], patient[1] - v.origin[1], patient[2] - v.origin[2], 1.0);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        return {d[0], d[1]};
    }

    std::unique_ptr<VolumeView> view;
};

TEST_F(VolumeViewGl, TheMarkerStaysOnThePatientsLeftInAllSixViews)
{
    // Screen side of the marker (left, anterior, head-ward): +1 right or up,
    // -1 left or down, in image terms (x right, y up).
    struct Expected
    {
        int view;
        int horizontal;
        int vertical;
    };
    const Expected expected[] = {
        {0, +1, +1}, // anterior: the patient faces us, the left on our right
        {1, -1, +1}, // posterior
        {2, -1, +1}, // from the left: anterior on our left
        {3, +1, +1}, // from the right: anterior on our right
        {4, -1, +1}, // from above, anterior up: the left on our left
        {5, +1, +1}, // from below, anterior up: the left on our right
    };
    for (gen::Plane plane : {gen::Plane::Axial, gen::Plane::Coronal, gen::Plane::Sagittal}) {
        const qd::dicom::Volume& v = phantom(plane);
        ASSERT_NE(v.image, nullptr);
        show(v);
        // Only the 2000 HU marker is drawn.
        view->setTransferPoints({{1500, 0, 1, 1, 1}, {1700, 1, 1, 1, 1}, {3000, 1, 1, 1, 1}});
        for (const Expected& e : expected) {
            view->setStandardView(e.view);
            const QImage img = view->grabImage();
            ASSERT_FALSE(img.isNull());
            img.save(QStringLiteral("%1/lateralidade-%2-%3.png")
                         .arg(QDir::tempPath())
                         .arg(static_cast<int>(plane))
                         .arg(e.view));
            const auto c = centroid(img);
            ASSERT_TRUE(c.has_value()) << "plane " << static_cast<int>(plane) << " view " << e.view;
            const double dx = c->x() - img.width() / 2.0;
            const double dy = img.height() / 2.0 - c->y();
            EXPECT_GT(dx * e.horizontal, 10.0) << "plane " << static_cast<int>(plane) << " view " << e.view;
            EXPECT_GT(dy * e.vertical, 10.0) << "plane " << static_cast<int>(plane) << " view " << e.view;
            // The marker projects where its patient position does.
            const QPointF expectedAt = display(v, {60, -60, 50});
            EXPECT_NEAR(c->x(), expectedAt.x(), 8.0) << "view " << e.view;
            EXPECT_NEAR(img.height() - 1 - c->y(), expectedAt.y(), 8.0) << "view " << e.view;
        }
    }
}

TEST_F(VolumeViewGl, PicksAndLengthsMatchThePhantom)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    show(v);
    view->setTransferPoints({{1500, 0, 1, 1, 1}, {1700, 1, 1, 1, 1}, {3000, 1, 1, 1, 1}});
    const double voxel = 300.0 / 120.0;
    // From the front the pick lands on the marker's anterior face (y = -66).
    view->setStandardView(0);
    QPointF at = display(v, {60, -60, 50});
    const int* size = view->mainRenderer()->GetRenderWindow()->GetSize();
    auto p = view->pickPoint(at.x() / size[0], 1.0 - at.y() / size[1]);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR((*p)[0] + v.origin[0], 60.0, voxel);
    EXPECT_NEAR((*p)[1] + v.origin[1], -66.0, voxel);
    EXPECT_NEAR((*p)[2] + v.origin[2], 50.0, voxel);
    // The background picks nothing and says so.
    QSignalSpy said(view.get(), &VolumeView::measuresChanged);
    EXPECT_FALSE(view->measureClick(3, 3));
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.last().at(0).toString(),
              QStringLiteral("Clique em cima de uma estrutura do 3D (o fundo não tem onde medir)."));

    // A length from the anterior face to the left face: about 6√2 mm.
    view->setTool(5);
    ASSERT_TRUE(view->measureClick(at.x(), at.y()));
    EXPECT_TRUE(view->measureInProgress());
    view->setStandardView(2);
    at = display(v, {60, -60, 50});
    ASSERT_TRUE(view->measureClick(at.x(), at.y()));
    ASSERT_EQ(view->measureCount(), 1);
    const auto points = view->measurePoints(0);
    const double length =
        std::hypot(points[0][0] - points[1][0], points[0][1] - points[1][1], points[0][2] - points[1][2]);
    EXPECT_NEAR(length, 6.0 * std::sqrt(2.0), 1.5 * voxel);
    EXPECT_TRUE(said.last().at(0).toString().startsWith(QStringLiteral("Comprimento: ")));

    // A pin is drawn over the volume, in amber's place a green ball; its hit
    // radius never falls below 12 pixels.
    view->setTool(0);
    view->addPin(*p);
    view->setStandardView(0);
    const QPointF pin = display(v, {(*p)[0] + v.origin[0], (*p)[1] + v.origin[1], (*p)[2] + v.origin[2]});
    EXPECT_EQ(view->hitPin(pin.x() + 11, pin.y()), 0);
    EXPECT_EQ(view->hitPin(pin.x() + 40, pin.y()), -1);
    const QImage img = view->grabImage();
    const QRgb c = img.pixel(static_cast<int>(pin.x()), img.height() - 1 - static_cast<int>(pin.y()));
    EXPECT_GT(qGreen(c), qRed(c) + 40);

    // Ctrl+D with two pins, one measurement and one pending point: asked,
    // then four are gone.
    view->addPin({0, 0, 0});
    view->setTool(6);
    at = display(v, {60, -60, 50});
    ASSERT_TRUE(view->measureClick(at.x(), at.y()));
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Apagar"))
                        b->click();
    });
    view->confirmDeleteAll();
    EXPECT_EQ(said.last().at(0).toString(), QStringLiteral("4 medida(s)/ponto(s) do 3D apagado(s)."));
    EXPECT_EQ(view->pinCount(), 0);
    EXPECT_FALSE(view->measureInProgress());
}

TEST_F(VolumeViewGl, TheTableGoesAndTheBodyStays)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial, true);
    ASSERT_NE(v.image, nullptr);
    show(v, false);
    view->setStandardView(5); // from below: the table lies under the back, at the bottom
    const QPointF table = display(v, {0, 135, 30});
    const QPointF body = display(v, {0, 0, 30});
    const QRect tableSpot(static_cast<int>(table.x()) - 30, 399 - static_cast<int>(table.y()) - 1, 60, 3);
    QImage before = view->grabImage();
    before.save(QDir::tempPath() + QStringLiteral("/mesa-antes.png"));
    EXPECT_GT(regionMean(before, tableSpot), 40.0);

    QSignalSpy transfer(view.get(), &VolumeView::transferChanged);
    view->setRemoveTable(true);
    EXPECT_TRUE(view->tableRemovalRunning());
    EXPECT_EQ(view->notice(), QStringLiteral("Removendo mesa e talas..."));
    EXPECT_FALSE(view->volumeProp()->GetVisibility()); // hidden while it is computed
    QTRY_VERIFY_WITH_TIMEOUT(!view->tableRemovalRunning(), 20000);
    EXPECT_EQ(view->notice(), QStringLiteral("Mesa e talas removidas"));
    ASSERT_NE(view->tableMask(), nullptr);
    QImage after = view->grabImage();
    after.save(QDir::tempPath() + QStringLiteral("/mesa-depois.png"));
    EXPECT_LT(regionMean(after, tableSpot), 5.0);
    const QRect bodySpot(static_cast<int>(body.x()) - 20, 399 - static_cast<int>(body.y()) - 20, 40, 40);
    EXPECT_NEAR(regionMean(after, bodySpot), regionMean(before, bodySpot), 12.0);
    EXPECT_TRUE(view->cornerText(2).contains(QStringLiteral("Mesa e talas removidas")));

    // A second view of the same volume gets the cached mask at once; off
    // shows the table again without computing.
    VolumeView second;
    second.resize(200, 200);
    second.show();
    ASSERT_TRUE(second.setVolume(v, QStringLiteral("TC")));
    EXPECT_FALSE(second.tableRemovalRunning());
    EXPECT_EQ(second.tableMask(), view->tableMask());
    EXPECT_EQ(second.maskedImage(), view->maskedImage()); // one masked image for both
    view->setRemoveTable(false);
    EXPECT_GT(regionMean(view->grabImage(), tableSpot), 40.0);
    EXPECT_NE(view->tableMask(), nullptr);
    view->setRemoveTable(true);
}

TEST_F(VolumeViewGl, LassoCutsUndoesAndStaysCutWhileTheTransferMoves)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    show(v);
    view->setPreset(1); // skin: the body is a bright silhouette
    const QImage whole = view->grabImage();
    const QRect inside(160, 160, 40, 40);
    const QRect outside(110, 250, 20, 20);
    ASSERT_GT(regionMean(whole, inside), 40.0);
    ASSERT_GT(regionMean(whole, outside), 40.0);

    // A square lasso drawn with the mouse over the middle of the pane.
    view->setScissors(true);
    QSignalSpy drawing(view.get(), &VolumeView::lassoDrawing);
    QSignalSpy cuts(view.get(), &VolumeView::cutsChanged);
    vtkRenderWindowInteractor* i = view->mainRenderer()->GetRenderWindow()->GetInteractor();
    const auto at = [&](int x, int y, unsigned long event) {
        i->SetEventInformationFlipY(x, y, 0, 0);
        i->InvokeEvent(event);
    };
    at(140, 140, vtkCommand::LeftButtonPressEvent);
    EXPECT_TRUE(view->lassoOpen());
    for (const QPoint& p : {QPoint(260, 140), QPoint(260, 260), QPoint(140, 260), QPoint(141, 141)})
        at(p.x(), p.y(), vtkCommand::MouseMoveEvent);
    at(141, 141, vtkCommand::LeftButtonReleaseEvent);
    EXPECT_FALSE(view->lassoOpen());
    ASSERT_EQ(drawing.count(), 2);
    EXPECT_EQ(cuts.count(), 1);
    EXPECT_EQ(view->appliedCutCount(), 1u);
    const QImage cut = view->grabImage();
    cut.save(QDir::tempPath() + QStringLiteral("/corte.png"));
    EXPECT_LT(regionMean(cut, inside), 3.0);
    EXPECT_NEAR(regionMean(cut, outside), regionMean(whole, outside), 8.0);
    EXPECT_TRUE(view->cornerText(2).contains(QStringLiteral("Volume recortado (tesoura)")));

    // Dragging the transfer far down and wide never brings the cut back.
    view->adjustTransfer(-900, 1.0);
    view->adjustTransfer(0, 10.0);
    EXPECT_LT(regionMean(view->grabImage(), inside), 3.0);

    view->undoCut();
    view->setTransferWindow(0.0, 1.0);
    EXPECT_NEAR(regionMean(view->grabImage(), inside), regionMean(whole, inside), 3.0);
    EXPECT_EQ(view->cutMask(), nullptr);
    view->setScissors(false);
}

TEST_F(VolumeViewGl, RegionMipBackgroundsAndToneMapping)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    show(v);
    view->setPreset(1);
    int dims[3];
    v.image->GetDimensions(dims);
    // Only the half of the volume at the image's larger column indices (the
    // patient's left): the other side of the pane empties.
    view->setRegionBox({dims[0] / 2, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1});
    const QImage half = view->grabImage();
    const QPointF right = display(v, {80, 0, 30});
    const QPointF left = display(v, {-80, 0, 30});
    EXPECT_GT(regionMean(half, QRect(static_cast<int>(right.x()) - 10, 399 - static_cast<int>(right.y()) - 10,
                                     20, 20)),
              30.0);
    EXPECT_LT(regionMean(half, QRect(static_cast<int>(left.x()) - 10, 399 - static_cast<int>(left.y()) - 10,
                                     20, 20)),
              3.0);
    EXPECT_TRUE(view->cornerText(2).contains(QStringLiteral("Só a região 3D")));
    view->setMask(nullptr);

    // MIP against composite.
    view->setPreset(0);
    const QImage composite = view->grabImage();
    view->setPreset(4);
    const QImage mip = view->grabImage();
    EXPECT_GT(regionMean(mip, QRect(180, 180, 40, 40)), regionMean(composite, QRect(180, 180, 40, 40)) + 20);

    // Backgrounds of the look: light, forensic, black; tone mapping changes
    // the picture.
    view->setPreset(0);
    qd::view::CinematicSettings look = view->factoryCinematicSettings();
    const std::pair<const char*, std::array<int, 3>> backgrounds[] = {
        {"claro", {180, 250, 0}}, {"Forense", {0, 35, 0}}, {"preto", {0, 3, 0}}, {"estudio", {15, 45, 0}}};
    for (const auto& [name, range] : backgrounds) {
        look.background = QString::fromLatin1(name);
        view->setCineLook(look);
        const QImage img = view->grabImage();
        const double top = regionMean(img, QRect(0, 0, 8, 8));
        EXPECT_GE(top, range[0]) << name;
        EXPECT_LE(top, range[1]) << name;
    }
    look.background = QStringLiteral("preto");
    look.toneMapping = true;
    view->setCineLook(look);
    const QImage toned = view->grabImage();
    toned.save(QDir::tempPath() + QStringLiteral("/tom.png"));
    EXPECT_GT(regionMean(toned, QRect(150, 150, 100, 100)), 20.0); // the volume is drawn
    look.toneMapping = false;
    view->setCineLook(look);
    const QImage plain = view->grabImage();
    EXPECT_GT(
        std::abs(regionMean(toned, QRect(150, 150, 100, 100)) - regionMean(plain, QRect(150, 150, 100, 100))),
        3.0);
    look.enabled = false;
    view->setCineLook(look);
}

TEST_F(VolumeViewGl, TheToneMappedLookDrawsTheVolumeFromTheFirstFrame)
{
    // VTK 9.1 draws nothing through its tone-mapping pass for an input it
    // never drew without it: a CT opened with the look on must still show.
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    view->setRemoveTable(false);
    qd::view::CinematicSettings look = qd::view::factoryCinematicLook(0);
    look.background = QStringLiteral("preto");
    view->setCineLook(look);
    ASSERT_TRUE(view->setVolume(v, QStringLiteral("TC")));
    ASSERT_TRUE(view->cinematicActive());
    EXPECT_GT(regionMean(view->grabImage(), QRect(150, 150, 100, 100)), 20.0);
}

TEST_F(VolumeViewGl, CornerTextsAreDrawnButNotCaptured)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    show(v);
    vtkTextActor* lowerLeft = view->cornerTextActor(2);
    ASSERT_TRUE(lowerLeft->GetVisibility());
    EXPECT_GE(view->cornerFontSize(), 10.0);
    // On screen the status block shows at the lower left...
    view->mainRenderer()->GetRenderWindow()->Render();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(view->mainRenderer()->GetRenderWindow());
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    double onScreen = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 5; x < 150; ++x)
            onScreen = std::max(onScreen, filter->GetOutput()->GetScalarComponentAsDouble(x, y, 0, 0));
    EXPECT_GT(onScreen, 120.0);
    // ...and stays out of a capture.
    const QImage img = view->grabImage();
    EXPECT_LT(regionMean(img, QRect(5, 340, 145, 50)), 2.0);
    EXPECT_TRUE(lowerLeft->GetVisibility()); // shown again after the capture
    // A tiny pane falls back to size 10.
    view->resize(120, 90);
    QTest::qWait(0);
    view->renderNow();
    EXPECT_DOUBLE_EQ(view->cornerFontSize(), 10.0);
}

TEST_F(VolumeViewGl, AHiddenViewReleasesItsMemoryAndComesBackWhole)
{
    const qd::dicom::Volume& v = phantom(gen::Plane::Axial);
    QWidget top;
    auto* stack = new QStackedWidget(&top);
    auto* layout = new QVBoxLayout(&top);
    layout->addWidget(stack);
    auto* hosted = new VolumeView;
    stack->addWidget(hosted);
    stack->addWidget(new QWidget);
    top.resize(300, 300);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    hosted->setRemoveTable(false);
    ASSERT_TRUE(hosted->setVolume(v, QStringLiteral("TC")));
    hosted->setPreset(1);
    hosted->setRegionBox({0, 60, 0, 119, 0, 47});
    const QImage shown = hosted->grabImage();

    qd::view::setReleaseHidden(true);
    stack->setCurrentIndex(1); // another layout hides the pane
    EXPECT_TRUE(hosted->canReleaseFrame());
    EXPECT_GT(hosted->frameMemoryBytes(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(hosted->isReleased(), 8000);
    EXPECT_EQ(hosted->maskedImage(), nullptr);
    EXPECT_FALSE(hosted->releaseFrameMemory()); // already released

    // A capture while released restores it first: the same picture, not a
    // blank one, and more frames drawn.
    const quint64 frames = qd::view::volumeFramesRendered();
    const QImage back = hosted->grabImage();
    EXPECT_FALSE(hosted->isReleased());
    EXPECT_GT(qd::view::volumeFramesRendered(), frames);
    ASSERT_NE(hosted->maskedImage(), nullptr); // the region is back
    EXPECT_NEAR(regionMean(back, QRect(100, 100, 100, 100)), regionMean(shown, QRect(100, 100, 100, 100)),
                3.0);

    // The memory guard releases hidden views even with the setting off.
    qd::view::setReleaseHidden(false);
    std::int64_t bytes = 0;
    EXPECT_EQ(qd::view::releaseHiddenViews(&bytes), 1);
    EXPECT_GT(bytes, 0);
    stack->setCurrentIndex(0);
    EXPECT_FALSE(hosted->isReleased());
}

TEST_F(VolumeViewGl, ALongerVolumeThanTheTextureIsDrawnInSlabs)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    const int slices = VolumeView::maxTextureSize() + 100;
    image->SetDimensions(24, 24, slices);
    image->SetSpacing(4.0, 4.0, 0.05);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int k = 0; k < slices; ++k)
        for (int j = 0; j < 24; ++j)
            for (int i = 0; i < 24; ++i)
                *p++ = (i > 4 && i < 19 && j > 4 && j < 19) ? 1200 : -1000;
    qd::dicom::Volume v = qd::test::axialCtVolume(image);
    show(v);
    EXPECT_EQ(view->textureSlabs(), 2);
    const QImage img = view->grabImage();
    EXPECT_GT(regionMean(img, QRect(180, 180, 40, 40)), 80.0);
}

} // namespace
