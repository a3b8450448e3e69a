// The 3D view's state without drawing: corner texts, phases, standard views,
// tubes and clip plane, masked images shared between views, the fill value
// kept transparent, the cut history, measurement labels, the angio command
// and the render-quality parameters handed to the GPU mapper.
#include "view/volume/ai_scene.h"
#include "view/volume/volume_interactor_style.h"
#include "view/volume/volume_mapper.h"
#include "view/volume_view.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkVolumeProperty.h>

#include <cmath>

namespace {

using namespace qd::view;

qd::dicom::Volume ctVolume(int nx = 16, int ny = 16, int nz = 12, short air = -1000)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(nx, ny, nz);
    image->SetSpacing(1.0, 1.0, 2.0);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(image->GetScalarPointer());
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                *p++ = (i > 3 && i < nx - 4 && j > 3 && j < ny - 4) ? 60 : air;
    qd::dicom::Volume v;
    v.image = image;
    v.modality = "CT";
    v.seriesUid = "1.2.3.4";
    v.windowCenter = 40;
    v.windowWidth = 400;
    v.rowDirection = {1, 0, 0};
    v.columnDirection = {0, 1, 0};
    v.normal = {0, 0, 1};
    return v;
}

// Answers the next message box with the button of that text.
void answerNextBox(const QString& button)
{
    QTimer::singleShot(0, [button] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == button) {
                        b->click();
                        return;
                    }
    });
}

TEST(VolumeState, CornerTextsFollowTheViewState)
{
    VolumeView view;
    view.setRemoveTable(false); // no table notice in these texts
    qd::dicom::Volume v = ctVolume();
    for (int i = 0; i < 4; ++i) {
        auto phase = vtkSmartPointer<vtkImageData>::New();
        phase->DeepCopy(v.image);
        v.phaseImages.push_back(phase);
    }
    v.image = v.phaseImages[2];
    ASSERT_TRUE(view.setVolume(v, QStringLiteral("PACIENTE\nESTUDO\nSérie 3")));
    EXPECT_EQ(view.phaseIndex(), 2);
    EXPECT_EQ(view.cornerText(0), QStringLiteral("PACIENTE\nESTUDO"));
    EXPECT_EQ(view.cornerText(2), QStringLiteral("3D: Osso  Fase 3 / 4\nSérie 3"));
    EXPECT_TRUE(view.cornerText(1).isEmpty());

    view.setClipPlane({{0, 0, 0}, {0, 0, 1}, true});
    EXPECT_TRUE(view.cornerText(2).startsWith(QStringLiteral("3D: Osso · corte")));
    view.setClipPlane({});
    EXPECT_FALSE(view.cornerText(2).contains(QStringLiteral("corte")));

    view.setScissors(true);
    EXPECT_TRUE(
        view.cornerText(2).contains(QStringLiteral("Tesoura 3D ligada (Shift ao soltar: fica o de dentro)")));
    view.setScissors(false);

    // A single-phase volume shows no phase; an empty view writes nothing.
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    EXPECT_EQ(view.cornerText(2), QStringLiteral("3D: Osso\nTC"));
    view.clear();
    EXPECT_TRUE(view.cornerText(2).isEmpty());
    view.setRemoveTable(true);
}

TEST(VolumeState, PhasesWrapFromTheCurrentPhase)
{
    VolumeView view;
    qd::dicom::Volume v = ctVolume(8, 8, 4);
    for (int i = 0; i < 5; ++i) {
        auto phase = vtkSmartPointer<vtkImageData>::New();
        phase->DeepCopy(v.image);
        v.phaseImages.push_back(phase);
    }
    v.image = v.phaseImages[0];
    ASSERT_TRUE(view.setVolume(v, QStringLiteral("4D")));
    view.stepPhase(-1);
    EXPECT_EQ(view.phaseIndex(), 4);
    view.stepPhase(7); // 4 + 7 in 5 phases
    EXPECT_EQ(view.phaseIndex(), 1);
    EXPECT_EQ(view.volume().image.Get(), v.phaseImages[1].Get());
    view.stepPhase(-12);
    EXPECT_EQ(view.phaseIndex(), 4);
    ASSERT_TRUE(view.setVolume(ctVolume(8, 8, 4), QStringLiteral("TC")));
    view.stepPhase(1);
    EXPECT_EQ(view.phaseIndex(), 0);
}

TEST(VolumeState, StandardViewsOrientationTubesAndClip)
{
    VolumeView view;
    view.setStandardView(2); // without a volume nothing happens
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    const auto direction = [&] {
        double p[3], f[3];
        view.mainRenderer()->GetActiveCamera()->GetPosition(p);
        view.mainRenderer()->GetActiveCamera()->GetFocalPoint(f);
        const double n = std::hypot(p[0] - f[0], p[1] - f[1], p[2] - f[2]);
        return std::array<double, 3>{(p[0] - f[0]) / n, (p[1] - f[1]) / n, (p[2] - f[2]) / n};
    };
    const std::pair<int, std::array<double, 3>> views[] = {{0, {0, -1, 0}}, {1, {0, 1, 0}},  {2, {1, 0, 0}},
                                                           {3, {-1, 0, 0}}, {4, {0, 0, 1}},  {5, {0, 0, -1}},
                                                           {9, {0, 0, -1}}, {-3, {0, -1, 0}}};
    for (const auto& [index, expected] : views) {
        view.setStandardView(index);
        const auto dir = direction();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(dir[static_cast<std::size_t>(a)], expected[static_cast<std::size_t>(a)], 1e-9)
                << index;
    }

    // Without a usable slice normal the orientation only turns the row axis.
    qd::dicom::Volume flat = ctVolume();
    flat.normal = {0, 0, 0};
    ASSERT_TRUE(view.setVolume(flat, QStringLiteral("TC")));
    const auto m = view.orientation();
    EXPECT_EQ(m, (std::array<double, 16>{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    // Tubes: one point or all points equal draw nothing; a straight tube is a
    // capped 20-sided cylinder widening from start to end.
    view.setTubes({Tube{{{0, 0, 0}}, 1, 1, {1, 0, 0}}, Tube{{{1, 1, 1}, {1, 1, 1}}, 1, 1, {1, 0, 0}}});
    EXPECT_EQ(view.tubeCount(), 0);
    view.setTubes({Tube{{{0, 0, 0}, {0, 0, 10}}, 1.0, 3.0, {1, 0, 0}}});
    ASSERT_EQ(view.tubeCount(), 1);
    vtkActor* tube = vtkActor::SafeDownCast(view.overlayRenderer()->GetActors()->GetLastProp());
    ASSERT_NE(tube, nullptr);
    double b[6];
    tube->GetBounds(b);
    EXPECT_NEAR(b[1], 3.0, 1e-6); // the end's radius
    EXPECT_NEAR(b[5] - b[4], 10.0, 1e-6);
    EXPECT_NEAR(tube->GetMapper()->GetInput()->GetNumberOfPoints(), 40, 0);
    EXPECT_EQ(tube->GetMapper()->GetInput()->GetNumberOfCells(), 22); // 20 sides + 2 caps
    // A new image drops the tubes.
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    EXPECT_EQ(view.tubeCount(), 0);
}

TEST(VolumeState, MaskedImagesAreSharedUntilACutMakesOnePrivate)
{
    const qd::dicom::Volume v = ctVolume();
    auto label = vtkSmartPointer<vtkImageData>::New();
    label->CopyStructure(v.image);
    label->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* l = static_cast<unsigned char*>(label->GetScalarPointer());
    for (vtkIdType i = 0; i < label->GetNumberOfPoints(); ++i)
        l[i] = i % 2 ? 1 : 0;
    VolumeView a;
    VolumeView b;
    ASSERT_TRUE(a.setVolume(v, QStringLiteral("TC")));
    ASSERT_TRUE(b.setVolume(v, QStringLiteral("TC")));
    a.setMask(label);
    b.setMask(label);
    ASSERT_NE(a.maskedImage(), nullptr);
    EXPECT_EQ(a.maskedImage(), b.maskedImage());
    EXPECT_TRUE(a.cornerText(2).contains(QStringLiteral("Só a região 3D")));

    // A cut of the whole view in b: b builds its own image, a keeps the
    // shared one untouched.
    vtkImageData* shared = a.maskedImage();
    const vtkMTimeType before = shared->GetMTime();
    VolumeCut cut;
    cut.toClip = {0.1, 0, 0, -0.8, 0, 0.1, 0, -0.8, 0, 0, 0, 0, 0, 0, 0, 1};
    cut.stencil = QImage(10, 10, QImage::Format_Grayscale8);
    cut.stencil.fill(255);
    cut.dimensions = {16, 16, 12};
    cut.spacing = {1.0, 1.0, 2.0};
    cut.seriesUid = QStringLiteral("1.2.3.4");
    EXPECT_EQ(b.setCuts({cut}), 1);
    EXPECT_NE(b.maskedImage(), shared);
    EXPECT_EQ(a.maskedImage(), shared);
    EXPECT_EQ(shared->GetMTime(), before);

    // The fill value stays transparent however the transfer is dragged.
    const double fill = b.maskFill();
    EXPECT_DOUBLE_EQ(fill, -1000.0);
    b.setPreset(1);
    b.adjustTransfer(-700, 1.0);
    b.adjustTransfer(0, 20.0);
    EXPECT_DOUBLE_EQ(b.volumeProperty()->GetScalarOpacity(0)->GetValue(fill), 0.0);
    b.setTransferPoints({{-1200, 0.9, 1, 1, 1}, {0, 0.9, 1, 1, 1}});
    EXPECT_DOUBLE_EQ(b.volumeProperty()->GetScalarOpacity(0)->GetValue(fill), 0.0);
    EXPECT_GT(b.volumeProperty()->GetScalarOpacity(0)->GetValue(0), 0.8);

    // A mask of another size clears the label; without one it does nothing.
    auto other = vtkSmartPointer<vtkImageData>::New();
    other->SetDimensions(3, 3, 3);
    other->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    a.setMask(other);
    EXPECT_EQ(a.labelMask(), nullptr);
    QSignalSpy transfer(&a, &VolumeView::transferChanged);
    a.setMask(other);
    EXPECT_EQ(transfer.count(), 0);
}

TEST(VolumeState, CutHistoryUndoRedoTruncateAndForeignCuts)
{
    VolumeView view;
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    // Three cuts, each removing one column band of i (clip x = (i - 8) / 8).
    const auto band = [](int from, int to) {
        VolumeCut cut;
        cut.toClip = {1.0 / 8, 0, 0, -1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        cut.stencil = QImage(16, 1, QImage::Format_Grayscale8);
        cut.stencil.fill(0);
        for (int x = from; x < to; ++x)
            cut.stencil.scanLine(0)[x] = 255;
        cut.dimensions = {16, 16, 12};
        cut.spacing = {1.0, 1.0, 2.0};
        cut.seriesUid = QStringLiteral("1.2.3.4");
        return cut;
    };
    QSignalSpy changed(&view, &VolumeView::cutsChanged);
    EXPECT_EQ(view.setCuts({band(0, 4), band(4, 8), band(8, 12)}), 3);
    EXPECT_EQ(view.appliedCutCount(), 3u);
    const auto removed = [&] {
        long n = 0;
        if (vtkImageData* m = view.cutMask())
            for (vtkIdType i = 0; i < m->GetNumberOfPoints(); ++i)
                n += static_cast<unsigned char*>(m->GetScalarPointer())[i];
        return n;
    };
    EXPECT_EQ(removed(), 12L * 16 * 12);
    view.undoCut();
    EXPECT_EQ(removed(), 8L * 16 * 12);
    view.undoCut();
    view.redoCut();
    EXPECT_EQ(removed(), 8L * 16 * 12); // redo gives back the same mask
    EXPECT_EQ(view.appliedCutCount(), 2u);
    EXPECT_EQ(view.cutHistorySize(), 3u);

    // Truncating at the applied count with a redo tail drops only the tail.
    changed.clear();
    view.truncateCuts(2);
    EXPECT_EQ(view.cutHistorySize(), 2u);
    EXPECT_EQ(changed.count(), 1);
    changed.clear();
    view.truncateCuts(2); // nothing left to drop: no signal
    EXPECT_EQ(changed.count(), 0);
    view.truncateCuts(0);
    EXPECT_EQ(view.appliedCutCount(), 0u);
    EXPECT_EQ(view.cutMask(), nullptr);
    EXPECT_FALSE(view.cornerText(2).contains(QStringLiteral("Volume recortado")));

    // Cuts made on another series or grid are not replayed here.
    VolumeCut foreign = band(0, 16);
    foreign.seriesUid = QStringLiteral("9.9.9");
    VolumeCut otherGrid = band(0, 16);
    otherGrid.dimensions = {16, 16, 13};
    EXPECT_EQ(view.setCuts({foreign, otherGrid, band(0, 2)}), 1);
    EXPECT_EQ(removed(), 2L * 16 * 12);
    EXPECT_EQ(view.cuts().size(), 1u);
    view.clearCuts();
    EXPECT_EQ(view.cutMask(), nullptr);
    EXPECT_EQ(view.cutHistorySize(), 0u);
}

TEST(VolumeState, MeasurementLabelsAndDeletingEverythingAsks)
{
    VolumeView view;
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    EXPECT_EQ(view.addMeasure({{0, 0, 0}, {12.5, 0, 0}}), QStringLiteral("Comprimento: 12,5 mm"));
    qApp->setProperty("qdSeparadorDecimal", QStringLiteral("."));
    EXPECT_EQ(view.addMeasure({{0, 0, 0}, {0, 12.5, 0}}), QStringLiteral("Comprimento: 12.5 mm"));
    qApp->setProperty("qdSeparadorDecimal", QVariant());
    EXPECT_EQ(view.addMeasure({{-1, 0, 0}, {0, 0, 0}, {2, 0, 0}}), QStringLiteral("Ângulo: 180,0°"));
    EXPECT_EQ(view.addMeasure({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}), QStringLiteral("Ângulo: 0,0°"));
    EXPECT_TRUE(view.addMeasure({{0, 0, 0}}).isEmpty());
    EXPECT_EQ(view.measureCount(), 4);
    view.addPin({1, 1, 1});
    view.addPin({2, 2, 2});
    EXPECT_EQ(view.pinCount(), 2);
    EXPECT_FALSE(view.removePin(5));
    EXPECT_TRUE(view.measurePoints(9).empty());

    // Deleting everything asks; "Cancelar" keeps all of it.
    QSignalSpy said(&view, &VolumeView::measuresChanged);
    answerNextBox(QStringLiteral("Cancelar"));
    view.confirmDeleteAll();
    EXPECT_EQ(view.measureCount(), 4);
    EXPECT_EQ(view.pinCount(), 2);
    answerNextBox(QStringLiteral("Apagar"));
    view.confirmDeleteAll();
    EXPECT_EQ(view.measureCount(), 0);
    EXPECT_EQ(view.pinCount(), 0);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last().at(0).toString(), QStringLiteral("6 medida(s)/ponto(s) do 3D apagado(s)."));
}

// A CT with a bone rod and a separate contrast tube.
qd::dicom::Volume angioVolume()
{
    qd::dicom::Volume v = ctVolume(32, 32, 20, -1000);
    auto* p = static_cast<short*>(v.image->GetScalarPointer());
    for (int k = 0; k < 20; ++k)
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                short& s = p[(k * 32 + j) * 32 + i];
                if (std::hypot(i - 10, j - 16) <= 3)
                    s = 1000;
                else if (std::hypot(i - 21, j - 16) <= 2)
                    s = 300;
            }
    v.image->Modified();
    return v;
}

TEST(VolumeState, AngioReconstructionModesAndStoredSeparations)
{
    VolumeView view;
    QString error;
    EXPECT_TRUE(view.angioReconstruction(QStringLiteral("vasos"), {}, {}, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("A reconstrução de angio-TC precisa de uma série de TC aberta no 3D."));
    qd::dicom::Volume mr = angioVolume();
    mr.modality = "MR";
    ASSERT_TRUE(view.setVolume(mr, QStringLiteral("RM")));
    EXPECT_TRUE(view.angioReconstruction(QStringLiteral("vasos"), {}, {}, &error).isEmpty());

    const qd::dicom::Volume ct = angioVolume();
    ASSERT_TRUE(view.setVolume(ct, QStringLiteral("Angio")));
    // "reset" needs no separation.
    const QJsonObject reset = view.angioReconstruction(QStringLiteral(" RESET "), {}, {}, &error);
    EXPECT_EQ(reset, (QJsonObject{{QStringLiteral("modo"), QStringLiteral("reset")}}));

    // An unknown mode is refused before anything is computed or removed.
    view.aiScene()->addMaskSurface(QStringLiteral("arterias"), ct.image, {}, &error);
    ASSERT_TRUE(view.aiScene()->hasObject(QStringLiteral("arterias")));
    error.clear();
    EXPECT_TRUE(view.angioReconstruction(QStringLiteral("mip2"), {}, {}, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Modo deve ser vasos, vasos_cranio, mip, sem_osso, osso ou reset."));
    EXPECT_TRUE(view.aiScene()->hasObject(QStringLiteral("arterias")));

    // An empty mode is "vasos"; capitals and blanks do not matter.
    const QJsonObject vessels = view.angioReconstruction(QString(), {}, {}, &error);
    ASSERT_FALSE(vessels.isEmpty()) << error.toStdString();
    EXPECT_EQ(vessels.value(QStringLiteral("modo")).toString(), QStringLiteral("vasos"));
    EXPECT_EQ(view.preset(), 6);
    EXPECT_FALSE(view.aiScene()->hasObject(QStringLiteral("arterias")));
    vtkImageData* vesselMask = view.labelMask();
    ASSERT_NE(vesselMask, nullptr);

    // The stored separation serves the next modes with the same parameters.
    EXPECT_FALSE(view.angioReconstruction(QStringLiteral(" MIP "), {}, {}, &error).isEmpty());
    EXPECT_EQ(view.preset(), 4);
    view.angioReconstruction(QStringLiteral("vasos"), {}, {}, &error);
    EXPECT_EQ(view.labelMask(), vesselMask);
    CtaParams other;
    other.min_ml = 0.1;
    view.angioReconstruction(QStringLiteral("vasos"), other, {}, &error);
    EXPECT_NE(view.labelMask(), vesselMask);

    // Arteries with a translucent skull: the opacity is clamped to 1, the
    // arteries drawn in the default red.
    const QJsonObject skull = view.angioReconstruction(QStringLiteral("vasos_cranio"), {},
                                                       {{QStringLiteral("skull_opacity"), 1.5}}, &error);
    ASSERT_FALSE(skull.isEmpty()) << error.toStdString();
    EXPECT_DOUBLE_EQ(view.aiScene()->volumeOpacity(), 1.0);
    EXPECT_EQ(view.preset(), 5);
    ASSERT_TRUE(view.aiScene()->hasObject(QStringLiteral("arterias")));
    double rgb[3];
    view.aiScene()->object(QStringLiteral("arterias"))->GetProperty()->GetColor(rgb);
    EXPECT_NEAR(rgb[0], 0xc8 / 255.0, 1e-6);
    EXPECT_TRUE(skull.contains(QStringLiteral("superficie")));

    // A separation handed over for another volume is ignored.
    const qd::dicom::Volume second = angioVolume();
    CtaResult foreign = extractContrastVessels(second.image, CtaParams{});
    view.setCtaResult(second.image, CtaParams{}, foreign);
    ASSERT_TRUE(view.setVolume(second, QStringLiteral("Angio 2")));
    EXPECT_FALSE(view.angioReconstruction(QStringLiteral("osso"), {}, {}, &error).isEmpty());
    EXPECT_EQ(view.preset(), 5);
}

TEST(VolumeState, QualityRegimesSetTheGpuMapper)
{
    VolumeView view;
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    vtkGPUVolumeRayCastMapper* gpu = view.volumeMapper()->gpuRayCaster();
    ASSERT_NE(gpu, nullptr);
    VolumeView::setProcessingLevel(1);

    // A software renderer keeps the standard regime: interaction bounds.
    resetGpuProfile();
    setGpuProfile({2, QStringLiteral("llvmpipe")});
    view.setInteracting(true);
    EXPECT_FALSE(view.qualityBoost());
    EXPECT_FLOAT_EQ(gpu->GetMinimumImageSampleDistance(), 1.0f);
    EXPECT_FLOAT_EQ(gpu->GetMaximumImageSampleDistance(), 2.5f);
    EXPECT_TRUE(gpu->GetLockSampleDistanceToInputSpacing());
    view.adaptRenderQuality(111);
    EXPECT_FLOAT_EQ(gpu->GetMaximumImageSampleDistance(), 3.25f);
    view.setInteracting(false);
    EXPECT_FLOAT_EQ(gpu->GetMaximumImageSampleDistance(), 10.0f);
    EXPECT_FALSE(gpu->GetLockSampleDistanceToInputSpacing());

    // A hardware GPU with the setting on: full quality, steered by the view.
    resetGpuProfile();
    setGpuProfile({1, QStringLiteral("placa")});
    view.setInteracting(true);
    EXPECT_TRUE(view.qualityBoost());
    EXPECT_FALSE(view.volumeMapper()->GetAutoAdjustSampleDistances());
    EXPECT_FALSE(gpu->GetAutoAdjustSampleDistances());
    const float base = view.volumeMapper()->GetSampleDistance();
    EXPECT_NEAR(base, (1.0 + 1.0 + 2.0) / 6.0, 1e-6);
    view.adaptRenderQuality(60); // the ray coarsens first
    EXPECT_NEAR(view.interactiveFactors().ray, 1.15, 1e-9);
    EXPECT_NEAR(view.volumeMapper()->GetSampleDistance(), base * 1.15, 1e-5);
    view.setInteracting(false);
    EXPECT_NEAR(view.volumeMapper()->GetSampleDistance(), base, 1e-6);
    EXPECT_FLOAT_EQ(gpu->GetImageSampleDistance(), 1.0f);

    // Back on software: the regime is left and the mapper adapts again.
    resetGpuProfile();
    setGpuProfile({2, QStringLiteral("llvmpipe")});
    view.applySampling(true);
    EXPECT_FALSE(view.qualityBoost());
    EXPECT_TRUE(view.volumeMapper()->GetAutoAdjustSampleDistances());
    resetGpuProfile();
    VolumeView::setProcessingLevel(2);
}

} // namespace

namespace {

TEST(VolumeState, ModifiersChooseTheDragAndTheWheelTurns)
{
    using Style = qd::view::VolumeInteractorStyle;
    // base, meta, alt, control, shift, cinematic -> mode
    struct Row
    {
        int base;
        bool meta, alt, control, shift, cinematic;
        int mode;
    };
    const Row rows[] = {
        {Style::Lasso, false, false, false, true, false, Style::Zoom}, // Shift with the scissors zooms
        {Style::Rotate, false, false, true, false, false, Style::Pan},
        {Style::Rotate, true, true, false, false, true, Style::Light},
        {Style::Rotate, true, true, false, false, false, Style::Transfer},
        {Style::Rotate, true, true, true, false, false, Style::Look},
        {Style::Rotate, true, false, false, false, false, Style::Spin},
        {Style::Rotate, true, false, false, true, false, Style::Zoom},
        {Style::Rotate, false, true, false, false, false, Style::Transfer},
        {Style::Rotate, false, true, true, false, false, Style::Spin},
        {Style::Measure, false, false, false, false, false, Style::Measure},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Style::modifiedMode(r.base, r.meta, r.alt, r.control, r.shift, r.cinematic), r.mode)
            << r.base << r.meta << r.alt << r.control << r.shift << r.cinematic;

    VolumeView view;
    view.setRemoveTable(false);
    ASSERT_TRUE(view.setVolume(ctVolume(), QStringLiteral("TC")));
    const auto azimuth = [&] {
        double p[3], f[3];
        view.mainRenderer()->GetActiveCamera()->GetPosition(p);
        view.mainRenderer()->GetActiveCamera()->GetFocalPoint(f);
        return std::atan2(p[0] - f[0], -(p[1] - f[1])) * 180.0 / 3.14159265358979323846;
    };
    const auto wheel = [&](QPoint pixels, QPoint angle) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    };
    const double start = azimuth();
    wheel({}, {0, 120}); // one notch: 2°
    EXPECT_NEAR(azimuth() - start, 2.0, 1e-6);
    EXPECT_TRUE(view.interacting());
    wheel({0, 400}, {}); // a large pixel delta: at most 5°
    EXPECT_NEAR(azimuth() - start, 7.0, 1e-6);
    wheel({}, {-120, 0}); // horizontal: the other way (v = -x)
    EXPECT_NEAR(azimuth() - start, 9.0, 1e-6);

    // The light: elevation stops at 85°, the azimuth wraps.
    qd::view::CinematicSettings look;
    look.lightAzimuth = 179;
    look.lightElevation = 80;
    view.setCineLook(look);
    view.moveLight(2, 10);
    EXPECT_DOUBLE_EQ(view.cinematicSettings().lightAzimuth, -179);
    EXPECT_DOUBLE_EQ(view.cinematicSettings().lightElevation, 85);
}

} // namespace
