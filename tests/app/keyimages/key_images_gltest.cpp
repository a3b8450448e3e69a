// Key images rendered for the report on a real window: the marked images
// inside the limit, drawn from the pane at their slice, captioned and tagged;
// one image fetched by its key; the pane left at the slice it showed.
#include "app/keyimages/key_image_room.h"
#include "app/keyimages/web_viewer_link.h"
#include "app/mainwindow/main_window.h"
#include "tests/app/window_fixture.h"

#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using qd::app::KeyImageRoom;
using qd::app::MainWindow;

// Distinct grey levels over the image: a drawn slice, not a blank frame.
int greyLevels(const QImage& image)
{
    std::set<int> levels;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            levels.insert(qGray(image.pixel(x, y)));
    return static_cast<int>(levels.size());
}

class KeyImagesDrawn : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        window_ = std::make_unique<MainWindow>();
        window_->resize(900, 640);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        const QString folder = dir_.filePath(QStringLiteral("ct"));
        qd::test::writePhantomCt(folder);
        qd::test::openInWindow(*window_, {folder});
    }
    void TearDown() override
    {
        window_.reset();
        qunsetenv("QD_DATA_DIR");
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(KeyImagesDrawn, MarkedImagesInsideTheLimitGoCaptionedAndTagged)
{
    qd::view::SliceView* view = window_->viewerGrid()->pane(0);
    KeyImageRoom* room = KeyImageRoom::of(window_.get());
    const std::vector<std::string>& keys = view->volume().sliceUids;
    for (int slice : {12, 7, 20, 16}) { // marking order, not slice order
        view->setSlice(slice);
        room->toggleKeyImage();
    }
    view->setSlice(2);

    QStringList links;
    const auto images = room->collectReportKeyImages(&links, true);
    ASSERT_EQ(images.size(), 3); // the fourth is past the limit of 3
    EXPECT_EQ(links.size(), 3);
    const int slices[] = {12, 7, 20};
    for (int i = 0; i < 3; ++i) {
        const QImage& image = images[i].second;
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.text(QStringLiteral("qd-chave")).toStdString(),
                  keys[static_cast<std::size_t>(slices[i])]);
        EXPECT_EQ(image.text(QStringLiteral("qd-anonimo")), QStringLiteral("0"));
        EXPECT_GT(greyLevels(image), 8) << i;
        EXPECT_TRUE(images[i].first.endsWith(QStringLiteral("imagem %1").arg(slices[i] + 1)))
            << images[i].first.toStdString();
    }
    // slice 7 cuts the ribs, slice 12 does not: each image is its own slice
    EXPECT_NE(images[0].second, images[1].second);
    EXPECT_EQ(view->sliceIndex(), 2);

    // One image by its key, also past the limit; an unknown key gives nothing.
    const QImage one = room->renderReportKeyImage(keys[16]);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(one.text(QStringLiteral("qd-chave")).toStdString(), keys[16]);
    EXPECT_TRUE(room->renderReportKeyImage("1.2.3.nothing").isNull());
    EXPECT_EQ(view->sliceIndex(), 2);
}

TEST_F(KeyImagesDrawn, LinksLeadBackToTheImageAndOnlyTheWebViewerLeaves)
{
    qd::view::SliceView* view = window_->viewerGrid()->pane(0);
    const qd::dicom::Volume& volume = view->volume();
    const QString study = QString::fromStdString(volume.studyUid);
    const QString series = QString::fromStdString(volume.seriesUid);
    KeyImageRoom* room = KeyImageRoom::of(window_.get());
    for (int slice : {5, 9}) {
        view->setSlice(slice);
        room->toggleKeyImage();
    }
    view->setSlice(1);

    // Each capture carries the link of its own image, its key and its study.
    QStringList links, keys, studies;
    const auto images = window_->captureKeyImages(&links, &keys, &studies);
    ASSERT_EQ(images.size(), 2);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(studies, QStringList({study, study}));
    for (int i = 0; i < 2; ++i) {
        const auto target = qd::app::parseWebViewerUrl(QUrl(links[i]));
        EXPECT_EQ(target.study, study);
        EXPECT_EQ(target.series, series);
        EXPECT_EQ(target.sop, keys[i]);
    }
    EXPECT_EQ(keys[1].toStdString(), volume.sliceUids[9]);
    // A wanted set of one key captures that image alone.
    const QSet<QString> one{keys[1]};
    QStringList oneLink;
    ASSERT_EQ(window_->captureKeyImages(&oneLink, nullptr, nullptr, &one).size(), 1);
    EXPECT_EQ(oneLink, QStringList{links[1]});

    // −1 is the image on screen; past the last slice the link has no image.
    EXPECT_EQ(qd::app::parseWebViewerUrl(QUrl(MainWindow::webViewerLink(view, -1))).sop.toStdString(),
              volume.sliceUids[1]);
    const QString beyond = MainWindow::webViewerLink(view, static_cast<int>(volume.sliceUids.size()));
    EXPECT_TRUE(beyond.contains(QStringLiteral("initialSeriesInstanceUID=")));
    EXPECT_FALSE(beyond.contains(QStringLiteral("initialSOPInstanceUID")));
    EXPECT_TRUE(MainWindow::webViewerLink(nullptr, 0).isEmpty());

    // A link to the series on screen moves the slice and opens nothing.
    QList<QUrl> opened;
    qd::app::setExternalUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(window_->openImageLink(QUrl(links[1])));
    EXPECT_EQ(view->sliceIndex(), 9);
    // A study list uses its first study; a SOP no slice carries leaves the view.
    QUrl twoStudies(links[0]);
    twoStudies.setQuery(twoStudies.query().replace(study, study + QStringLiteral(",1.2.3")));
    EXPECT_TRUE(window_->openImageLink(twoStudies));
    EXPECT_EQ(view->sliceIndex(), 5);
    EXPECT_TRUE(window_->openImageLink(
        QUrl(qd::app::webViewerUrl(qd::app::webViewerBase(), study, series, QStringLiteral("9.9.9")))));
    EXPECT_EQ(view->sliceIndex(), 5);
    EXPECT_TRUE(opened.isEmpty());

    // An exam not loaded goes to the browser, but only on the web viewer's address.
    const QUrl elsewhere(qd::app::webViewerUrl(qd::app::webViewerBase(), QStringLiteral("1.2.3.4"), {}, {}));
    EXPECT_TRUE(window_->openImageLink(elsewhere));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), elsewhere);
    for (const char* hostile :
         {"file:///etc/passwd", "https://evil.example.net/viewer?StudyInstanceUIDs=1.2.3.4",
          "smb://host/share", "javascript:alert(1)"})
        EXPECT_FALSE(window_->openImageLink(QUrl(QString::fromLatin1(hostile)))) << hostile;
    EXPECT_EQ(opened.size(), 1);
    qd::app::setExternalUrlOpener({});
}

TEST_F(KeyImagesDrawn, ASeriesInTwoPanesIsCapturedOnceFromItsAcquisitionPlane)
{
    qd::view::ViewerGrid* grid = window_->viewerGrid();
    grid->setGrid(1, 2);
    bool loaded = false;
    window_->loadSeries(
        0, [&loaded](bool ok) { loaded = ok; }, 1);
    ASSERT_TRUE(qd::test::waitFor([&] { return loaded && grid->pane(1)->hasVolume(); }));
    qd::view::SliceView* first = grid->pane(0);
    qd::view::SliceView* second = grid->pane(1);
    first->setSlice(4);
    KeyImageRoom::of(window_.get())->toggleKeyImage();
    const QString description = QString::fromStdString(window_->seriesList()[0].description).trimmed();

    QStringList keys;
    auto images = window_->captureKeyImages(nullptr, &keys);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].first, QStringLiteral("%1, imagem 5").arg(description));
    EXPECT_EQ(keys[0].toStdString(), first->volume().sliceUids[4]);

    // A reformatted first pane is passed over; the second pane gives the image.
    first->setOrientation(0);
    second->setSlice(20);
    images = window_->captureKeyImages();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].first, QStringLiteral("%1, imagem 5").arg(description));
    EXPECT_EQ(second->sliceIndex(), 20);
    EXPECT_EQ(first->axis(), 0);
}

TEST_F(KeyImagesDrawn, LinkToAnotherSeriesLoadsItIntoTheActivePane)
{
    const QString second = dir_.filePath(QStringLiteral("ct2"));
    qd::test::writePhantomCt(second, 2);
    qd::test::openInWindow(*window_, {dir_.filePath(QStringLiteral("ct")), second});
    ASSERT_EQ(window_->seriesList().size(), 2u);
    qd::view::SliceView* view = window_->activeView();
    const std::string shown = view->volume().seriesUid;
    const auto& other = window_->seriesList()[window_->seriesList()[0].seriesUid == shown ? 1 : 0];
    ASSERT_FALSE(other.images.empty());
    const std::string sop = other.images[3].sopInstanceUid;
    const QUrl link(qd::app::webViewerUrl(qd::app::webViewerBase(), QString::fromStdString(other.studyUid),
                                          QString::fromStdString(other.seriesUid),
                                          QString::fromStdString(sop)));
    EXPECT_TRUE(window_->openImageLink(link));
    ASSERT_TRUE(qd::test::waitFor([&] {
        qd::view::SliceView* v = window_->activeView();
        return v && v->hasVolume() && v->volume().seriesUid == other.seriesUid;
    }));
    qd::view::SliceView* now = window_->activeView();
    ASSERT_TRUE(qd::test::waitFor([&] {
        const auto& uids = now->volume().sliceUids;
        const int i = now->sliceIndex();
        return i >= 0 && static_cast<std::size_t>(i) < uids.size() && uids[std::size_t(i)] == sop;
    }));
}

} // namespace
