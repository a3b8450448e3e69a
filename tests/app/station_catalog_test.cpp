// The station catalogue: the built-in stations, a registration replacing one
// of the same key, and a new station reaching the Tools menu and the screen
// protocols through its one registration, opened with the window as host.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/screen/screen_protocols.h"
#include "app/stations/built_in_stations.h"
#include "measure/engine/station_catalog.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::measure::Station;

Station testStation(const char* key, const char* group,
                    std::function<void(qd::measure::StationHost&, bool)> open)
{
    Station s;
    s.key = QString::fromLatin1(key);
    s.title = QStringLiteral("Estação %1").arg(s.key);
    s.region = QStringLiteral("geral");
    s.menuGroup = group;
    s.menuText = key;
    s.objectName = QStringLiteral("estacao-") + s.key;
    s.searchPhrases = QStringList{QStringLiteral("teste")};
    s.open = std::move(open);
    return s;
}

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override { qd::app::useBuiltInStations(); }
    void TearDown() override { qd::measure::resetStationsForTest(); }
};

TEST_F(Catalogue, BuiltInStationsInOrderAndARegistrationReplacesByKey)
{
    QStringList keys;
    for (const Station& s : qd::measure::stations()) {
        keys << s.key;
        EXPECT_FALSE(s.available) << s.key.toStdString(); // none is in this build yet
        EXPECT_TRUE(s.open) << s.key.toStdString();
        EXPECT_FALSE(s.region.isEmpty()) << s.key.toStdString();
    }
    EXPECT_EQ(keys, (QStringList{"vascular", "coronarias", "pirads", "colonografia", "pulmao"}));
    EXPECT_EQ(qd::measure::findStation(QStringLiteral("pirads"))->region, QStringLiteral("pelve"));
    EXPECT_EQ(qd::measure::findStation(QStringLiteral("PIRADS")), nullptr);

    const auto generation = qd::measure::stationsGeneration();
    Station again = *qd::measure::findStation(QStringLiteral("coronarias"));
    again.title = QStringLiteral("Outra");
    qd::measure::registerStation(again);
    EXPECT_GT(qd::measure::stationsGeneration(), generation);
    ASSERT_EQ(qd::measure::stations().size(), 5u);
    EXPECT_EQ(qd::measure::stations()[1].title, QStringLiteral("Outra")); // in its place
    // The screen protocols follow the catalogue.
    EXPECT_EQ(qd::app::findScreenStation(QStringLiteral("coronarias"))->displayName, QStringLiteral("Outra"));
}

TEST_F(Catalogue, ANewStationReachesTheMenuAndTheScreenProtocolsByItsRegistration)
{
    QTemporaryDir data;
    qputenv("QD_DATA_DIR", data.path().toUtf8());
    int opened = 0;
    Station known =
        testStation("conhecida", "Imagem e reconstrução", [&](qd::measure::StationHost& host, bool compute) {
            ++opened;
            EXPECT_FALSE(compute);
            host.sayNotAvailable(); // the host is the window: its status line says it
        });
    known.screenExam = "Exame teste";
    known.screenModality = "CT";
    qd::measure::registerStation(known);
    qd::measure::registerStation(testStation("nova", "Grupo novo", {}));

    qd::app::MainWindow window;
    auto* entry = window.findChild<QAction*>(QStringLiteral("estacao-conhecida"));
    ASSERT_NE(entry, nullptr);
    auto* group = qobject_cast<QMenu*>(entry->parent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Imagem e reconstrução"));
    EXPECT_TRUE(group->property("qdGrupoFerramentas").toBool());
    EXPECT_FALSE(entry->property("qdIndisponivel").toBool());
    EXPECT_EQ(entry->property("qdBuscaPrincipal").toStringList(), QStringList{QStringLiteral("teste")});
    // The group holds a station now: no "not yet" entry beside it.
    for (QAction* a : group->actions())
        EXPECT_NE(a->text(), QStringLiteral("Estações desta área"));
    entry->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window.statusLabel()->text(),
              QStringLiteral("Esta função ainda não está disponível nesta versão do Orvane Pro."));

    // A group no one lists follows the others, last in the tools' groups.
    auto* fresh = window.findChild<QAction*>(QStringLiteral("estacao-nova"));
    ASSERT_NE(fresh, nullptr);
    QStringList groups;
    for (QAction* a : window.toolsMenu()->actions())
        if (a->menu() && a->menu()->property("qdGrupoFerramentas").toBool())
            groups << a->menu()->title();
    EXPECT_EQ(groups.last(), QStringLiteral("Grupo novo"));
    EXPECT_EQ(groups.mid(0, 2), (QStringList{"RADS", "Coração e vasos"}));

    // The screen protocols offer its factory row.
    const auto rows = qd::app::loadScreenProtocols();
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.opensIn == "conhecida"; }));
    EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.opensIn == "nova"; }));
    qunsetenv("QD_DATA_DIR");
}

} // namespace
