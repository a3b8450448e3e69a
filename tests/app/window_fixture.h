// Shared pieces of the tests that open a generated study in a real main
// window: waiting on a condition, writing a CT phantom, opening paths.
#pragma once

#include "app/mainwindow/main_window.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>

namespace qd::test {

inline bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A small CT of the phantom in `folder` (numbers written in the C locale).
inline void writePhantomCt(const QString& folder, int seriesNumber = 1, const std::string& seed = "orvane-ct")
{
    qd::tools::samplegen::CtOptions o;
    o.columns = 80;
    o.rows = 80;
    o.slices = 34;
    o.sliceSpacing = 3.0;
    o.fieldOfView = 300;
    o.centre = {0, 0, 30};
    o.seriesNumber = seriesNumber;
    o.seed = seed;
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto r = qd::tools::samplegen::writeCt(o, std::filesystem::u8path(folder.toStdString()));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(r.error.empty()) << r.error;
}

inline void openInWindow(qd::app::MainWindow& window, const QStringList& paths)
{
    int calls = 0;
    window.openPaths(
        paths, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(0)->hasVolume(); }));
}

} // namespace qd::test
