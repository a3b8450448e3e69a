// The main window drawn on a real display in the dark and in the light
// theme: its bars and panels take the colours of the theme in force.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/theme/palettes.h"
#include "app/theme/theme_mode.h"
#include "tests/app/startup_env.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QImage>
#include <QStatusBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

using qd::app::MainWindow;

struct Samples
{
    QColor panel, statusBar;
};

Samples drawAndSample()
{
    MainWindow window;
    window.resize(1024, 700);
    EXPECT_TRUE(qd::test::showAndWaitForFrames(&window));
    const QImage shot = window.grab().toImage();
    const QWidget* panel = window.databasePanel();
    const QPoint inPanel = panel->mapTo(&window, panel->rect().center());
    const QWidget* bar = window.statusBar();
    const QPoint inBar = bar->mapTo(&window, QPoint(bar->width() / 2, bar->height() / 2));
    return {shot.pixelColor(inPanel), shot.pixelColor(inBar)};
}

// True when c is one of the palette's surface colours (within rounding).
bool isSurfaceOf(const QColor& c, const QPalette& p)
{
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
        const QColor r = p.color(QPalette::Active, role);
        if (std::abs(r.red() - c.red()) <= 6 && std::abs(r.green() - c.green()) <= 6 &&
            std::abs(r.blue() - c.blue()) <= 6)
            return true;
    }
    return false;
}

TEST(MainWindowTheme, DarkAndLightSurfacesFollowThePalettes)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(qd::app::darkPalette());
    qApp->setStyleSheet(qd::app::applicationStyleSheet());
    auto* theme = qd::app::ThemeMode::instance();

    theme->applyGlobalStyle(0, false);
    const Samples dark = drawAndSample();
    EXPECT_TRUE(isSurfaceOf(dark.panel, qd::app::darkPalette())) << dark.panel.name().toStdString();
    EXPECT_TRUE(isSurfaceOf(dark.statusBar, qd::app::darkPalette())) << dark.statusBar.name().toStdString();
    EXPECT_LT(dark.panel.lightness(), 80);

    theme->applyGlobalStyle(1, false);
    const Samples light = drawAndSample();
    EXPECT_TRUE(isSurfaceOf(light.panel, qd::app::lightPalette())) << light.panel.name().toStdString();
    EXPECT_TRUE(isSurfaceOf(light.statusBar, qd::app::lightPalette()))
        << light.statusBar.name().toStdString();
    EXPECT_GT(light.panel.lightness(), 170);

    theme->applyGlobalStyle(0, false);
}

} // namespace
