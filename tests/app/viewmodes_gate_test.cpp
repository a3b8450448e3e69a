// The load gate of the mode actions on a real window (offscreen): a load
// cover on the active pane disables MPR and 3D with the loading text, another
// pane or the cover's end gives them back with their own tips, in every
// registered window; and the image disk cache installed once.
#include "app/mainwindow/main_window.h"
#include "app/opening/pane_load_cover.h"
#include "dicom/cache/volume_disk_cache.h"
#include "tests/app/window_fixture.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;
using qd::test::waitFor;

const char* const kModes[] = {"modoMpr", "modoMpr3d", "modoVolume3d", "modoCinematico3d"};

TEST(LoadGate, ACoverOnTheActivePaneHoldsTheModeActionsUntilItGoes)
{
    QTemporaryDir dir;
    qputenv("QD_DATA_DIR", dir.filePath(QStringLiteral("qd")).toUtf8());
    MainWindow window;
    MainWindow other;
    // One cache for the process, however many windows.
    const auto cache = qd::dicom::currentDiskCache();
    ASSERT_NE(cache, nullptr);
    MainWindow third;
    EXPECT_EQ(qd::dicom::currentDiskCache(), cache);

    window.chooseGridLayout(1, 2);
    QAction* mpr = window.findChild<QAction*>(QStringLiteral("modoMpr"));
    QAction* otherMpr = other.findChild<QAction*>(QStringLiteral("modoMpr"));
    mpr->setToolTip(QStringLiteral("dica antes"));
    const auto feedback = qd::app::PaneLoadFeedback::create(window.viewerGrid()->pane(0), true, nullptr);
    ASSERT_TRUE(feedback && feedback->cover);
    ASSERT_TRUE(waitFor([&] { return !mpr->isEnabled(); }));
    for (const char* name : kModes) {
        QAction* a = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_FALSE(a->isEnabled()) << name;
        EXPECT_TRUE(a->toolTip().startsWith(QStringLiteral("Carregando a série…"))) << name;
    }
    EXPECT_TRUE(otherMpr->isEnabled()); // its own active pane is not loading

    // Gated again (a second cover event) keeps the tip from before the first.
    window.applyLoadGate();
    window.viewerGrid()->setActivePane(1);
    EXPECT_TRUE(mpr->isEnabled());
    EXPECT_EQ(mpr->toolTip(), QStringLiteral("dica antes"));
    EXPECT_FALSE(mpr->property("qdDicaAntesDeCarregar").isValid());

    window.viewerGrid()->setActivePane(0);
    EXPECT_FALSE(mpr->isEnabled());
    delete feedback->cover.data();
    ASSERT_TRUE(waitFor([&] { return mpr->isEnabled(); }));
    EXPECT_EQ(mpr->toolTip(), QStringLiteral("dica antes"));
    qunsetenv("QD_DATA_DIR");
}

} // namespace
