// Series drags and drops on a real main window: the payload of the drag
// source, drops with valid, garbage and out-of-range payloads, file URLs,
// the drop zone; and the thumbnails of a generated multi-series study.
#include "app/mainwindow/main_window.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "dicom/preview/thumbnail.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFutureWatcherBase>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
using qd::dicom::SeriesInfo;
namespace role = qd::app::seriesrole;
namespace sg = qd::tools::samplegen;

bool thumbnailsSettled(const MainWindow& window)
{
    return window.findChildren<QFutureWatcherBase*>(QStringLiteral("qdMiniatura")).isEmpty();
}

SeriesInfo fakeSeries(const std::string& uid, int number)
{
    SeriesInfo s;
    s.studyUid = "1.2.3";
    s.seriesUid = uid;
    s.seriesNumber = number;
    s.modality = "CT";
    qd::dicom::ImageEntry e;
    e.path = "/nao/existe/" + uid + ".dcm";
    s.images.push_back(e);
    return s;
}

TEST(SeriesPayload, ParsesOneDecimalIndexOnly)
{
    const struct
    {
        const char* bytes;
        std::optional<int> value;
    } cases[] = {{"0", 0},
                 {"17", 17},
                 {"-3", -3},
                 {"", std::nullopt},
                 {"abc", std::nullopt},
                 {" 1", std::nullopt},
                 {"1 ", std::nullopt},
                 {"1x", std::nullopt},
                 {"-", std::nullopt},
                 {"+1", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(qd::app::parseSeriesPayload(QByteArray(c.bytes)), c.value) << c.bytes;
}

TEST(SeriesPayload, DragSourceSendsTheFirstCardsIndex)
{
    class Probe : public qd::app::SeriesThumbList
    {
    public:
        using SeriesThumbList::mimeData;
    } list;
    for (int index : {4, 9}) {
        auto* item = new QListWidgetItem(QStringLiteral("s"), &list);
        item->setData(role::kIndex, index);
    }
    EXPECT_EQ(list.mimeTypes(), QStringList{QStringLiteral("application/x-orvane-series")});
    EXPECT_EQ(list.mimeData({}), nullptr);
    std::unique_ptr<QMimeData> data(list.mimeData({list.item(1), list.item(0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-orvane-series")});
    EXPECT_EQ(data->data(QStringLiteral("application/x-orvane-series")), QByteArray("9"));
}

TEST(SeriesDropZone, Geometry)
{
    const struct
    {
        QSize frame;
        QSize zone;
    } cases[] = {
        {{287, 287}, {96, 72}}, {{288, 288}, {96, 72}}, {{300, 400}, {100, 100}}, {{600, 600}, {140, 110}}};
    for (const auto& c : cases) {
        const QRect r = qd::app::layerDropZoneRect(QRect(QPoint(10, 20), c.frame));
        EXPECT_EQ(r.size(), c.zone) << c.frame.width();
        EXPECT_EQ(r.right() + 1, 10 + c.frame.width() - 13);
        EXPECT_EQ(r.top(), 20 + 44);
    }
}

class SeriesDrop : public qd::test::AppFixture
{
protected:
    void SetUp() override { AppFixture::SetUp(); }

    // A synthetic drop at the centre of the window; true when accepted.
    static bool drop(MainWindow& window, QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent event(QPointF(window.width() / 2, window.height() / 2), Qt::CopyAction, &data,
                         Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }
};

TEST_F(SeriesDrop, PayloadsThatNameNoSeriesAreRefused)
{
    MainWindow window;
    window.installStudySeries({fakeSeries("a", 1), fakeSeries("b", 2), fakeSeries("c", 3)});
    window.viewerGrid()->setActivePane(0);
    const struct
    {
        QByteArray payload;
        bool accepted;
    } cases[] = {{"abc", false}, {"", false}, {"3", false}, {"-1", false}, {"1x", false}, {"2", true}};
    for (const auto& c : cases) {
        QMimeData data;
        data.setData(QStringLiteral("application/x-orvane-series"), c.payload);
        EXPECT_EQ(drop(window, data), c.accepted) << c.payload.constData();
        // Nothing was read as series 0.
        EXPECT_NE(window.paneSeries()[0], 0) << c.payload.constData();
    }
    EXPECT_EQ(window.paneSeries()[0], 2);
    EXPECT_EQ(window.centralStack()->currentWidget(), window.viewerGrid());
    EXPECT_FALSE(window.layerDropZone() && window.layerDropZone()->isVisible());
}

TEST_F(SeriesDrop, DragEnterTakesSeriesAndUrlsOnly)
{
    MainWindow window;
    const auto entered = [&window](QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&window, &enter);
        return enter.isAccepted();
    };
    QMimeData text;
    text.setText(QStringLiteral("1"));
    EXPECT_FALSE(entered(text));
    QMimeData garbage;
    garbage.setData(QStringLiteral("application/x-orvane-series"), "x");
    EXPECT_FALSE(entered(garbage));
    QMimeData series;
    series.setData(QStringLiteral("application/x-orvane-series"), "0");
    EXPECT_TRUE(entered(series));
    QMimeData urls;
    urls.setUrls({QUrl(QStringLiteral("https://example.org/a.dcm"))});
    EXPECT_TRUE(entered(urls));
}

TEST_F(SeriesDrop, UrlDropsOpenLocalFilesOnly)
{
    sg::CtOptions o;
    o.columns = 32;
    o.rows = 32;
    o.slices = 4;
    const QString folder = dir_.filePath(QStringLiteral("ct"));
    ASSERT_TRUE(sg::writeCt(o, std::filesystem::u8path(folder.toStdString())).error.empty());

    MainWindow window;
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.dcm"))});
    EXPECT_FALSE(drop(window, web));

    QMimeData mixed;
    mixed.setUrls({QUrl(QStringLiteral("https://example.org/a.dcm")), QUrl::fromLocalFile(folder)});
    EXPECT_TRUE(drop(window, mixed));
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
    EXPECT_EQ(window.seriesList().size(), 1u);
}

TEST_F(SeriesDrop, ZoneShowsOverAFrameAndHides)
{
    MainWindow window;
    window.showLayerDropZone(0, true);
    ASSERT_NE(window.layerDropZone(), nullptr);
    EXPECT_TRUE(window.layerDropZone()->property("qdQuente").toBool());
    EXPECT_EQ(window.layerDropZone()->text(), QStringLiteral("Fusão\n/\nSubtração"));
    EXPECT_TRUE(window.layerDropZone()->testAttribute(Qt::WA_TransparentForMouseEvents));
    window.showLayerDropZone(-1, false);
    EXPECT_FALSE(window.layerDropZone()->isVisible());
}

// ---------------------------------------------------------------- thumbnails

class SeriesThumbnails : public SeriesDrop
{
protected:
    std::vector<SeriesInfo> study(const char* name, int matrix, const char* seed)
    {
        const QString root = dir_.filePath(QString::fromLatin1(name));
        for (int number : {1, 2}) {
            sg::CtOptions o;
            o.columns = matrix;
            o.rows = matrix;
            o.slices = 5;
            o.seed = seed;
            o.seriesNumber = number;
            o.seriesDescription = "Serie " + std::to_string(number);
            writeCtInto(QString::fromLatin1(name) + QStringLiteral("/s%1").arg(number), o);
        }
        // A third series as one multi-frame file: its middle image is a frame.
        sg::CtOptions e;
        e.columns = matrix;
        e.rows = matrix;
        e.slices = 6;
        e.seed = seed;
        e.seriesNumber = 3;
        e.seriesDescription = "Multiframe";
        const auto r = sg::writeEnhancedCt(
            e, std::filesystem::u8path((root + QStringLiteral("/mf/mf.dcm")).toStdString()));
        EXPECT_TRUE(r.error.empty()) << r.error;
        return qd::dicom::scanFolder(std::filesystem::u8path(root.toStdString()), {}, 0);
    }

    static QSize iconSize(const MainWindow& window, int index)
    {
        const QListWidgetItem* item = window.seriesItemFor(index);
        if (!item)
            return {};
        const QList<QSize> sizes = item->icon().availableSizes();
        return sizes.isEmpty() ? QSize() : sizes.last();
    }
};

TEST_F(SeriesThumbnails, MiddleImageOfEverySeriesIncludingMultiFrame)
{
    const auto series = study("estudo", 64, "thumb-a");
    ASSERT_EQ(series.size(), 3u);
    const auto mf =
        std::find_if(series.begin(), series.end(), [](const SeriesInfo& s) { return s.images.size() == 1; });
    ASSERT_NE(mf, series.end());
    ASSERT_EQ(qd::dicom::imageCount(*mf), 6);
    // Frames count as images: the middle index lies inside the one file.
    EXPECT_FALSE(qd::dicom::decodeThumbnail(*mf, 3, 192).empty());
    EXPECT_TRUE(qd::dicom::decodeThumbnail(*mf, 6, 192).empty());
    const auto big = qd::dicom::decodeThumbnail(series[0], 2, 40);
    EXPECT_EQ(std::max(big.width, big.height), 40);

    MainWindow window;
    window.installStudySeries(series);
    ASSERT_TRUE(waitFor([&] { return thumbnailsSettled(window); }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(iconSize(window, i), QSize(64, 64)) << i;
        const QImage image = window.seriesItemFor(i)->icon().pixmap(QSize(64, 64)).toImage();
        bool lit = false;
        for (int y = 0; y < image.height() && !lit; ++y)
            for (int x = 0; x < image.width() && !lit; ++x)
                lit = qGray(image.pixel(x, y)) > 0;
        EXPECT_TRUE(lit) << i;
    }
    // An index past the list starts nothing.
    window.loadThumbnails(3);
    EXPECT_TRUE(thumbnailsSettled(window));
}

TEST_F(SeriesThumbnails, RefilledColumnKeepsOnlyItsOwnThumbnails)
{
    const auto first = study("a", 96, "thumb-a");
    const auto second = study("b", 48, "thumb-b");
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    MainWindow window;
    for (int round = 0; round < 3; ++round) {
        window.installStudySeries(first);
        window.installStudySeries(second); // same indices, another study
        ASSERT_TRUE(waitFor([&] { return thumbnailsSettled(window); }));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(iconSize(window, i), QSize(48, 48)) << round << " " << i;
    }
    // An undecodable image keeps the black placeholder.
    window.installStudySeries({fakeSeries("x", 1)});
    ASSERT_TRUE(waitFor([&] { return thumbnailsSettled(window); }));
    EXPECT_EQ(iconSize(window, 0), QSize(96, 96));
}

} // namespace
