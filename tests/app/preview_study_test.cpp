// The study preview driven offscreen on a real database: generated CT files
// scanned into a real "estudos.sqlite", the study list's preview showing the
// tiles and thumbnails, the image view decoding frames one at a time, and
// distance and ellipse marks measured in HU and millimetres (or pixels when
// the files carry no spacing). Geometry tables of the grid and the layout.

#include "app/database/database_panel.h"
#include "app/measurements/measurements_panel.h"
#include "app/preview/preview_image.h"
#include "app/preview/preview_text.h"
#include "app/preview/series_grid.h"
#include "app/preview/study_preview.h"
#include "db/study_database.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QThreadPool>
#include <QTreeWidget>
#include <QWheelEvent>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gen = qd::tools::samplegen;
using qd::app::PreviewImage;
using qd::app::SeriesGrid;
using qd::app::StudyPreview;

void send(QWidget* target, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A left-button drag between two widget points, in a few steps.
void drag(QWidget* target, const QPointF& from, const QPointF& to)
{
    send(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        send(target, QEvent::MouseMove, from + (to - from) * i / 4.0, Qt::NoButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void click(QWidget* target, const QPointF& at)
{
    send(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A point of the decoded frame in the image view's coordinates.
QPointF framePoint(const PreviewImage& image, double x, double y)
{
    const QRectF r = image.imageRect();
    const int width = image.cachedFrame(image.currentIndex())->image.width();
    return r.topLeft() + QPointF(x, y) * r.width() / width;
}

class PreviewStudy : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        QSettings().clear();
        qApp->setProperty("qdSeparadorDecimal", QVariant());
    }
    void TearDown() override
    {
        panel.reset();
        AppFixture::TearDown();
    }
    std::filesystem::path dataDir() const
    {
        return std::filesystem::u8path(dir_.filePath("qd").toStdString());
    }

    // Scans the folders and stores their series in the study database.
    void importFolders(const QStringList& names)
    {
        std::filesystem::create_directories(dataDir());
        qd::db::StudyDatabase database;
        ASSERT_TRUE(database.open(qd::db::databaseFile(dataDir()))) << database.lastError();
        for (const QString& name : names) {
            const auto series =
                qd::dicom::scanFolder(std::filesystem::u8path(dir_.filePath(name).toStdString()), {}, 1);
            ASSERT_FALSE(series.empty());
            ASSERT_GE(database.addSeries(series), 0) << database.lastError();
        }
    }

    std::unique_ptr<qd::app::DatabasePanel> panel;
};

TEST_F(PreviewStudy, DatabaseStudyIsPreviewedAndMeasured)
{
    gen::CtOptions ct;
    ct.columns = 128;
    ct.rows = 128;
    ct.slices = 5;
    ct.signedPixels = true;
    ct.seriesDescription = "AXIAL 2.5";
    writeCtInto(QStringLiteral("ct1"), ct);
    // A second series of the same study whose files lost their spacing.
    ct.seriesNumber = 2;
    ct.seriesDescription = "";
    const auto second = writeCtInto(QStringLiteral("ct2"), ct);
    for (const auto& file : second.files) {
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile(file.c_str()).good());
        f.loadAllDataIntoMemory(); // the file is rewritten in place
        f.getDataset()->findAndDeleteElement(DCM_PixelSpacing);
        f.getDataset()->findAndDeleteElement(DCM_SeriesDescription);
        ASSERT_TRUE(f.saveFile(file.c_str()).good());
    }
    importFolders({QStringLiteral("ct1"), QStringLiteral("ct2")});

    panel = std::make_unique<qd::app::DatabasePanel>(dataDir(), nullptr);
    panel->resize(1100, 900);
    panel->show();
    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    ASSERT_TRUE(tree);
    ASSERT_TRUE(qd::test::waitFor([&] { return tree->topLevelItemCount() == 1; }));
    StudyPreview* preview = panel->studyPreview();
    ASSERT_TRUE(preview && preview->isHidden());
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_TRUE(qd::test::waitFor([&] { return preview->isVisible(); }));

    // Tiles by series number; thumbnails, body parts and the first image
    // arrive from the background.
    SeriesGrid* grid = preview->grid();
    ASSERT_EQ(grid->tiles().size(), 2);
    EXPECT_EQ(grid->tiles()[0].imageCount, 5);
    EXPECT_EQ(preview->modalitiesText(), QStringLiteral("CT"));
    ASSERT_TRUE(qd::test::waitFor(
        [&] { return !grid->tiles()[0].thumbnail.isNull() && !grid->tiles()[1].thumbnail.isNull(); }));
    // The second series has no description: its body part titles it.
    EXPECT_EQ(grid->tiles()[0].title, QStringLiteral("AXIAL 2.5"));
    EXPECT_EQ(grid->tiles()[1].title, QStringLiteral("CHEST"));
    EXPECT_EQ(grid->tiles()[1].subtitle, QStringLiteral("CT / CHEST"));
    PreviewImage* image = preview->image();
    ASSERT_TRUE(qd::test::waitFor([&] { return image->isCached(image->currentIndex()); }));
    EXPECT_EQ(image->count(), 5);
    EXPECT_EQ(image->overlayText(2), QStringLiteral("AXIAL 2.5"));
    EXPECT_FALSE(image->overlayText(4).isEmpty());
    EXPECT_EQ(image->overlayText(5).size(), 10); // DD/MM/YYYY
    EXPECT_EQ(image->overlayText(5).at(2), QLatin1Char('/'));
    // The first frame with values sets the window.
    EXPECT_EQ(image->windowWidth(), image->cachedFrame(image->currentIndex())->windowWidth);

    // An ellipse of 8 × 8 frame pixels in the muscle at the centre: area from
    // the file's 2.8125 mm spacing, mean and deviation in HU.
    image->setTool(PreviewImage::Ellipse);
    drag(image, framePoint(*image, 60, 60), framePoint(*image, 68, 68));
    ASSERT_EQ(image->marks().size(), 1);
    const double area = M_PI * 16 * 2.8125 * 2.8125 / 100;
    EXPECT_EQ(image->marks()[0].label, QStringLiteral("Área %1 cm² · Média 50,0 HU · DP 0,0")
                                           .arg(QString::number(area, 'f', 2).replace('.', ',')));
    // A click without a drag leaves no mark.
    image->setTool(PreviewImage::Distance);
    click(image, framePoint(*image, 20, 20));
    EXPECT_EQ(image->marks().size(), 1);
    drag(image, framePoint(*image, 10, 64), framePoint(*image, 50, 64));
    ASSERT_EQ(image->marks().size(), 2);
    EXPECT_EQ(image->marks()[1].label, QStringLiteral("112,5 mm"));

    // The second series has no spacing in its files: pixels, never mm.
    click(grid->viewport(), grid->tileRect(1).center());
    EXPECT_EQ(preview->selected(), 1);
    EXPECT_TRUE(image->marks().isEmpty());
    ASSERT_TRUE(qd::test::waitFor([&] { return image->isCached(image->currentIndex()); }));
    EXPECT_EQ(image->cachedFrame(image->currentIndex())->mmPerPixel, 0.0);
    drag(image, framePoint(*image, 10, 10), framePoint(*image, 40, 50));
    ASSERT_EQ(image->marks().size(), 1);
    EXPECT_EQ(image->marks()[0].label, QStringLiteral("50 px"));
    image->setTool(PreviewImage::Ellipse);
    drag(image, framePoint(*image, 60, 60), framePoint(*image, 68, 68));
    EXPECT_EQ(image->marks().last().label, QStringLiteral("Média 50,0 HU · DP 0,0"));

    // "Abrir" opens the study as the list does; Esc hides the preview.
    QSignalSpy opened(panel.get(), &qd::app::DatabasePanel::studyActivated);
    preview->openButton()->click();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_FALSE(opened.at(0).at(0).toString().isEmpty());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &escape);
    EXPECT_TRUE(preview->isHidden());

    // Turning the option off stores it and keeps the preview hidden.
    QAction* option = nullptr;
    for (QAction* a : tree->actions())
        if (a->text() == QStringLiteral("Mostrar prévia ao selecionar"))
            option = a;
    ASSERT_TRUE(option && option->isCheckable() && option->isChecked());
    option->setChecked(false);
    EXPECT_FALSE(QSettings().value(QStringLiteral("banco/previa")).toBool());
}

// Moving quickly through the list ends on the row kept; series whose
// files are gone keep tiles without pictures.
TEST_F(PreviewStudy, QuickRowChangesEndOnTheRowKept)
{
    std::filesystem::create_directories(dataDir());
    {
        qd::db::StudyDatabase database;
        ASSERT_TRUE(database.open(qd::db::databaseFile(dataDir())));
        for (const char* uid : {"1.2.840.1", "1.2.840.2"}) {
            qd::dicom::SeriesInfo s;
            s.studyUid = uid;
            s.seriesUid = std::string(uid) + ".1";
            s.patientName = "SOUZA^ANA";
            s.modality = "MR";
            s.studyDate = "20240515";
            qd::dicom::ImageEntry e;
            e.path = dir_.filePath("sumiu.dcm").toStdString();
            e.sopInstanceUid = s.seriesUid + ".1";
            s.images.push_back(e);
            ASSERT_GT(database.addSeries({s}), 0);
        }
    }
    panel = std::make_unique<qd::app::DatabasePanel>(dataDir(), nullptr);
    panel->resize(1100, 900);
    panel->show();
    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    ASSERT_TRUE(qd::test::waitFor([&] { return tree->topLevelItemCount() == 2; }));
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(1));
    const QString kept = panel->currentStudyUid();
    StudyPreview* preview = panel->studyPreview();
    ASSERT_TRUE(qd::test::waitFor([&] { return preview->isVisible(); }));
    EXPECT_EQ(preview->studyUid(), kept);
    // First shown at 34 % of the window's height (900 px).
    EXPECT_TRUE(qd::test::waitFor([&] { return preview->height() == 306; }, 5000)) << preview->height();
    // A divider drag stops at 58 % of the width.
    const int right = preview->grid()->geometry().right();
    send(preview, QEvent::MouseButtonPress, QPointF(right + 15, 100), Qt::LeftButton, Qt::LeftButton);
    send(preview, QEvent::MouseMove, QPointF(preview->width() - 20, 100), Qt::NoButton, Qt::LeftButton);
    send(preview, QEvent::MouseButtonRelease, QPointF(preview->width() - 20, 100), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_EQ(preview->gridPercent(), 58);
    qd::test::waitFor([&] { return preview->pool()->activeThreadCount() == 0; }, 5000);
    QCoreApplication::processEvents();
    ASSERT_EQ(preview->grid()->tiles().size(), 1);
    EXPECT_TRUE(preview->grid()->tiles()[0].thumbnail.isNull());
    EXPECT_EQ(preview->image()->overlayText(4), QStringLiteral("SOUZA ANA"));
    EXPECT_EQ(preview->image()->overlayText(5), QStringLiteral("15/05/2024"));
}

TEST_F(PreviewStudy, WheelBurstDecodesOneFrameAtATimeAndEndsWhereItStopped)
{
    gen::CtOptions ct;
    ct.columns = 64;
    ct.rows = 64;
    ct.slices = 40;
    writeCtInto(QStringLiteral("ct"), ct);
    auto list = qd::dicom::scanFolder(std::filesystem::u8path(dir_.filePath("ct").toStdString()), {}, 1);
    ASSERT_EQ(list.size(), 1u);
    PreviewImage image;
    image.resize(400, 400);
    image.setSeries(std::make_shared<const qd::dicom::SeriesInfo>(list.front()), 0);
    ASSERT_TRUE(qd::test::waitFor([&] { return image.isCached(0); }));
    for (int i = 0; i < 30; ++i) {
        QWheelEvent wheel(QPointF(200, 200), image.mapToGlobal(QPoint(200, 200)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&image, &wheel);
    }
    EXPECT_EQ(image.currentIndex(), 30);
    ASSERT_TRUE(qd::test::waitFor([&] { return image.isCached(30) && image.pendingIndex() < 0; }));
    // The first frame, the one in flight during the burst, then the last.
    EXPECT_LE(image.decodesStarted(), 3);
    // Stored from the feet up; shown head first with each file's number.
    EXPECT_EQ(image.count(), 40);
}

// What the view paints: the frame through the current window, a changed
// window without a new decode, and a mark in teal over the picture.
TEST_F(PreviewStudy, PaintedPixelsFollowTheWindowAndShowTheMarks)
{
    gen::CtOptions ct;
    ct.columns = 64;
    ct.rows = 64;
    ct.slices = 2;
    writeCtInto(QStringLiteral("ct"), ct);
    auto list = qd::dicom::scanFolder(std::filesystem::u8path(dir_.filePath("ct").toStdString()), {}, 1);
    ASSERT_EQ(list.size(), 1u);
    PreviewImage image;
    image.resize(400, 400);
    image.setSeries(std::make_shared<const qd::dicom::SeriesInfo>(list.front()), 0);
    ASSERT_TRUE(qd::test::waitFor([&] { return image.isCached(0); }));
    const auto expected = [&](double hu) {
        const double v = (hu - (image.windowCenter() - image.windowWidth() / 2)) * 255 / image.windowWidth();
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    const int muscle = gen::huOf(gen::Tissue::Muscle);
    QImage shot = image.grab().toImage();
    EXPECT_NEAR(qGray(shot.pixel(200, 200)), expected(muscle), 3);

    // A right-button drag narrows and lowers the window: the same pixel
    // brightens, with no decode.
    const int decodes = image.decodesStarted();
    const double width = image.windowWidth();
    const double centre = image.windowCenter();
    send(&image, QEvent::MouseButtonPress, QPointF(200, 200), Qt::RightButton, Qt::RightButton);
    send(&image, QEvent::MouseMove, QPointF(150, 150), Qt::NoButton, Qt::RightButton);
    send(&image, QEvent::MouseButtonRelease, QPointF(150, 150), Qt::RightButton, Qt::NoButton);
    EXPECT_LT(image.windowWidth(), width);
    EXPECT_LT(image.windowCenter(), centre);
    shot = image.grab().toImage();
    EXPECT_NEAR(qGray(shot.pixel(200, 200)), expected(muscle), 3);
    EXPECT_EQ(image.decodesStarted(), decodes);

    // A distance across the middle row is drawn in teal.
    image.setTool(PreviewImage::Distance);
    drag(&image, QPointF(120, 200), QPointF(280, 200));
    ASSERT_EQ(image.marks().size(), 1);
    shot = image.grab().toImage();
    const QColor drawn = shot.pixelColor(200, 200);
    EXPECT_GT(drawn.green(), drawn.red() + 60);
    EXPECT_GT(drawn.blue(), drawn.red() + 60);
}

TEST(PreviewMarks, StatisticsOfAReducedPictureSayTheyAreApproximate)
{
    PreviewImage image;
    PreviewImage::Frame frame;
    frame.image = QImage(8, 8, QImage::Format_Grayscale8);
    frame.values = std::make_shared<const std::vector<float>>(64, 10.0f);
    PreviewImage::Mark mark;
    mark.ellipse = true;
    mark.a = QPointF(1, 1);
    mark.b = QPointF(7, 7);
    EXPECT_EQ(image.measurementLabel(frame, mark), QStringLiteral("Média 10,0 · DP 0,0"));
    frame.reduced = true;
    EXPECT_EQ(image.measurementLabel(frame, mark), QStringLiteral("Média ≈10,0 · DP ≈0,0"));
    // Spacing at the detector (projection images) is marked approximate.
    frame.mmPerPixel = 0.2;
    frame.calibrationKind = 3;
    mark.ellipse = false;
    mark.b = QPointF(1, 11);
    EXPECT_EQ(image.measurementLabel(frame, mark), QStringLiteral("2,0 mm*"));
}

TEST(PreviewGeometry, GridColumnsTileWidthsAndScrollRange)
{
    struct Case
    {
        int width;
        int columns;
        double tileWidth;
    };
    for (const Case c : {Case{300, 2, 138}, Case{296, 2, 136}, Case{295, 1, 279}, Case{151, 1, 135}}) {
        SeriesGrid grid;
        grid.viewport()->resize(c.width, 300);
        EXPECT_EQ(grid.columns(), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(grid.tileWidth(), c.tileWidth) << c.width;
    }
    SeriesGrid grid;
    grid.resize(300, 300);
    grid.viewport()->resize(300, 300);
    grid.setTiles(QVector<SeriesGrid::Tile>(5).toList());
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 98);
    grid.setTiles(QVector<SeriesGrid::Tile>(4).toList());
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);
}

TEST(PreviewGeometry, GridAndImageShareTheWidth)
{
    StudyPreview preview;
    for (const auto& [width, grid, image] : {std::tuple{800, 282, 390}, std::tuple{600, 112, 360}}) {
        preview.resize(width, 400);
        preview.layoutChildren();
        EXPECT_EQ(preview.grid()->width(), grid) << width;
        EXPECT_EQ(preview.image()->width(), image) << width;
        EXPECT_EQ(preview.image()->x(), grid + 48) << width;
    }
    EXPECT_EQ(preview.openButton()->height(), 32);
    EXPECT_EQ(preview.closeButton()->size(), QSize(28, 28));
}

TEST(PreviewTexts, DecimalSeparatorAndCsvCells)
{
    qApp->setProperty("qdSeparadorDecimal", QStringLiteral("."));
    EXPECT_EQ(qd::app::decimalText(1.5, 1), QStringLiteral("1.5"));
    qApp->setProperty("qdSeparadorDecimal", QVariant());
    EXPECT_EQ(qd::app::decimalText(1.5, 1), QStringLiteral("1,5"));

    using qd::app::MeasurementsPanel;
    const struct
    {
        QString in;
        QString out;
    } cells[] = {
        {QStringLiteral("Área 3,1 mm²\nMédia 40"), QStringLiteral("Área 3,1 mm² · Média 40")},
        {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("diz \"x\""), QStringLiteral("\"diz \"\"x\"\"\"")},
        // Cells a spreadsheet would run as formulas stay text.
        {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"")},
        {QStringLiteral("+1"), QStringLiteral("'+1")},
        {QStringLiteral("-2"), QStringLiteral("'-2")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\tx"), QStringLiteral("'\tx")},
        {QStringLiteral("\rx"), QStringLiteral("' · x")},
        {QStringLiteral("TC ABD"), QStringLiteral("TC ABD")},
    };
    for (const auto& c : cells)
        EXPECT_EQ(MeasurementsPanel::csvField(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(MeasurementsPanel::typeName(3), QStringLiteral("ROI elipse"));
    EXPECT_EQ(MeasurementsPanel::typeName(15), QString());
    EXPECT_EQ(MeasurementsPanel::planeName(0), QStringLiteral("Sagital"));
}

} // namespace
