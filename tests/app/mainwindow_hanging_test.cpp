// A study opened from a folder hangs by the first stored hanging protocol
// that fits it; without stored protocols the modality layout stays in charge.
#include "app/mainwindow/main_window.h"
#include "dicom/protocols/hanging_protocol.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
namespace sg = qd::tools::samplegen;

class Hanging : public qd::test::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        sg::MrOptions mr;
        mr.columns = 64;
        mr.rows = 64;
        mr.slices = 6;
        mr_ = dir_.filePath(QStringLiteral("mr"));
        const auto written = sg::writeMr(mr, std::filesystem::u8path(mr_.toStdString()));
        ASSERT_TRUE(written.error.empty()) << written.error;
    }
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("hanging/protocols"));
        AppFixture::TearDown();
    }

    std::string paneDescription(MainWindow& window, int pane)
    {
        const int index = window.paneSeries()[pane];
        if (index < 0 || index >= static_cast<int>(window.seriesList().size()))
            return {};
        return window.seriesList()[static_cast<std::size_t>(index)].description;
    }

    QString mr_;
};

TEST_F(Hanging, StoredProtocolPlacesTheSeriesByRole)
{
    qd::dicom::HangingProtocol p;
    p.name = "RM T2 e T1";
    p.modality = "MR";
    p.rows = 1;
    p.cols = 2;
    p.frameTerms = {"T2", "T1"};
    QSettings().setValue(QStringLiteral("hanging/protocols"),
                         QByteArray::fromStdString(qd::dicom::writeHangingProtocols({p})));

    MainWindow window;
    int calls = 0;
    bool opened = false;
    window.openPaths(
        {mr_},
        [&](bool ok) {
            ++calls;
            opened = ok;
        },
        false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(window.viewerGrid()->rows(), 1);
    EXPECT_EQ(window.viewerGrid()->columns(), 2);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(1)->hasVolume(); }));
    EXPECT_NE(paneDescription(window, 0).find("T2"), std::string::npos) << paneDescription(window, 0);
    EXPECT_NE(paneDescription(window, 1).find("T1"), std::string::npos) << paneDescription(window, 1);
    // The protocol's name joins the window title.
    EXPECT_EQ(window.windowTitle(), qd::app::windowTitleText() + QStringLiteral(" — RM T2 e T1"));

    // With automatic hanging switched off the same study opens in one frame.
    QSettings().setValue(QStringLiteral("hanging/auto"), false);
    MainWindow plain;
    int plainCalls = 0;
    plain.openPaths(
        {mr_}, [&](bool) { ++plainCalls; }, false);
    ASSERT_TRUE(waitFor([&] { return plainCalls > 0; }));
    EXPECT_EQ(plain.viewerGrid()->rows() * plain.viewerGrid()->columns(), 1);
    QSettings().remove(QStringLiteral("hanging/auto"));
}

TEST_F(Hanging, ProtocolOfAnotherModalityLeavesTheDefaultOpening)
{
    qd::dicom::HangingProtocol p;
    p.name = "TC";
    p.modality = "CT";
    p.rows = 2;
    p.cols = 2;
    QSettings().setValue(QStringLiteral("hanging/protocols"),
                         QByteArray::fromStdString(qd::dicom::writeHangingProtocols({p})));

    MainWindow window;
    int calls = 0;
    window.openPaths(
        {mr_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(window.viewerGrid()->rows() * window.viewerGrid()->columns(), 1);
}

// A frame that no series fits is filled with a series not shown yet, unless
// the protocol places its series by region rules: then it stays empty, even
// when the previous layout showed a series there.
TEST_F(Hanging, FrameWithoutSeriesIsFilledUnlessRegionRulesPlaceTheSeries)
{
    const auto store = [](const std::string& name, const std::string& secondTerm) {
        qd::dicom::HangingProtocol p;
        p.name = name;
        p.modality = "MR";
        p.rows = 1;
        p.cols = 3;
        p.frameTerms = {"T2", "T1", secondTerm};
        QSettings().setValue(QStringLiteral("hanging/protocols"),
                             QByteArray::fromStdString(qd::dicom::writeHangingProtocols({p})));
    };
    store("RM livre", "NENHUMA SERIE ASSIM");

    MainWindow window;
    int calls = 0;
    window.openPaths(
        {mr_}, [&](bool) { ++calls; }, false);
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_EQ(window.viewerGrid()->columns(), 3);
    EXPECT_NE(paneDescription(window, 0).find("T2"), std::string::npos) << paneDescription(window, 0);
    EXPECT_NE(paneDescription(window, 1).find("T1"), std::string::npos) << paneDescription(window, 1);
    // The third frame gets a series that no other pane shows.
    const int filled = window.paneSeries()[2];
    EXPECT_GE(filled, 0);
    EXPECT_NE(filled, window.paneSeries()[0]);
    EXPECT_NE(filled, window.paneSeries()[1]);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(2)->hasVolume(); }));

    store("RM por regiao", "@rm:nenhuma regiao");
    int done = 0;
    ASSERT_TRUE(window.applyHangingProtocol([&](bool) { ++done; }, true));
    ASSERT_TRUE(waitFor([&] { return done > 0; }));
    EXPECT_NE(paneDescription(window, 0).find("T2"), std::string::npos) << paneDescription(window, 0);
    EXPECT_NE(paneDescription(window, 1).find("T1"), std::string::npos) << paneDescription(window, 1);
    EXPECT_EQ(window.paneSeries()[2], -1);
    EXPECT_FALSE(window.viewerGrid()->pane(2)->hasVolume());
    EXPECT_EQ(window.windowTitle(), qd::app::windowTitleText() + QStringLiteral(" — RM por regiao"));

    // An automatic call with automatic hanging off changes nothing and never
    // calls done.
    QSettings().setValue(QStringLiteral("hanging/auto"), false);
    bool called = false;
    EXPECT_FALSE(window.applyHangingProtocol([&](bool) { called = true; }, false));
    EXPECT_FALSE(called);
    QSettings().remove(QStringLiteral("hanging/auto"));
}

} // namespace
