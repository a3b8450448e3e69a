// Measurements and key images on their way from a real main window to the
// report: the list of image measurements with sizes and sides and the way
// back to one, the lesion cards and the measurement sent to the report
// window's cards panel, saved when another exam opens; the K marks and the
// one queued update; the DICOM laterality of a file, refreshed when it changes.
#include "app/keyimages/key_image_room.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/report/bridge_host.h"
#include "app/report/check_sources.h"
#include "app/report/measure_bridge.h"
#include "app/report/report_room.h"
#include "db/critical_marks.h"
#include "db/study_database.h"
#include "report/editor/measure_cards_panel.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_services.h"
#include "report/store/card_store.h"
#include "report/store/report_files.h"
#include "tests/app/window_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <gtest/gtest.h>
#include <vtkImageData.h>

namespace {

using namespace qd::app;
using qd::measure::Measurement;

Measurement measurement(int type, int slice, std::vector<qd::measure::Point2> points, const std::string& tag,
                        const std::string& label = {})
{
    Measurement m;
    m.type = type;
    m.axis = 2;
    m.slice = slice;
    m.points = std::move(points);
    m.ownerTag = tag;
    m.label = label;
    return m;
}

class Bridges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        saved_ = reportServices();
        ReportRoom::installServices();
        reportServices().ask = [](QWidget*, const ReportQuestion& q) { return q.defaultButton; };
        qd::test::writePhantomCt(dir_.filePath(QStringLiteral("ct")));
    }
    void TearDown() override
    {
        reportServices() = saved_;
        qunsetenv("QD_DATA_DIR");
    }
    qd::view::SliceView* open(MainWindow& window)
    {
        qd::test::openInWindow(window, {dir_.filePath(QStringLiteral("ct"))});
        qd::view::SliceView* view = window.viewerGrid()->pane(0);
        double origin[3], spacing[3];
        int dims[3];
        view->volume().image->GetOrigin(origin);
        view->volume().image->GetSpacing(spacing);
        view->volume().image->GetDimensions(dims);
        cx_ = origin[0] + 0.5 * (dims[0] - 1) * spacing[0];
        cy_ = origin[1] + 0.5 * (dims[1] - 1) * spacing[1];
        return view;
    }
    static QString status(MainWindow& window) { return window.statusLabel()->text(); }

    QTemporaryDir dir_;
    ReportServices saved_;
    double cx_ = 0, cy_ = 0; // the middle of the axial field, plane coordinates
};

TEST_F(Bridges, ImageMeasuresListSizesSidesAndGoBack)
{
    MainWindow window;
    qd::view::SliceView* view = open(window);
    const std::string study = view->volume().studyUid, series = view->volume().seriesUid;
    const double x = cx_, y = cy_;
    view->loadMeasurements({
        measurement(qd::measure::kDistance, 5, {{x - 60, y}, {x - 30, y}}, "r-right"),
        measurement(qd::measure::kDistance, 5, {{x - 60, y + 20}, {x - 30, y + 20}}, "prior",
                    "AnTeRiOr: 30 mm"),
        measurement(qd::measure::kLengthWidth, 6, {{x + 40, y}, {x + 50, y}}, "half"),
        measurement(qd::measure::kLengthWidth, 7,
                    {{x + 40, y}, {x + 50, y}, {x + 45, y - 10}, {x + 45, y + 10}}, "two-axes"),
        measurement(qd::measure::kAngle, 7, {{x, y}, {x + 10, y}, {x, y + 10}}, "angle"),
        measurement(qd::measure::kDistance, 8, {{x - 5, y - 40}, {x + 5, y - 40}}, "labelled",
                    "rim esquerdo"),
        measurement(qd::measure::kDistance, 8, {{x + 5, y + 40}, {x + 15, y + 40}}, "midline"),
        measurement(qd::measure::kDistance, 9, {{x - 5, y - 40}, {x + 5, y - 40}}, "", "ant. 10 mm"),
    });

    const auto list = MeasureBridge::of(&window)->imageMeasures(study);
    ASSERT_EQ(list.size(), 5u); // the prior's, the half two-axis and the angle left out
    EXPECT_EQ(list[0].id, "v0|" + series + "|r-right|0");
    EXPECT_EQ(list[0].tipo, "régua");
    ASSERT_EQ(list[0].valoresMm.size(), 1u);
    EXPECT_NEAR(list[0].valoresMm[0], 30.0, 1e-6);
    EXPECT_EQ(list[0].imagem, 6);
    EXPECT_EQ(list[0].serie, 1);
    // 45 mm to the image's left of a 300 mm field: the patient's right, estimated
    EXPECT_EQ(list[0].lado, 1);
    EXPECT_TRUE(list[0].ladoInferido);
    EXPECT_EQ(list[0].origemLado, 3);
    // the two axes in drawing order, the longer second
    EXPECT_EQ(list[1].tipo, "bidirecional");
    ASSERT_EQ(list[1].valoresMm.size(), 2u);
    EXPECT_NEAR(list[1].valoresMm[0], 10.0, 1e-6);
    EXPECT_NEAR(list[1].valoresMm[1], 20.0, 1e-6);
    // the label's side wins over the position
    EXPECT_EQ(list[2].lado, 2);
    EXPECT_EQ(list[2].origemLado, 1);
    EXPECT_FALSE(list[2].ladoInferido);
    // 10 mm from the middle: no side
    EXPECT_EQ(list[3].lado, 0);
    EXPECT_EQ(list[3].origemLado, 0);
    EXPECT_EQ(list[4].id, "v0|" + series + "||7");
    EXPECT_TRUE(MeasureBridge::of(&window)->imageMeasures("another-study").empty());

    // The way back: malformed keys do nothing at all.
    window.statusLabel()->showText(QStringLiteral("antes"));
    MeasureBridge::of(&window)->goToImageMeasure("v0|" + series + "|r-right");
    MeasureBridge::of(&window)->goToImageMeasure("p0|" + series + "|r-right|0");
    EXPECT_EQ(status(window), QStringLiteral("antes"));
    // by identifier, then by position when the identifier is empty
    MeasureBridge::of(&window)->goToImageMeasure("v0|" + series + "|two-axes|0");
    EXPECT_EQ(view->sliceIndex(), 7);
    EXPECT_EQ(status(window), QStringLiteral("antes"));
    MeasureBridge::of(&window)->goToImageMeasure("v0|" + series + "||0");
    EXPECT_EQ(view->sliceIndex(), 5);
    const QString gone =
        QStringLiteral("Essa medida não está mais na tela (o quadro mudou de série ou ela foi apagada).");
    for (const std::string& key :
         std::vector<std::string>{"v0|" + series + "|deleted|0", "v0|other-series|r-right|0",
                                  "v9|" + series + "|r-right|0", "v0|" + series + "||99"}) {
        window.statusLabel()->showText(QStringLiteral("antes"));
        MeasureBridge::of(&window)->goToImageMeasure(key);
        EXPECT_EQ(status(window), gone) << key;
    }
}

TEST_F(Bridges, CardsGroupALesionAndTheMeasurementGoesToTheReport)
{
    MainWindow window;
    qd::view::SliceView* view = open(window);
    const std::string study = view->volume().studyUid;
    const double x = cx_, y = cy_;
    // Nothing measured yet.
    window.findChild<QAction*>(QStringLiteral("medida-para-laudo"))->trigger();
    EXPECT_EQ(status(window), QStringLiteral("Faça uma medida para enviar ao laudo."));

    view->loadMeasurements({
        measurement(qd::measure::kDistance, 10, {{x + 30, y}, {x + 50, y}}, "long"),
        measurement(qd::measure::kDistance, 10, {{x + 40, y - 5}, {x + 40, y + 5}}, "short"),
        measurement(qd::measure::kDistance, 12, {{x - 80, y - 40}, {x - 68, y - 40}}, "alone", "lesão 1"),
        measurement(qd::measure::kAngle, 12, {{x, y}, {x + 10, y}, {x, y + 10}}, "angle"),
    });
    MeasureBridge* bridge = MeasureBridge::of(&window);
    auto cards = bridge->buildMeasureCards(study, {}, {});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].uids, (std::vector<std::string>{"long", "short"}));
    ASSERT_EQ(cards[0].medidoMm.size(), 2u);
    EXPECT_NEAR(cards[0].medidoMm[0], 20.0, 1e-6);
    EXPECT_NEAR(cards[0].medidoMm[1], 10.0, 1e-6);
    EXPECT_EQ(cards[0].forma, -1);
    EXPECT_FALSE(cards[0].centro.has_value());
    EXPECT_FALSE(cards[0].marcado);
    EXPECT_EQ(cards[1].id, "alone");
    EXPECT_EQ(cards[1].observacao, "lesão 1");
    EXPECT_EQ(cards[1].forma, 0);
    EXPECT_EQ(cards[1].imagem, 13);
    // a second pull with the first cards known makes nothing new
    EXPECT_TRUE(bridge->buildMeasureCards(study, {}, {"long", "short", "alone"}).empty());

    // The measurement sent alone opens the report window with its card.
    bridge->sendMeasureToReport(view, 2);
    QPointer<ReportDialog> dialog = ReportRoom::openDialogFor(QString::fromStdString(study));
    ASSERT_TRUE(dialog);
    MeasureCardsPanel* panel = dialog->measureCards();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->cards().size(), 1u);
    EXPECT_TRUE(panel->cards()[0].marcado);
    EXPECT_TRUE(panel->isVisibleTo(dialog));
    // sent again: the card is found, not doubled
    bridge->sendMeasureToReport(view, 2);
    EXPECT_EQ(panel->cards().size(), 1u);
    // an angle has no size for the report
    bridge->sendMeasureToReport(view, 3);
    EXPECT_EQ(status(window),
              QStringLiteral(
                  "Esta medida não tem valor em mm para o laudo (ângulo, seta, texto ou sem calibração)."));
    EXPECT_EQ(panel->cards().size(), 1u);
    // the report window's pull brings the rest
    EXPECT_EQ(panel->pullAll(), 1);
    EXPECT_EQ(panel->cards().size(), 2u);
    // a hook for a window that has its panel changes nothing
    bridge->hookMeasureCards(dialog, study);
    EXPECT_EQ(dialog->measureCards(), panel);

    // Another exam opens: the cards are written now and the panel hides.
    const QString file = qd::report::medidalaudo::storePath(QFile::decodeName(QByteArray::fromStdString(
        reportHtmlPath(ReportRoom::reportsFolder(), QString::fromStdString(study)).native())));
    QFile::remove(file);
    window.clearPanes();
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(panel->isVisibleTo(dialog));
    EXPECT_EQ(qd::report::medidalaudo::loadCards(file).size(), 2u);
}

TEST_F(Bridges, PlusBesideANewMeasurementAndTheActionSendIt)
{
    MainWindow window;
    qd::view::SliceView* view = open(window);
    const double x = cx_, y = cy_;
    view->setSlice(10);
    view->loadMeasurements({
        measurement(qd::measure::kDistance, 10, {{x + 30, y}, {x + 50, y}}, "first"),
        measurement(qd::measure::kDistance, 10, {{x - 50, y - 50}, {x - 38, y - 50}}, "second"),
    });
    const bool plusWas = qd::view::reportPlusEnabled();
    qd::view::setReportPlusEnabled(true);
    emit view->measurementFinished(0);
    QToolButton* plus = view->reportPlusButton();
    ASSERT_TRUE(plus);
    EXPECT_TRUE(plus->isVisibleTo(view));
    plus->click();
    QPointer<ReportDialog> dialog =
        ReportRoom::openDialogFor(QString::fromStdString(view->volume().studyUid));
    ASSERT_TRUE(dialog && dialog->measureCards());
    ASSERT_EQ(dialog->measureCards()->cards().size(), 1u);
    EXPECT_EQ(dialog->measureCards()->cards()[0].id, "first");
    EXPECT_FALSE(plus->isVisibleTo(view));

    // The action sends the last finished measurement; once that one is
    // deleted and nothing is selected, it says what to do.
    emit view->measurementFinished(1);
    window.findChild<QAction*>(QStringLiteral("medida-para-laudo"))->trigger();
    EXPECT_EQ(dialog->measureCards()->cards().size(), 2u);
    view->loadMeasurements({});
    window.findChild<QAction*>(QStringLiteral("medida-para-laudo"))->trigger();
    EXPECT_EQ(status(window), QStringLiteral("Faça uma medida para enviar ao laudo."));
    qd::view::setReportPlusEnabled(plusWas);
}

TEST_F(Bridges, ChecksReadTheExamOnScreenAndTheCriticalState)
{
    MainWindow window;
    EXPECT_TRUE(examOnScreen(BridgeHost::of(&window)).estudoUid.empty());
    qd::view::SliceView* view = open(window);
    const std::string study = view->volume().studyUid;
    const qd::report::verificador::Exame exam = examOnScreen(BridgeHost::of(&window));
    EXPECT_EQ(exam.estudoUid, study);
    const std::string stored = window.seriesList().front().studyDate;
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(exam.data, stored.substr(6, 2) + "/" + stored.substr(4, 2) + "/" + stored.substr(0, 4));
    EXPECT_EQ(exam.paciente.find('^'), std::string::npos);
    EXPECT_TRUE(examOnScreen(nullptr).estudoUid.empty());

    qd::db::StudyDatabase db;
    ASSERT_TRUE(db.open(qd::db::databaseFile(qd::db::dataFolder())));
    EXPECT_EQ(criticalStateOf(study).estado, 0);
    // an automatic level 2 is not for the delivery check; level 3 is
    ASSERT_TRUE(qd::db::recordAutoCritical(db, study, 2, "derrame pericárdico", "HORAS", "laudo"));
    EXPECT_EQ(criticalStateOf(study).estado, 0);
    EXPECT_TRUE(criticalStateOf(study).achados.empty());
    ASSERT_TRUE(qd::db::recordAutoCritical(db, study, 3, "pneumotórax", "IMEDIATA", "laudo"));
    EXPECT_EQ(criticalStateOf(study).estado, 1);
    EXPECT_EQ(criticalStateOf(study).achados, "pneumotórax");
    EXPECT_EQ(criticalStateOf("").estado, 0);
}

TEST_F(Bridges, KeyImageMarksAndOneQueuedUpdate)
{
    MainWindow window;
    qd::view::SliceView* view = open(window);
    KeyImageRoom* room = KeyImageRoom::of(&window);
    view->setSlice(3);
    room->toggleKeyImage();
    view->setSlice(4);
    room->toggleKeyImage();
    const auto scope = room->keyImageReportScope();
    EXPECT_EQ(scope.exame, view->volume().studyUid);
    auto items = room->reportKeyImageList(scope, QString());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].chave, view->volume().sliceUids[3]);
    // unmarked and marked again: to the end of the list
    view->setSlice(3);
    room->toggleKeyImage();
    room->toggleKeyImage();
    items = room->reportKeyImageList(scope, QString());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].chave, view->volume().sliceUids[3]);

    for (int i = 0; i < 3; ++i)
        room->markReportKeyImagesPending();
    EXPECT_TRUE(window.property("qdChaveLaudoPendente").toBool());
    ASSERT_TRUE(qd::test::waitFor([&] { return !window.property("qdChaveLaudoPendente").toBool(); }));

    QImage image(4, 4, QImage::Format_RGB32);
    tagKeyImage(image, "1.2.3#2", true);
    EXPECT_EQ(image.text(QStringLiteral("qd-chave")), QStringLiteral("1.2.3#2"));
    EXPECT_EQ(image.text(QStringLiteral("qd-anonimo")), QStringLiteral("1"));
    QImage none;
    tagKeyImage(none, "k", false);
    EXPECT_TRUE(none.isNull());
}

void writeLaterality(const QString& path, const char* image, const char* series)
{
    DcmFileFormat file;
    DcmDataset* data = file.getDataset();
    data->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    data->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4.5");
    if (image)
        data->putAndInsertString(DCM_ImageLaterality, image);
    if (series)
        data->putAndInsertString(DCM_Laterality, series);
    ASSERT_TRUE(file.saveFile(path.toLocal8Bit().constData(), EXS_LittleEndianExplicit).good());
}

TEST(ImageLaterality, ImageTagFirstAndAChangedFileReadAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* image;
        const char* series;
        char side;
    };
    const Case cases[] = {{"R", nullptr, 'R'},   {"  ", "L", 'L'},         {"B", "L", '\0'},
                          {nullptr, " L ", 'L'}, {nullptr, nullptr, '\0'}, {"RL", nullptr, '\0'}};
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f%1.dcm").arg(n++));
        writeLaterality(path, c.image, c.series);
        EXPECT_EQ(dicomImageLaterality(path), c.side) << path.toStdString();
    }
    // the same path rewritten with another side (and size) is read again
    const QString path = dir.filePath(QStringLiteral("f0.dcm"));
    ASSERT_EQ(dicomImageLaterality(path), 'R');
    writeLaterality(path, "L", "RIGHT");
    EXPECT_EQ(dicomImageLaterality(path), 'L');
    EXPECT_EQ(dicomImageLaterality(dir.filePath(QStringLiteral("missing.dcm"))), '\0');
}

} // namespace
