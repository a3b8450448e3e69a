// Key images rendered for the report on a real window: the marked images
// inside the limit, drawn from the pane at their slice, captioned and tagged;
// one image fetched by its key; the pane left at the slice it showed.
#include "app/keyimages/key_image_room.h"
#include "app/mainwindow/main_window.h"
#include "tests/app/window_fixture.h"

#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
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

} // namespace
