// The PACS panel: its form and node selector, the result list, searches of
// one node and of all nodes against Orthanc, and the download queue.
#include "app/database/study_list_text.h"
#include "app/pacs/pacs_panel.h"
#include "app/pacs/pacs_query.h"
#include "tests/app/pacs_fixtures.h"
#include "tests/app/startup_env.h"
#include "tests/net/net_fixtures.h"
#include "tests/support/dicom_peers.h"
#include "view/overlay/presentation.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using qd::app::PacsConfig;
using qd::app::PacsPanel;

qd::net::RemoteStudy study(const std::string& uid, const std::string& date, const std::string& time,
                           int images, const std::string& name = "SILVA^ANA")
{
    qd::net::RemoteStudy s;
    s.studyInstanceUid = uid;
    s.patientName = name;
    s.patientId = "ID" + uid;
    s.studyDate = date;
    s.studyTime = time;
    s.imageCount = images;
    s.modalitiesInStudy = "CT\\SR";
    return s;
}

void configure(const std::vector<qd::net::Node>& nodes)
{
    PacsConfig config;
    config.listen = false;
    config.nodes = nodes;
    ASSERT_TRUE(qd::app::savePacsConfig(config));
}

class PacsPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().clear(); }
    QTemporaryDir data_;
    fs::path incoming() const { return fs::path(data_.path().toStdString()) / "Recebidos"; }
};

TEST(PacsForm, NamePatternsDateRangesAndDisplayTexts)
{
    const std::pair<const char*, const char*> names[] = {
        {"", ""}, {"  silva ", "silva*"}, {"SIL*VA", "SIL*VA"}, {"SIL?A", "SIL?A"}};
    for (const auto& [in, out] : names)
        EXPECT_EQ(qd::app::pacsNamePattern(QString::fromUtf8(in)), out) << in;

    const QDate today(2024, 3, 1);
    const struct
    {
        int choice;
        const char* first;
        const char* last;
    } ranges[] = {{0, "", ""},
                  {1, "20240301", "20240301"},
                  {2, "20240229", "20240229"},
                  {3, "20240228", "20240301"},
                  {4, "20240224", "20240301"},
                  {5, "20240201", "20240301"},
                  {6, "20230303", "20240301"},
                  {9, "", ""}};
    for (const auto& r : ranges) {
        const auto [first, last] = qd::app::searchDateRange(r.choice, today);
        EXPECT_EQ(first, QLatin1String(r.first)) << r.choice;
        EXPECT_EQ(last, QLatin1String(r.last)) << r.choice;
    }
    EXPECT_EQ(qd::app::searchDateRange(1, QDate()).first, QString());

    EXPECT_EQ(qd::app::dicomDisplayText("Jo\xE3o^Silva"), QString::fromUtf8("João Silva")) << "Latin-1";
    EXPECT_EQ(qd::app::dicomDisplayText("Jo\xC3\xA3o^Silva"), QString::fromUtf8("João Silva")) << "UTF-8";
    EXPECT_EQ(qd::app::dicomDisplayText("  SILVA^ANA^^ "), QStringLiteral("SILVA ANA"));
    EXPECT_EQ(qd::app::dicomDisplayText(""), QString());
}

TEST_F(PacsPanelTest, NodeSelectorFollowsTheConfiguration)
{
    configure({qd::net::test::nodeAt(QStringLiteral("A"), 104, "A"),
               qd::net::test::nodeAt(QStringLiteral("B"), 104, "B"),
               qd::net::test::nodeAt(QStringLiteral("C"), 104, "C")});
    QSettings().setValue(QStringLiteral("pacs/servidorEscolhido"), QStringLiteral("B"));
    {
        PacsPanel panel(incoming());
        QComboBox* selector = panel.nodeSelector();
        ASSERT_EQ(selector->count(), 4);
        EXPECT_EQ(selector->itemText(3), QStringLiteral("Todos os servidores"));
        EXPECT_EQ(selector->currentText(), QStringLiteral("B"));
        selector->setCurrentIndex(3);
        emit selector->activated(3);
        EXPECT_EQ(QSettings().value(QStringLiteral("pacs/servidorEscolhido")).toString(),
                  QStringLiteral("Todos os servidores"));
    }
    configure({qd::net::test::nodeAt(QStringLiteral("A"), 104, "A")});
    {
        PacsPanel panel(incoming());
        EXPECT_EQ(panel.nodeSelector()->count(), 1);
        EXPECT_EQ(panel.nodeSelector()->currentText(), QStringLiteral("A"));
    }
    configure({});
    PacsPanel panel(incoming());
    EXPECT_EQ(panel.nodeSelector()->currentText(), QStringLiteral("Nenhum servidor configurado"));
    EXPECT_FALSE(panel.nodeSelector()->isEnabled());
    EXPECT_FALSE(panel.searchButton()->isEnabled());
    emit panel.nodeSelector()->activated(0);
    EXPECT_EQ(QSettings().value(QStringLiteral("pacs/servidorEscolhido")).toString(),
              QStringLiteral("Todos os servidores"));
    // Enter in a field with no node opens the configuration instead.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = d->windowTitle() == QStringLiteral("Configurar rede DICOM");
            d->reject();
        }
    });
    emit panel.idField()->returnPressed();
    EXPECT_TRUE(opened);
}

TEST_F(PacsPanelTest, ResultListRowsSortingAndQueries)
{
    configure({qd::net::test::nodeAt(QStringLiteral("A"), 104, "Servidor A")});
    PacsPanel panel(incoming());
    panel.resize(900, 600);
    panel.show();
    QTreeWidget* tree = panel.resultsTree();
    panel.showStudies({{0, study("1.1", "20240105", "0900", 0, "Jo\xE3o^Silva")},
                       {0, study("1.2", "20240105", "", 12)},
                       {0, study("1.3", "2024-01-06", "", 3)},
                       {1, study("1.4", "20240105", "1000", 7)},
                       {0, study("1.4", "20231231", "", 8)}});
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    // Newest first by date and time; the dashed date sorts as written.
    const auto column = [tree](int c) {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(c);
        return out;
    };
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("05/01/2024"), QStringLiteral("05/01/2024"),
                                      QStringLiteral("05/01/2024"), QStringLiteral("2024-01-06"),
                                      QStringLiteral("31/12/2023")}));
    EXPECT_EQ(column(0).at(1), QString::fromUtf8("João Silva"));
    EXPECT_EQ(tree->topLevelItem(1)->text(5), QString()) << "no count shows nothing";
    EXPECT_EQ(tree->topLevelItem(2)->text(5), QStringLiteral("12"));
    EXPECT_EQ(tree->topLevelItem(0)->text(3), QStringLiteral("CT/SR"));
    EXPECT_EQ(tree->topLevelItem(0)->text(7), QString()) << "node index out of the list";
    EXPECT_EQ(tree->topLevelItem(1)->text(7), QStringLiteral("Servidor A"));
    // Duplicates: both rows, one map entry (the later one).
    EXPECT_EQ(panel.studiesByUid().size(), 4);
    EXPECT_EQ(panel.studiesByUid().value(QStringLiteral("1.4")).study.imageCount, 8);

    tree->sortByColumn(5, Qt::AscendingOrder);
    std::vector<int> images;
    for (const auto& found : panel.visibleStudies())
        images.push_back(found.study.imageCount);
    EXPECT_EQ(images, (std::vector<int>{0, 3, 8, 8, 12})) << "the order on screen, numbers as numbers";
    EXPECT_EQ(panel.currentStudyUid(), QString());
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(panel.currentStudyUid(), QStringLiteral("1.3"));

    // The context menu follows the selection a right click makes.
    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(3)->setSelected(true);
    tree->topLevelItem(4)->setSelected(false);
    const QPoint onFour = tree->visualItemRect(tree->topLevelItem(4)).center();
    std::unique_ptr<QMenu> menu(panel.resultsMenu(onFour));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Baixar"));
    EXPECT_EQ(tree->selectedItems().size(), 1);
    for (int i = 0; i < 3; ++i)
        tree->topLevelItem(i)->setSelected(true);
    menu.reset(panel.resultsMenu(tree->visualItemRect(tree->topLevelItem(0)).center()));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Baixar os 4 exames e abrir o primeiro"));
    tree->clearSelection();
    EXPECT_EQ(panel.resultsMenu(QPoint(-5, -5)), nullptr);

    // Presentation mode hides name and ID, not the row's data.
    qd::view::setPresentationMode(true);
    panel.showStudies({{0, study("1.9", "20240101", "", 1)}});
    qd::view::setPresentationMode(false);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("PACIENTE DEMO ")));
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QString());
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("1.9"));
    panel.showStudies({});
    EXPECT_TRUE(panel.visibleStudies().empty());
}

// Two Orthanc servers that share a study and a node that is down: one
// merged row per study, owned by the first node; the summary and the
// partial-failure sentence; a second search while one runs is refused.
TEST_F(PacsPanelTest, SearchAllNodesMergesAndSaysWhoFailed)
{
    qd::test::OrthancServer first, second;
    for (auto* o : {&first, &second}) {
        o->setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
        ASSERT_TRUE(o->start()) << o->errorText().toStdString();
    }
    QTemporaryDir shared, own;
    const auto sharedFiles =
        qd::net::test::writeSmallCt(fs::path(shared.path().toStdString()), 2, "compartilhado");
    qd::net::test::writeSmallCt(fs::path(own.path().toStdString()), 1, "so-do-segundo");
    qd::net::test::retag(sharedFiles, {{DCM_StudyDate, "20240110"}});
    ASSERT_TRUE(
        qd::net::test::storeInto(first.aet(), first.dicomPort(), fs::path(shared.path().toStdString())));
    ASSERT_TRUE(
        qd::net::test::storeInto(second.aet(), second.dicomPort(), fs::path(shared.path().toStdString())));
    ASSERT_TRUE(
        qd::net::test::storeInto(second.aet(), second.dicomPort(), fs::path(own.path().toStdString())));
    const quint16 closed = qd::test::freeTcpPort();
    configure({qd::net::test::nodeAt(first.aet(), first.dicomPort(), "Primeiro"),
               qd::net::test::nodeAt(second.aet(), second.dicomPort(), "Segundo"),
               qd::net::test::nodeAt(QStringLiteral("FORA"), closed, "Fora")});
    QSettings().setValue(QStringLiteral("pacs/timeout"), 5);
    PacsPanel panel(incoming());
    QSignalSpy finished(&panel, &PacsPanel::finished);
    QSignalSpy results(&panel, &PacsPanel::searchFinished);
    QSignalSpy answered(&panel, &PacsPanel::answered);

    panel.nodeSelector()->setCurrentIndex(3); // "Todos os servidores"
    panel.dateSelector()->setCurrentIndex(0);
    panel.search();
    panel.search(); // refused while the first runs
    ASSERT_TRUE(qd::test::waitFor([&] { return results.count() == 1; }));
    qd::test::waitMs(50);
    EXPECT_EQ(results.count(), 1);
    ASSERT_GE(finished.count(), 2);
    EXPECT_EQ(finished.at(0).at(0).toString(),
              QStringLiteral("Aguarde: há uma operação de rede em andamento."));
    EXPECT_EQ(finished.last().at(0).toString(),
              QStringLiteral(
                  "2 estudo(s) em 2 servidor(es). Algum PACS não respondeu; a lista pode estar incompleta."));
    const auto result = results.at(0).at(0).value<qd::net::Result>();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message.rfind("2 estudo(s) em 2 servidor(es) (falharam: Fora: ", 0), 0u)
        << result.message;
    EXPECT_EQ(answered.count(), 1);
    const std::string sharedUid = qd::net::test::studyOf(sharedFiles[0]).studyUid;
    ASSERT_EQ(panel.studiesByUid().size(), 2);
    EXPECT_EQ(panel.studiesByUid().value(QString::fromStdString(sharedUid)).nodeIndex, 0);

    // One node that is not in the list: searched, its rows name no server.
    qd::net::Node outside = qd::net::test::nodeAt(second.aet(), second.dicomPort(), "Avulso");
    panel.searchOn(outside, {});
    ASSERT_TRUE(qd::test::waitFor([&] { return results.count() == 2; }));
    EXPECT_EQ(panel.resultsTree()->topLevelItemCount(), 2);
    EXPECT_EQ(panel.resultsTree()->topLevelItem(0)->text(7), QString());
    EXPECT_EQ(panel.resultsTree()->topLevelItem(0)->data(7, Qt::UserRole).toInt(), 3);

    // Every node down: the friendly sentence, a failed result.
    panel.searchOn(qd::net::test::nodeAt(QStringLiteral("FORA"), closed, "Fora"), {});
    ASSERT_TRUE(qd::test::waitFor([&] { return results.count() == 3; }));
    EXPECT_EQ(finished.last().at(0).toString(),
              QStringLiteral("O PACS não respondeu. Confira a rede e tente de novo."));
    EXPECT_FALSE(answered.last().at(0).toBool());
}

// The queue: rows of two nodes make two entries, lower index first; a
// C-MOVE entry with the receiver off is refused and the next one starts.
TEST_F(PacsPanelTest, DownloadQueueSkipsWhatCannotRun)
{
    qd::test::OrthancServer orthanc;
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowFind"), true);
    orthanc.setOption(QStringLiteral("DicomAlwaysAllowGet"), true);
    ASSERT_TRUE(orthanc.start()) << orthanc.errorText().toStdString();
    QTemporaryDir source;
    const auto files = qd::net::test::writeSmallCt(fs::path(source.path().toStdString()), 3, "fila");
    ASSERT_TRUE(
        qd::net::test::storeInto(orthanc.aet(), orthanc.dicomPort(), fs::path(source.path().toStdString())));
    const std::string uid = qd::net::test::studyOf(files[0]).studyUid;

    qd::net::Node move = qd::net::test::nodeAt(orthanc.aet(), orthanc.dicomPort(), "Move");
    qd::net::Node get = move;
    get.name = "Get";
    get.useGet = true;
    configure({move, get});
    PacsPanel panel(incoming());
    QSignalSpy finished(&panel, &PacsPanel::finished);
    QSignalSpy opened(&panel, &PacsPanel::openRequested);
    QSignalSpy received(&panel, &PacsPanel::filesReceived);
    QSignalSpy retrieved(&panel, &PacsPanel::retrieveFinished);
    EXPECT_TRUE(panel.canRetrieve());

    qd::net::RemoteStudy s = study(uid, "20240101", "", 3);
    panel.showStudies({{1, s}, {0, s}});
    panel.resultsTree()->selectAll();
    panel.downloadSelected(true);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toStringList(),
              (QStringList{QString::fromStdString(uid), QString::fromStdString(uid)}));
    ASSERT_GE(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(),
              QStringLiteral(
                  "Para baixar por C-MOVE o receptor precisa estar ligado (Configurar...), ou use C-GET ou "
                  "WADO-RS."));
    EXPECT_EQ(panel.pendingStudyUids(), QStringList{QString::fromStdString(uid)});
    ASSERT_TRUE(qd::test::waitFor([&] { return retrieved.count() == 1; }));
    EXPECT_TRUE(retrieved.at(0).at(0).toBool());
    EXPECT_EQ(retrieved.at(0).at(1).toInt(), 3);
    EXPECT_FALSE(retrieved.at(0).at(2).toBool());
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(1).toString(), QStringLiteral("Importando 3 imagem(ns) baixada(s)..."));
    EXPECT_EQ(received.at(0).at(2).toString(), QStringLiteral("manual"));
    EXPECT_EQ(finished.last().at(0).toString(), QStringLiteral("3 imagem(ns) recebida(s)"));
    EXPECT_TRUE(panel.pendingStudyUids().isEmpty());

    // Rows queued while a search runs wait for it, with a note.
    panel.showStudies({{1, s}});
    panel.searchOn(get, {});
    panel.resultsTree()->selectAll();
    panel.downloadSelected(false);
    EXPECT_EQ(finished.last().at(0).toString(),
              QStringLiteral("1 exame(s) na fila: baixa(m) quando a operação em andamento terminar."));
    ASSERT_TRUE(qd::test::waitFor([&] { return retrieved.count() == 2; }));
}

} // namespace
