// Screen protocols: the stored row table with its factory rows, the station
// series choice, and a real window opening a generated study through a
// layout row, a station offer and a station that opens at once.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"
#include "app/screen/screen_protocols.h"
#include "dicom/protocols/protocol_choice.h"
#include "dicom/scan/file_scan.h"
#include "tests/support/app_fixture.h"
#include "tools/samplegen/sample_generator.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::test::waitFor;

using qd::app::MainWindow;
using qd::dicom::HangingProtocol;
namespace sg = qd::tools::samplegen;

HangingProtocol row(const char* name, const char* modality, const char* words, int rows, int cols,
                    const char* target = "", bool enabled = true, bool compute = false)
{
    HangingProtocol p;
    p.name = name;
    p.modality = modality;
    p.studyWords = words;
    p.rows = rows;
    p.cols = cols;
    p.frameTerms = std::vector<std::string>(std::size_t(rows * cols), std::string());
    p.opensIn = target;
    p.enabled = enabled;
    p.computeOnOpen = compute;
    return p;
}

class ScreenRows : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().remove(QLatin1String(qd::dicom::kScreenProtocolsKey)); }
    void TearDown() override { QSettings().remove(QLatin1String(qd::dicom::kScreenProtocolsKey)); }
};

TEST_F(ScreenRows, FactoryRowsFollowTheStoredOnesAndAnUnreadLineSurvivesASave)
{
    // Nothing stored: the five factory rows, all off, in catalogue order.
    auto rows = qd::app::loadScreenProtocols();
    ASSERT_EQ(rows.size(), 5u);
    const char* ids[] = {"vascular", "coronarias", "pirads", "colonografia", "pulmao"};
    const char* exams[] = {"Angio-TC de aorta", "Angio-TC de coronárias", "RM de próstata",
                           "Colonografia por TC", "TC de tórax"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].opensIn, ids[i]);
        EXPECT_EQ(rows[i].name, exams[i]);
        EXPECT_FALSE(rows[i].enabled);
        EXPECT_FALSE(rows[i].computeOnOpen);
        EXPECT_EQ(rows[i].rows * rows[i].cols, 1);
        EXPECT_EQ(rows[i].frameTerms, std::vector<std::string>{std::string()});
    }
    EXPECT_EQ(rows[4].studyWords, "TORAX|THORAX|CHEST|PULM");
    EXPECT_FALSE(qd::app::anyProtocolEnabled(rows));

    // A stored row for "pulmao" (and one with an empty name) round-trips and
    // keeps only the other four factory rows after it.
    std::vector<HangingProtocol> stored = {row("Tórax baixa dose", "CT", "TORAX", 1, 1, "pulmao", true, true),
                                           row("", "MR", "", 2, 2)};
    qd::app::saveScreenProtocols(stored);
    const QByteArray text = QSettings().value(QLatin1String(qd::dicom::kScreenProtocolsKey)).toByteArray();
    EXPECT_TRUE(text.contains("#tela=pulmao")) << text.toStdString();
    EXPECT_TRUE(text.contains("#calcular=1"));
    rows = qd::app::loadScreenProtocols();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], stored[0]);
    EXPECT_EQ(rows[1].name, "Tipo de exame");
    EXPECT_EQ(rows[1].rows, 2);
    for (std::size_t i = 2; i < 6; ++i)
        EXPECT_NE(rows[i].opensIn, "pulmao");
    EXPECT_EQ(rows[5].opensIn, "colonografia");

    // A line this version cannot read stays stored through the next save.
    QSettings().setValue(QLatin1String(qd::dicom::kScreenProtocolsKey),
                         text + QByteArray("linha\tquebrada\n"));
    qd::app::saveScreenProtocols({stored[0]});
    const QByteArray after = QSettings().value(QLatin1String(qd::dicom::kScreenProtocolsKey)).toByteArray();
    EXPECT_TRUE(after.contains("linha\tquebrada")) << after.toStdString();
    EXPECT_EQ(qd::app::loadScreenProtocols().size(), 5u);
}

TEST_F(ScreenRows, MatchChoiceAndStationSeries)
{
    qd::dicom::SeriesInfo ct;
    ct.studyUid = "1.2";
    ct.modality = "CT";
    ct.studyDescription = "ANGIOTOMOGRAFIA DE AORTA";
    ct.images.resize(3);
    std::vector<qd::dicom::SeriesInfo> series = {ct, ct, ct, ct};
    series[0].description = "Topograma";
    series[0].imageType = "ORIGINAL\\PRIMARY\\LOCALIZER";
    series[0].images.resize(1);
    series[1].description = "AORTA ARTERIAL 1mm";
    series[2].description = "Arterial 3mm";
    series[2].images.resize(2);
    series[3].description = "ANGIO AORTA fino";
    series[3].images.resize(8);

    // Keywords only (upper) lose to modality and keywords (lower); a row
    // without modality or keywords matches any exam but ranks last.
    std::vector<HangingProtocol> rows = {row("Qualquer", "", "", 1, 1), row("Só palavra", "", "AORT", 1, 1),
                                         row("Completa", "CT", "AORT", 1, 1),
                                         row("Igual", "CT", "AORT", 1, 1),
                                         row("Desligada", "CT", "AORTA", 1, 1, "", false)};
    EXPECT_EQ(qd::dicom::pickHangingProtocol(rows, series, " ABDOMEN", {}), 2);
    rows.erase(rows.begin() + 1, rows.begin() + 4);
    EXPECT_EQ(qd::dicom::pickHangingProtocol(rows, series, {}, {}), 0);
    rows = {row("MR", "MR", "", 1, 1)};
    EXPECT_EQ(qd::dicom::pickHangingProtocol(rows, series, {}, {}), -1);
    // Accented header text matches after folding.
    rows = {row("Tórax", "CT", "TORAX", 1, 1)};
    EXPECT_EQ(qd::dicom::pickHangingProtocol(rows, series, " T\xC3\x93RAX", {}), 0);

    // The station's series: most images among the fitting non-localizers.
    EXPECT_EQ(qd::app::pickStationSeries("@arterial|ANGIO|AORT", series), 3);
    EXPECT_EQ(qd::app::pickStationSeries("", series), -1);
    EXPECT_EQ(qd::app::pickStationSeries("TOPO", series), -1);
    EXPECT_EQ(qd::app::findScreenStation(QStringLiteral("Pulmao")), nullptr);
    ASSERT_NE(qd::app::findScreenStation(QStringLiteral("pulmao")), nullptr);
    EXPECT_EQ(qd::app::screenProtocolLink(),
              QStringLiteral("<a href=\"protocolo-tela\">Preferências › Protocolos</a>"));
}

class ScreenWindow : public ScreenRows
{
protected:
    void SetUp() override
    {
        ScreenRows::SetUp();
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.filePath(QStringLiteral("qd")).toUtf8());
        for (int n = 1; n <= 2; ++n) {
            sg::CtOptions o;
            o.columns = 64;
            o.rows = 64;
            o.slices = 12;
            o.seriesNumber = n;
            o.seriesDescription = n == 1 ? "ARTERIAL" : "SEM CONTRASTE";
            const auto r =
                sg::writeCt(o, std::filesystem::u8path(dir_.filePath(QString::number(n)).toStdString()));
            ASSERT_TRUE(r.error.empty()) << r.error;
        }
        series_ = qd::dicom::scanFolder(std::filesystem::u8path(dir_.path().toStdString()), {}, 0);
        ASSERT_EQ(series_.size(), 2u);
    }
    void TearDown() override
    {
        qunsetenv("QD_DATA_DIR");
        ScreenRows::TearDown();
    }
    QTemporaryDir dir_;
    std::vector<qd::dicom::SeriesInfo> series_;
};

TEST_F(ScreenWindow, LayoutRowOpensItsGridWithEverySeries)
{
    qd::app::saveScreenProtocols({row("Duas", "CT", "", 1, 2)});
    MainWindow window;
    int calls = 0;
    bool outcome = false;
    window.openSeriesList(series_, [&](bool ok) { ++calls, outcome = ok; });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
    EXPECT_EQ(window.viewerGrid()->rows(), 1);
    EXPECT_EQ(window.viewerGrid()->columns(), 2);
    ASSERT_TRUE(waitFor([&] { return window.viewerGrid()->pane(1)->hasVolume(); }));
    EXPECT_NE(window.paneSeries()[0], window.paneSeries()[1]);
    waitFor([&] { return window.statusLabel()->text().contains(QStringLiteral("Abrindo no layout 1×2")); },
            2000);
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("Abrindo no layout 1×2")))
        << window.statusLabel()->text().toStdString();
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenWindow, StationRowsOfferOrOpenOnceTheSeriesIsShown)
{
    // "vascular" without computing on opening: an offer with its link; the
    // link runs the station once.
    qd::app::saveScreenProtocols({row("Angio", "CT", "", 1, 1, "vascular")});
    MainWindow window;
    bool loaded = false;
    window.openSeriesList(series_, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(
        waitFor([&] { return window.statusLabel()->text().contains(QStringLiteral("estacao-pronta")); }));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(window.statusLabel()->text().startsWith(QStringLiteral("Angio: ")));
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("abrir na estação Análise vascular")));
    // The arterial series is the station's choice.
    EXPECT_EQ(window.seriesList()[std::size_t(window.paneSeries()[0])].description, "ARTERIAL");
    ASSERT_TRUE(window.stationOffered());
    window.handleStatusLink(QStringLiteral("estacao-pronta"));
    EXPECT_FALSE(window.stationOffered());
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("ainda não está disponível")));

    // "pulmao" opens at once and says so. (Emptied panes leave no saved
    // workspace of the study, which would come before the screen protocols.)
    qd::app::saveScreenProtocols({row("Tórax", "CT", "", 1, 1, "pulmao")});
    window.clearPanes();
    window.openSeriesList(series_, {});
    ASSERT_TRUE(
        waitFor([&] { return window.statusLabel()->text().contains(QStringLiteral("Abrindo na estação")); }));
    EXPECT_TRUE(window.statusLabel()->text().contains(QStringLiteral("LungZ")));

    // A "nada" row lets the normal opening run.
    qd::app::saveScreenProtocols({row("Nada", "CT", "", 1, 1, "nada")});
    window.statusLabel()->showText(QString());
    window.clearPanes();
    bool plain = false;
    window.openSeriesList(series_, [&](bool ok) { plain = ok; });
    ASSERT_TRUE(waitFor([&] { return plain; }));
    EXPECT_FALSE(window.statusLabel()->text().contains(QStringLiteral("Abrindo")));
    EXPECT_FALSE(window.stationOffered());
}

TEST_F(ScreenWindow, TimedStatusClearsOnlyItsOwnText)
{
    MainWindow window;
    window.showTimedStatus(QStringLiteral("primeiro"), 50);
    waitFor([] { return false; }, 150);
    EXPECT_TRUE(window.statusLabel()->text().isEmpty());
    window.showTimedStatus(QStringLiteral("segundo"), 50);
    window.statusLabel()->showText(QStringLiteral("outro"));
    waitFor([] { return false; }, 150);
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("outro"));
}

} // namespace
