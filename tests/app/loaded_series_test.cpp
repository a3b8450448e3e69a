// A finished series load reaching a real window: the target pane of the
// layout, the first image by instance number, a failure, the distortion
// guard of MPR, a cancelled load's completion, and the subtraction layer.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "dicom/load/load_volume.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
namespace sg = qd::tools::samplegen;

// One study of two CT series: "ARTERIAL" (noise added) and "SEM CONTRASTE".
class Loaded : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (int n = 1; n <= 2; ++n) {
            sg::CtOptions o;
            o.columns = 48;
            o.rows = 48;
            o.slices = 10;
            o.seriesNumber = n;
            o.noiseHu = n == 1 ? 40 : 0;
            o.seriesDescription = n == 1 ? "ARTERIAL" : "SEM CONTRASTE";
            const auto r =
                sg::writeCt(o, std::filesystem::u8path(dir_.filePath(QString::number(n)).toStdString()));
            ASSERT_TRUE(r.error.empty()) << r.error;
        }
        series_ = qd::dicom::scanFolder(std::filesystem::u8path(dir_.path().toStdString()), {}, 0);
        ASSERT_EQ(series_.size(), 2u);
        if (series_[0].description != "ARTERIAL")
            std::swap(series_[0], series_[1]);
    }

    // A window with the study installed and the grid at rows × columns.
    void prepare(MainWindow& window, int rows, int columns)
    {
        window.installStudySeries(series_);
        window.showViewerPage();
        window.applyGridLayout(rows, columns);
    }

    std::vector<qd::dicom::SeriesInfo> series_;
};

TEST_F(Loaded, LandsInItsPaneAtTheLowestInstanceNumber)
{
    MainWindow window;
    prepare(window, 2, 2);
    // Instance numbers run backwards from 5: the last file is the first image.
    qd::dicom::SeriesInfo reversed = window.seriesList()[1];
    const int n = static_cast<int>(reversed.images.size());
    for (int i = 0; i < n; ++i)
        reversed.images[std::size_t(i)].instanceNumber = 5 + (n - 1 - i);
    const qd::dicom::Volume volume = qd::dicom::loadVolume(reversed);
    ASSERT_TRUE(volume.image) << volume.error;

    int calls = 0;
    bool outcome = false;
    window.showLoadedSeries(
        volume, reversed, [&](bool ok) { ++calls, outcome = ok; }, 3, 1, false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    qd::view::SliceView* view = window.viewerGrid()->pane(3);
    ASSERT_TRUE(view->hasVolume());
    EXPECT_EQ(window.paneSeries()[3], 1);
    EXPECT_FALSE(window.viewerGrid()->pane(0)->hasVolume());
    const std::string& first = reversed.images.back().sopInstanceUid;
    int expected = -1;
    for (std::size_t i = 0; i < volume.sliceUids.size(); ++i)
        if (volume.sliceUids[i] == first)
            expected = static_cast<int>(i);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(view->sliceIndex(), expected);
    EXPECT_TRUE(view->seriesLabel().endsWith(QStringLiteral("\nSEM CONTRASTE")));

    // A failed load shows the loader's text and leaves the frame as it was.
    qd::dicom::Volume failed;
    failed.error = "Faltou memória para carregar a série.";
    window.showLoadedSeries(
        failed, reversed, [&](bool ok) { ++calls, outcome = ok; }, 0, 1, false);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("Faltou memória para carregar a série."));
    EXPECT_FALSE(window.viewerGrid()->pane(0)->hasVolume());
}

TEST_F(Loaded, APaneStillLoadingFollowsItsSeriesIntoAReplacedList)
{
    MainWindow window;
    prepare(window, 2, 2);
    bool finished = false;
    window.loadSeries(
        1, [&](bool) { finished = true; }, 2);
    EXPECT_EQ(window.paneSeries()[2], 1);
    // An import completion replaces the list with the series in another order
    // before the load ends: the pane keeps its series, not its old index.
    window.installStudySeries({series_[1], series_[0]});
    EXPECT_EQ(window.paneSeries()[2], 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    ASSERT_TRUE(window.viewerGrid()->pane(2)->hasVolume());
    EXPECT_EQ(window.viewerGrid()->pane(2)->volume().seriesUid, series_[1].seriesUid);
    EXPECT_EQ(window.paneSeries()[2], 0);
}

TEST_F(Loaded, BlocksOfDifferentInclinationAreRefusedOnlyInMpr)
{
    MainWindow window;
    prepare(window, 2, 2);
    qd::dicom::Volume volume = qd::dicom::loadVolume(series_[0]);
    ASSERT_TRUE(volume.image) << volume.error;
    volume.inclinationBlocks = 3;
    volume.sliceMatrices.assign(static_cast<std::size_t>(volume.image->GetDimensions()[2]),
                                std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    bool outcome = true;
    window.viewerGrid()->setMprMode(true);
    window.showLoadedSeries(
        volume, series_[0], [&](bool ok) { outcome = ok; }, 0, 0, false);
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(
        window.statusLabel()->text().startsWith(QStringLiteral("MPR/3D indisponível nesta série: 3 blocos")));
    EXPECT_TRUE(window.statusLabel()->text().endsWith(
        QStringLiteral("Abra a série num layout de quadros para rolar.")));
    EXPECT_FALSE(window.viewerGrid()->pane(0)->hasVolume());

    window.viewerGrid()->setMprMode(false);
    window.showLoadedSeries(
        volume, series_[0], [&](bool ok) { outcome = ok; }, 2, 0, false);
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(window.viewerGrid()->pane(2)->hasVolume());
}

TEST_F(Loaded, ACancelledLoadIsNeverShownAndItsCompletionGetsFalse)
{
    MainWindow window;
    prepare(window, 1, 1);
    int calls = 0;
    bool outcome = true;
    window.loadSeries(
        0, [&](bool ok) { ++calls, outcome = ok; }, 0);
    window.cancelPaneLoad(0);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(window.viewerGrid()->pane(0)->hasVolume());

    // The next load of the pane is shown normally.
    window.loadSeries(
        0, [&](bool ok) { ++calls, outcome = ok; }, 0);
    ASSERT_TRUE(waitFor([&] { return calls > 1; }));
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(window.viewerGrid()->pane(0)->hasVolume());
}

TEST_F(Loaded, SubtractionLayerFromTwoGeneratedSeries)
{
    MainWindow window;
    prepare(window, 1, 1);

    // An empty pane answers at once and starts nothing.
    QString answer = QStringLiteral("nada");
    window.subtractLayer(0, 0, [&](const QString& text) { answer = text; });
    EXPECT_EQ(answer, QStringLiteral("Quadro sem imagem."));
    EXPECT_FALSE(window.taskRunning());

    bool shown = false;
    window.loadSeries(
        1, [&](bool ok) { shown = ok; }, 0); // the pre-contrast series in the pane
    ASSERT_TRUE(waitFor([&] { return shown; }));

    int calls = 0;
    window.subtractLayer(0, 0, [&](const QString& text) { ++calls, answer = text; });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }, 30000));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer.isEmpty()) << answer.toStdString();
    ASSERT_TRUE(window.overlayLayer().volume && window.overlayLayer().volume->image);
    EXPECT_TRUE(window.overlayLayer().subtraction);
    EXPECT_EQ(window.overlayLayer().seriesIndex, 0);
    EXPECT_EQ(window.overlayLayer().name, QStringLiteral("Subtração: ARTERIAL − SEM CONTRASTE"));
    EXPECT_TRUE(window.overlayLayer().panes[0]);
    EXPECT_LT(window.overlayLayer().range[0], window.overlayLayer().range[1]);
    {
        // overlay layer on the view: opaque grey over the layer's range
        const qd::view::SliceView* view = window.viewerGrid()->pane(0);
        ASSERT_TRUE(view->hasFrontLayer());
        EXPECT_EQ(view->frontLayerImage(), window.overlayLayer().volume->image.Get());
        EXPECT_EQ(view->fusionName(), window.overlayLayer().name);
        EXPECT_EQ(view->fusionLutKey(), QStringLiteral("gray"));
        EXPECT_DOUBLE_EQ(view->fusionOpacity(), 1.0);
        EXPECT_DOUBLE_EQ(view->frontLayerWindow().low, window.overlayLayer().range[0]);
        EXPECT_DOUBLE_EQ(view->frontLayerWindow().high, window.overlayLayer().range[1]);
    }
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral(
        "Subtração pronta, em camada sobre a série original: Subtração: ARTERIAL − SEM CONTRASTE.")));

    // The difference is the arterial voxels minus the plain ones, voxel by voxel.
    const qd::dicom::Volume arterial = qd::dicom::loadVolume(window.seriesList()[0]);
    const qd::dicom::Volume plain = qd::dicom::loadVolume(window.seriesList()[1]);
    vtkImageData* d = window.overlayLayer().volume->image;
    int dims[3];
    d->GetDimensions(dims);
    for (int k = 0; k < dims[2]; k += 3)
        for (int j = 0; j < dims[1]; j += 7)
            for (int i = 0; i < dims[0]; i += 5)
                ASSERT_NEAR(d->GetScalarComponentAsDouble(i, j, k, 0),
                            arterial.image->GetScalarComponentAsDouble(i, j, k, 0) -
                                plain.image->GetScalarComponentAsDouble(i, j, k, 0),
                            1e-3)
                    << i << ' ' << j << ' ' << k;

    // A pane emptied during the load: no layer change.
    const auto before = window.overlayLayer().volume;
    calls = 0;
    window.subtractLayer(0, 0, [&](const QString& text) { ++calls, answer = text; });
    window.viewerGrid()->pane(0)->clear();
    ASSERT_TRUE(waitFor([&] { return calls > 0; }, 30000));
    EXPECT_EQ(answer, QStringLiteral("O quadro mudou durante a carga."));
    EXPECT_EQ(window.overlayLayer().volume, before);
}

TEST_F(Loaded, SubtractionFailuresKeepThePreviousLayer)
{
    // A third series of the study far away in the patient, and a fourth
    // whose files are gone.
    sg::CtOptions o;
    o.columns = 48;
    o.rows = 48;
    o.slices = 10;
    o.seriesNumber = 3;
    o.centre = {0, 0, 2000};
    o.seriesDescription = "PORTAL";
    const QString farFolder = dir_.filePath(QStringLiteral("longe"));
    ASSERT_TRUE(sg::writeCt(o, std::filesystem::u8path(farFolder.toStdString())).error.empty());
    auto list = series_;
    list.push_back(qd::dicom::scanFolder(std::filesystem::u8path(farFolder.toStdString()), {}, 0).front());
    list.push_back(list.back());
    list.back().seriesUid += ".9";
    for (auto& image : list.back().images)
        image.path += ".sumiu";

    MainWindow window;
    window.installStudySeries(list);
    window.showViewerPage();
    window.applyGridLayout(1, 1);
    bool shown = false;
    window.loadSeries(
        1, [&](bool ok) { shown = ok; }, 0);
    ASSERT_TRUE(waitFor([&] { return shown; }));
    int calls = 0;
    QString answer;
    window.subtractLayer(0, 0, [&](const QString& text) { ++calls, answer = text; });
    ASSERT_TRUE(waitFor([&] { return calls == 1; }, 30000));
    ASSERT_TRUE(answer.isEmpty()) << answer.toStdString();
    const auto layer = window.overlayLayer().volume;
    const qd::view::SliceView* pane = window.viewerGrid()->pane(0); // overlay layer on the view
    ASSERT_EQ(pane->frontLayerImage(), layer->image.Get());

    const QString noOverlap = QStringLiteral(
        "As duas séries não se sobrepõem no paciente: escolha a série pré do mesmo exame e da mesma região.");
    window.subtractLayer(0, 2, [&](const QString& text) { ++calls, answer = text; });
    ASSERT_TRUE(waitFor([&] { return calls == 2; }, 30000));
    EXPECT_EQ(answer, noOverlap);
    EXPECT_EQ(window.statusLabel()->text(), noOverlap);
    EXPECT_EQ(window.overlayLayer().volume, layer);

    window.subtractLayer(0, 3, [&](const QString& text) { ++calls, answer = text; });
    ASSERT_TRUE(waitFor([&] { return calls == 3; }, 30000));
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_NE(answer, noOverlap);
    EXPECT_EQ(window.overlayLayer().volume, layer);
    EXPECT_EQ(pane->frontLayerImage(), layer->image.Get()); // overlay layer on the view
    waitFor([&] { return !window.taskRunning(); }, 5000);
    EXPECT_FALSE(window.taskRunning());
}

TEST_F(Loaded, LayerChooserAsksOnlyOverAnImage)
{
    MainWindow window;
    prepare(window, 1, 2);
    // An empty pane is told what to do first; no dialog opens.
    window.addSeriesAsLayer(1, 0);
    EXPECT_EQ(
        window.statusLabel()->text(),
        QStringLiteral("Abra primeiro uma série neste quadro; depois arraste a outra para as camadas."));

    bool shown = false;
    window.loadSeries(
        1, [&](bool ok) { shown = ok; }, 1);
    ASSERT_TRUE(waitFor([&] { return shown; }));
    // Out-of-range indices do nothing.
    window.addSeriesAsLayer(5, 0);
    window.addSeriesAsLayer(1, 9);

    // Dismissing the chooser starts nothing; it has the two choices.
    int buttons = 0;
    QString title;
    QTimer::singleShot(50, &window, [&] {
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("adicionarCamada"));
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        buttons = static_cast<int>(dialog->findChildren<QWidget*>(QStringLiteral("camadaFusao")).size() +
                                   dialog->findChildren<QWidget*>(QStringLiteral("camadaSubtracao")).size());
        dialog->reject();
    });
    window.addSeriesAsLayer(1, 0);
    EXPECT_EQ(title, QStringLiteral("Adicionar como camada"));
    EXPECT_EQ(buttons, 2);
    EXPECT_FALSE(window.taskRunning());

    // Choosing the subtraction makes the pane active and starts its load.
    window.viewerGrid()->setActivePane(0);
    QTimer::singleShot(50, &window, [&] {
        if (auto* dialog = window.findChild<QDialog*>(QStringLiteral("adicionarCamada")))
            if (auto* b = dialog->findChild<QAbstractButton*>(QStringLiteral("camadaSubtracao")))
                b->click();
    });
    window.addSeriesAsLayer(1, 0);
    EXPECT_EQ(window.viewerGrid()->activePane(), 1);
    ASSERT_TRUE(waitFor([&] { return window.overlayLayer().volume != nullptr; }, 30000));
    EXPECT_TRUE(window.overlayLayer().subtraction);

    // In MPR the chooser is not offered at all.
    window.viewerGrid()->setMprMode(true);
    QTimer::singleShot(50, &window, [&] {
        if (auto* dialog = window.findChild<QDialog*>(QStringLiteral("adicionarCamada")))
            dialog->reject(), ++buttons;
    });
    window.addSeriesAsLayer(1, 0);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(buttons, 2);
    window.viewerGrid()->setMprMode(false);
}

} // namespace
