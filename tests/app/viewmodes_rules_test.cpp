// The view modes' rules without a window: cine wrap and rate, the placing of
// the cine bar, the slab slider's scale, the workspace snapshot's strict
// reading and key, the image disk cache's switches, sizes, owner-only folder
// and per-study removal, and the patient line.
#include "app/imagecache/image_cache.h"
#include "app/series/patient_line.h"
#include "app/viewmodes/view_modes.h"
#include "app/workspace/workspace_store.h"
#include "dicom/cache/volume_disk_cache.h"
#include "tests/app/startup_env.h"

#include <QJsonDocument>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace qd::app;
namespace fs = std::filesystem;

TEST(ViewModeRules, CineWrapsAtBothEndsAndReadsItsRateFromFrameTime)
{
    EXPECT_EQ(wrappedSlice(39, 1, 40), 0);
    EXPECT_EQ(wrappedSlice(0, -1, 40), 39);
    EXPECT_EQ(wrappedSlice(5, 0, 40), 5);
    const struct
    {
        const char* text;
        int fps;
    } rates[] = {{"40", 25},     {"5", 90},    {"800", 1}, {"", 15},    {"0", 15},  {"abc", 15},
                 {"40\\80", 25}, {"1e-9", 90}, {"-3", 15}, {"nan", 15}, {"inf", 15}};
    for (const auto& r : rates)
        EXPECT_EQ(cineRateFromFrameTime(QString::fromLatin1(r.text), 15), r.fps) << r.text;
}

TEST(ViewModeRules, CineBarGoesBelowTheCornerTextsOnANarrowPane)
{
    EXPECT_EQ(cineBarPosition(QRect(10, 20, 700, 600), QSize(500, 30)), QPoint(10 + 100, 20 + 104));
    EXPECT_EQ(cineBarPosition(QRect(0, 0, 800, 600), QSize(500, 30)), QPoint(150, 36));
    // The slab panel stays 4 px inside the grid however small the pane.
    EXPECT_EQ(slabDockPosition(QRect(0, 0, 100, 60), QSize(300, 30), QSize(1000, 800)), QPoint(4, 4));
    EXPECT_EQ(slabDockPosition(QRect(400, 300, 400, 300), QSize(200, 30), QSize(800, 600)), QPoint(500, 535));
}

TEST(ViewModeRules, ExitButtonMovesOffTextsAndTheThreeDPane)
{
    const QSize grid(1000, 700), button(120, 26);
    const std::vector<QRect> panes = {{0, 0, 500, 350}, {500, 0, 500, 350}, {0, 350, 500, 350}};
    const QRect threeD(500, 350, 500, 350);
    const QRect cornerText(400, 640, 95, 40); // bottom right of the lower-left pane
    // Nothing under the centre: centred, its bottom 28 px above the grid's.
    EXPECT_EQ(exitButtonPosition(grid, button, panes, {}), QPoint(440, 646));
    // Over the 3D pane and a corner text: the lowest slice pane's bottom centre.
    EXPECT_EQ(exitButtonPosition(grid, button, panes, {threeD, cornerText}), QPoint(189, 646));
    // That spot taken too (the bottom-left block there): lower in the same pane.
    EXPECT_EQ(exitButtonPosition(grid, button, panes, {threeD, cornerText, QRect(150, 640, 100, 20)}),
              QPoint(189, 668));
    // No free spot anywhere: the centre.
    EXPECT_EQ(exitButtonPosition(grid, button, panes, {QRect(0, 0, 1000, 700)}), QPoint(440, 646));
}

TEST(ViewModeRules, SlabSliderIsFineNearOneMillimetreAndCoarseNearTwoHundred)
{
    const struct
    {
        int value;
        double mm;
    } forward[] = {{0, 1}, {-5, 1}, {50, 51}, {100, 200}, {150, 200}};
    for (const auto& f : forward)
        EXPECT_EQ(slabSliderThickness(f.value), f.mm) << f.value;
    EXPECT_EQ(slabSliderValue(5), 14);
    EXPECT_EQ(slabSliderValue(10), 21);
    EXPECT_EQ(slabSliderValue(0), 0);
    EXPECT_EQ(slabSliderValue(500), 100);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(thicknessEntryText(10), QStringLiteral("Espessura 10 mm"));
    EXPECT_EQ(thicknessEntryText(7.5), QStringLiteral("Espessura 7,5 mm"));
    QLocale::setDefault(QLocale::c());
}

class WorkspaceStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        QSettings().clear();
    }
    QTemporaryDir dir_;
};

TEST_F(WorkspaceStore, SnapshotRoundTripsAndABrokenOneIsIgnoredWhole)
{
    session::Layout layout;
    layout.rows = 2;
    layout.columns = 3;
    layout.active = 4;
    layout.study = QStringLiteral("1.2.3");
    session::Frame zoomed{QStringLiteral("1.2.3.4"), 17, 400, 40, 2.5, std::array<double, 3>{1, 2, 3}};
    session::Frame plain{QStringLiteral("1.2.3.5"), 3, 0, 0, std::nullopt, std::nullopt};
    layout.frames = {zoomed, plain};
    session::saveStudyWorkspace(QStringLiteral("1.2.3"), layout);
    const auto back = session::loadStudyWorkspace(QStringLiteral("1.2.3"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, 2);
    EXPECT_EQ(back->columns, 3);
    EXPECT_EQ(back->active, 4);
    EXPECT_EQ(back->study, QStringLiteral("1.2.3"));
    ASSERT_EQ(back->frames.size(), 2u);
    EXPECT_EQ(back->frames[0].slice, 17);
    ASSERT_TRUE(back->frames[0].zoom && back->frames[0].centre);
    EXPECT_DOUBLE_EQ(*back->frames[0].zoom, 2.5);
    EXPECT_EQ((*back->frames[0].centre)[2], 3);
    EXPECT_FALSE(back->frames[1].zoom);
    EXPECT_FALSE(session::loadStudyWorkspace(QStringLiteral("9.9")));

    // Each text is a snapshot with one fault: none of it may be applied.
    const char* broken[] = {
        "{\"linhas\":2",
        "[]",
        "{\"linhas\":\"2\",\"colunas\":1,\"quadros\":[]}",
        "{\"linhas\":2,\"colunas\":1}",
        "{\"linhas\":2,\"colunas\":1,\"quadros\":[{\"serie\":\"1\",\"fatia\":\"x\"}]}",
        "{\"linhas\":2,\"colunas\":1,\"quadros\":[{\"serie\":\"1\",\"zoom\":2,\"centro\":[1,2]}]}",
        "{\"linhas\":2,\"colunas\":1,\"quadros\":[{\"serie\":\"1\"},3]}",
        "{\"linhas\":1.5,\"colunas\":1,\"quadros\":[]}",
    };
    for (const char* text : broken) {
        QSettings().setValue(QStringLiteral("workspace/estudos/x"), QString::fromLatin1(text));
        EXPECT_FALSE(session::loadStudyWorkspace(QStringLiteral("x"))) << text;
    }
}

TEST_F(WorkspaceStore, KeepsAtMostThreeHundredSnapshotsDroppingTheOldest)
{
    session::Layout layout;
    layout.frames.push_back({QStringLiteral("s"), 0, 0, 0, std::nullopt, std::nullopt});
    QSettings settings;
    for (int i = 0; i < session::kMaxStoredWorkspaces; ++i) {
        QJsonObject o = session::toJson(layout);
        o.insert(QStringLiteral("salvoEm"), 1000 + i);
        settings.setValue(QStringLiteral("workspace/estudos/old%1").arg(i),
                          QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    settings.sync();
    session::saveStudyWorkspace(QStringLiteral("new"), layout);
    QSettings after;
    after.beginGroup(QStringLiteral("workspace/estudos"));
    EXPECT_EQ(after.childKeys().size(), session::kMaxStoredWorkspaces);
    EXPECT_FALSE(after.contains(QStringLiteral("old0")));
    EXPECT_TRUE(after.contains(QStringLiteral("old1")));
    EXPECT_TRUE(after.contains(QStringLiteral("new")));
}

TEST(WorkspaceKey, MonitorWindowsAddTheirScreenWithOnlyLettersAndDigits)
{
    EXPECT_EQ(session::workspaceKey(QStringLiteral("1.2"), false, QStringLiteral("DP-1")),
              QStringLiteral("1.2"));
    EXPECT_EQ(session::workspaceKey(QStringLiteral("1.2"), true, QStringLiteral("Tela (Dell) 2º")),
              QStringLiteral("1.2#tela-Tela__Dell__2º"));
    EXPECT_EQ(session::workspaceKey(QStringLiteral("1.2"), true, QStringLiteral("Écran")),
              QStringLiteral("1.2#tela-Écran"));
    EXPECT_EQ(session::workspaceKey(QString(), true, QStringLiteral("x")), QString());
}

TEST(ImageCacheRules, SwitchesSizesAndLimits)
{
    const struct
    {
        const char* old;
        bool set;
        const char* value;
        bool off;
    } switches[] = {{"", true, "0", true},   {"", true, "00", false}, {"", true, "false", false},
                    {"", true, "", false},   {"1", false, "", true},  {"2", false, "", false},
                    {"", false, "0", false}, {" 1", true, "1", true}};
    for (const auto& s : switches)
        EXPECT_EQ(ImageCache::switchedOff(s.old, s.set, s.value), s.off) << s.old << "|" << s.value;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(ImageCache::formatSize(1500000000), QStringLiteral("1,5 GB"));
    EXPECT_EQ(ImageCache::formatSize(999999999), QStringLiteral("1.000 MB"));
    EXPECT_EQ(ImageCache::formatSize(0), QStringLiteral("0 MB"));
    QLocale::setDefault(QLocale::c());
}

TEST(ImageCacheRules, FolderIsOwnerOnlyAndAStudyLeavesWithItsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = fs::path(dir.path().toStdString()) / "imagens";
    qd::dicom::VolumeDiskCache cache(root, 1000, "k", 100);
    for (const fs::path& folder : {root, qd::dicom::VolumeDiskCache::volumesFolder(root)}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    const auto write = [&](const std::string& study, const std::string& key, std::size_t bytes) {
        const fs::path p = cache.filePath(study, key);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p;
    };
    const fs::path a = write("1.1", "a", 300);
    const fs::path b = write("1.2", "b", 300);
    EXPECT_EQ(cache.usedBytes(), 600u);
    cache.removeStudy("1.1");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    // A lower limit evicts the oldest files first.
    fs::last_write_time(b, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const fs::path c = write("1.3", "c", 300);
    cache.setLimit(400);
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
    cache.removeAll();
    EXPECT_EQ(cache.usedBytes(), 0u);
}

TEST(PatientLine, NameAndDayFirstDate)
{
    qd::dicom::SeriesInfo s;
    EXPECT_EQ(patientDisplayName(s), QStringLiteral("Paciente sem nome"));
    s.patientName = "SILVA^JOAO";
    s.studyDate = "20240131";
    EXPECT_EQ(patientDisplayName(s), QStringLiteral("SILVA JOAO · 31/01/2024"));
}

} // namespace
