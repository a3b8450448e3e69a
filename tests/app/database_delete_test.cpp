// Deleting studies: the triage and the texts around the question, the two
// stages on a real "estudos.sqlite" and image library, and the study list's
// request from the Delete key to the outcome.
#include "app/database/database_panel.h"
#include "app/database/study_deletion.h"
#include "db/library/image_library.h"
#include "db/study_database.h"
#include "dicom/series_info.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace ex = qd::app::exclusao;
namespace fs = std::filesystem;

ex::Exame exam(const char* uid, const char* name, const char* date = "")
{
    return ex::Exame{QString::fromLatin1(uid), QString::fromUtf8(name), QString::fromLatin1(date)};
}

TEST(DeletionTexts, TriageSortsOnceEachAndAsksOnlyWhenSomethingMayGo)
{
    ex::Situacao situation;
    situation.abertos = QStringList{QStringLiteral("2")};
    situation.baixando = QStringList{QStringLiteral("2"), QStringLiteral("3")};
    situation.emUsoSovra = QStringList{QStringLiteral("4")};
    const auto t = ex::triar(
        {exam("1", "A"), exam("2", "B"), exam("1", "A"), exam("", "X"), exam("3", "C"), exam("4", "D")},
        situation);
    ASSERT_EQ(t.podem.size(), 1u);
    EXPECT_EQ(t.podem[0].uid, QStringLiteral("1"));
    ASSERT_EQ(t.abertos.size(), 1u); // open and downloading counts as open
    EXPECT_EQ(t.baixando.size(), 1u);
    EXPECT_EQ(t.emUsoSovra.size(), 1u);
    EXPECT_EQ(ex::resumoPulados(t),
              QStringLiteral("3 pulados: 1 aberto na tela, 1 em uso pelo Sovra, 1 baixando."));

    // Every candidate stays: no question at all.
    int asked = 0;
    const auto confirm = [&](const ex::Confirmacao&) { return ++asked, true; };
    auto answer = ex::triarEConfirmar(
        {exam("2", "B")}, [&] { return situation; }, confirm);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(answer.confirmada);
    EXPECT_EQ(
        ex::nadaExcluido(answer.triagem),
        QStringLiteral("Este exame está carregado no visualizador: abra outro exame para poder excluí-lo."));

    // A study opened while the question was open stays after "Excluir".
    int calls = 0;
    const auto changing = [&] {
        ex::Situacao s;
        if (calls++ > 0)
            s.abertos = QStringList{QStringLiteral("7")};
        return s;
    };
    answer = ex::triarEConfirmar({exam("7", "G"), exam("8", "H")}, changing, confirm);
    EXPECT_TRUE(answer.confirmada);
    ASSERT_EQ(answer.triagem.podem.size(), 1u);
    EXPECT_EQ(answer.triagem.podem[0].uid, QStringLiteral("8"));
    ASSERT_EQ(answer.triagem.abertos.size(), 1u);
    EXPECT_EQ(ex::resumoPulados(answer.triagem), QStringLiteral("1 pulado: 1 aberto na tela."));
}

TEST(DeletionTexts, QuestionListsAndOutcome)
{
    ex::Triagem t;
    t.podem = {exam("1", "  SILVA JOAO ", "15/03/2024")};
    ex::Confirmacao c = ex::confirmacao(t);
    EXPECT_EQ(c.titulo, QStringLiteral("Excluir exame"));
    EXPECT_EQ(c.texto,
              QStringLiteral("Excluir o exame de SILVA JOAO (15/03/2024) da lista deste computador?"));
    EXPECT_FALSE(c.informativo.contains(QStringLiteral("•")));

    t.podem = {exam("1", "A %2 B"), exam("2", "")};
    t.abertos = {exam("3", "C")};
    c = ex::confirmacao(t);
    EXPECT_EQ(c.titulo, QStringLiteral("Excluir 2 exames"));
    EXPECT_EQ(c.texto, QStringLiteral("Excluir 2 exames da lista deste computador?"));
    EXPECT_TRUE(c.informativo.contains(QStringLiteral("• A %2 B\n• Exame sem nome")));
    EXPECT_TRUE(
        c.informativo.endsWith(QStringLiteral("Ficam de fora: 1 aberto na tela.\nEste exame está carregado "
                                              "no visualizador: abra outro exame para poder "
                                              "excluí-lo.")));

    std::vector<ex::Exame> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(ex::Exame{QString::number(i), QStringLiteral("N%1").arg(i), QString()});
    const QStringList lines = ex::listaNomes(eight).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), QStringLiteral("e mais 3"));

    ex::Triagem two;
    two.abertos = {exam("1", "A"), exam("2", "B")};
    EXPECT_EQ(
        ex::nadaExcluido(two),
        QStringLiteral("Nenhum exame foi excluído. 2 pulados: 2 abertos na tela.\n\n• A\n• B\n\nEstes exames "
                       "estão carregados no visualizador: abra outro exame para poder excluí-los."));

    ex::Triagem asked;
    asked.podem = {exam("1", "A"), exam("2", "B"), exam("3", "C"), exam("4", "D")};
    ex::Resultado r;
    r.removidos = {"1", "2", "3"};
    r.naoRemovidos = {"4"};
    r.erro = "database is locked";
    r.modificados = 1;
    EXPECT_EQ(ex::resumoFinal(r, asked),
              QStringLiteral("3 exames excluídos. 1 não excluído: o banco não respondeu. "
                             "1 arquivo modificado durante a exclusão ficou."));
    EXPECT_EQ(
        ex::avisoNaoExcluidos(r, asked),
        QStringLiteral("Este exame não foi excluído: o banco de exames não respondeu (pode estar ocupado por "
                       "uma importação). Nada dele foi apagado.\n\n• D\n\nTente excluir de novo daqui a "
                       "pouco.\n\nDetalhe: database is locked"));
    EXPECT_EQ(qd::app::deleteEntryText(1, true), QStringLiteral("Excluir estudo..."));
    EXPECT_EQ(qd::app::deleteMenuText(4, false),
              QStringLiteral("Excluir %1 exames selecionados do banco..."));
}

// ---- the stages on a real index and library

void touch(const fs::path& file, const std::string& bytes = "dicom")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

qd::dicom::SeriesInfo seriesWith(const std::string& study, const std::vector<fs::path>& files)
{
    qd::dicom::SeriesInfo s;
    s.studyUid = study;
    s.seriesUid = study + ".1";
    s.patientName = "NOME^" + study;
    s.patientId = "ID" + study;
    s.accessionNumber = "AC" + study;
    s.modality = "CT";
    s.seriesNumber = 1;
    int n = 0;
    for (const fs::path& f : files) {
        qd::dicom::ImageEntry image;
        image.path = f;
        image.sopInstanceUid = s.seriesUid + "." + std::to_string(++n);
        image.instanceNumber = n;
        s.images.push_back(image);
    }
    return s;
}

class DeletionStages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        library = qd::db::libraryFolder(root);
        ASSERT_TRUE(db.open(root / "estudos.sqlite"));
        db.setBusyRetryMs(0);
    }
    std::vector<fs::path> studyFiles(const std::string& study, int count)
    {
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i) {
            files.push_back(library / study / (study + ".1") / (std::to_string(i) + ".dcm"));
            touch(files.back());
        }
        return files;
    }

    QTemporaryDir dir;
    fs::path root;
    fs::path library;
    qd::db::StudyDatabase db;
};

TEST_F(DeletionStages, RowsGoFirstThenOnlyTheLibrarysUntouchedFiles)
{
    const auto a = studyFiles("1.1", 3);
    const fs::path outside = root / "importado" / "fora.dcm"; // a copy that failed stays at its source
    touch(outside);
    auto b = studyFiles("2.2", 2);
    b.push_back(outside);
    ASSERT_GT(db.addSeries({seriesWith("1.1", a), seriesWith("2.2", b)}), 0);

    const ex::NoBanco noBanco = ex::removeFromIndex(db, {"1.1", "2.2", "1.1", "", "9.9"});
    EXPECT_EQ(noBanco.removidos, (std::vector<std::string>{"1.1", "2.2", "9.9"}));
    EXPECT_TRUE(noBanco.naoRemovidos.empty());
    ASSERT_EQ(noBanco.arquivosPorExame.size(), 3u);
    EXPECT_EQ(noBanco.arquivosPorExame[0].second.size(), 3u);
    EXPECT_TRUE(noBanco.arquivosPorExame[2].second.empty()); // unknown study: no files
    EXPECT_FALSE(db.hasStudy("1.1"));
    for (const fs::path& f : a)
        EXPECT_TRUE(fs::exists(f)); // rows before files

    // A file written after the deletion began stays.
    fs::last_write_time(a[2], noBanco.inicio + std::chrono::seconds(5));
    std::vector<std::pair<int, int>> steps;
    std::vector<std::string> perStudy;
    const ex::Resultado r = ex::removeStudyFiles(
        db, noBanco, library, [&](const std::string& uid) { perStudy.push_back(uid); },
        [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_EQ(perStudy, noBanco.removidos);
    EXPECT_EQ(r.arquivosApagados, 4u);
    EXPECT_EQ(r.modificados, 1u);
    EXPECT_TRUE(fs::exists(a[2]));
    EXPECT_FALSE(fs::exists(a[0]));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(library / "2.2")); // emptied study folder pruned
    EXPECT_TRUE(fs::exists(library / "1.1" / "1.1.1"));
    EXPECT_TRUE(fs::exists(library));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(9, 9)); // 3 studies and 6 paths
}

TEST_F(DeletionStages, StudyImportedAgainKeepsItsFilesAndChunksReportProgress)
{
    std::vector<fs::path> many;
    for (int i = 0; i < 450; ++i)
        many.push_back(library / "3.3" / "3.3.1" / (std::to_string(i) + ".dcm")); // not on disk
    ASSERT_GT(db.addSeries({seriesWith("3.3", many)}), 0);
    const ex::NoBanco first = ex::removeFromIndex(db, {"3.3"});
    std::vector<int> done;
    ex::Resultado r = ex::removeStudyFiles(db, first, library, {}, [&](int d, int) { done.push_back(d); });
    EXPECT_EQ(done, (std::vector<int>{1, 201, 401, 451}));
    EXPECT_EQ(r.arquivosApagados, 0u); // files already missing count in neither count
    EXPECT_EQ(r.modificados, 0u);

    const auto files = studyFiles("4.4", 2);
    ASSERT_GT(db.addSeries({seriesWith("4.4", files)}), 0);
    const ex::NoBanco second = ex::removeFromIndex(db, {"4.4"});
    ASSERT_GT(db.addSeries({seriesWith("4.4", files)}), 0); // imported again between the stages
    r = ex::removeStudyFiles(db, second, library, {}, {});
    EXPECT_EQ(r.voltaram, std::vector<std::string>{"4.4"});
    EXPECT_TRUE(fs::exists(files[0]) && fs::exists(files[1]));

    EXPECT_EQ(
        qd::db::sizeInLibrary({files[0], root / "estudos.sqlite", library, library / "falta.dcm"}, library),
        5u);
}

// ---- the list's request

// Answers the next message box with the button of that text, and keeps what
// it said.
struct BoxAnswer
{
    QString button;
    QString text;
    QString informative;
    bool seen = false;
    QTimer timer;

    explicit BoxAnswer(const QString& buttonText) : button(buttonText)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            text = box->text();
            informative = box->informativeText();
            timer.stop();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button) {
                    b->click();
                    return;
                }
            box->reject();
        });
        timer.start();
    }
};

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class PanelDeletion : public DeletionStages
{
protected:
    void SetUp() override
    {
        DeletionStages::SetUp();
        qputenv("QD_DATA_DIR", dir.path().toUtf8());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        qd::app::DatabasePanel::setAuditWriter([this](const QString& action, const ex::AuditSubject& s,
                                                      const QString&, bool ok, const QString& detail) {
            audit << QStringLiteral("%1|%2|%3|%4").arg(action, s.accession).arg(ok).arg(detail);
        });
    }
    void TearDown() override
    {
        qd::app::DatabasePanel::setAuditWriter({});
        qd::app::DatabasePanel::setOpenStudiesProvider({});
        panel.reset();
        qunsetenv("QD_DATA_DIR");
    }
    QTreeWidgetItem* row(const QString& uid) const
    {
        auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == uid)
                return tree->topLevelItem(i);
        return nullptr;
    }
    std::unique_ptr<qd::app::DatabasePanel> panel;
    QStringList audit;
};

TEST_F(PanelDeletion, DeleteKeyAsksThenRemovesRowsFilesAndAudits)
{
    const auto a = studyFiles("1.1", 2);
    const auto b = studyFiles("2.2", 1);
    ASSERT_GT(db.addSeries({seriesWith("1.1", a), seriesWith("2.2", b)}), 0);
    panel = std::make_unique<qd::app::DatabasePanel>(root, nullptr);
    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    panel->show();
    const auto pressDelete = [&] {
        QApplication::setActiveWindow(panel.get());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
    };
    QSignalSpy finished(panel.get(), &qd::app::DatabasePanel::deletionFinished);
    QSignalSpy busy(panel.get(), &qd::app::DatabasePanel::busy);

    // "Cancelar" deletes nothing and says nothing more.
    tree->setCurrentItem(row(QStringLiteral("1.1")));
    {
        BoxAnswer cancel(QStringLiteral("Cancelar"));
        pressDelete();
        EXPECT_TRUE(cancel.seen);
        EXPECT_EQ(cancel.text, QStringLiteral("Excluir o exame de NOME 1.1 da lista deste computador?"));
    }
    EXPECT_TRUE(db.hasStudy("1.1"));
    EXPECT_EQ(busy.count(), 0);

    {
        BoxAnswer remove(QStringLiteral("Excluir"));
        pressDelete();
        EXPECT_TRUE(remove.seen);
    }
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(busy.at(0).at(0).toString(), QStringLiteral("Excluindo 1 exame..."));
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("1 exame excluído."));
    EXPECT_FALSE(db.hasStudy("1.1"));
    EXPECT_TRUE(db.hasStudy("2.2"));
    EXPECT_EQ(row(QStringLiteral("1.1")), nullptr);
    EXPECT_NE(row(QStringLiteral("2.2")), nullptr);
    EXPECT_FALSE(fs::exists(a[0]) || fs::exists(a[1]));
    EXPECT_TRUE(fs::exists(b[0]));
    EXPECT_EQ(audit, QStringList{QStringLiteral("excluir-exame|AC1.1|1|com o laudo")});
    EXPECT_FALSE(qd::app::deletingStudyUids().running);
}

TEST_F(PanelDeletion, OpenStudyOrARunningDeletionDeletesNothing)
{
    ASSERT_GT(db.addSeries({seriesWith("5.5", studyFiles("5.5", 1))}), 0);
    panel = std::make_unique<qd::app::DatabasePanel>(root, nullptr);
    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    tree->setCurrentItem(row(QStringLiteral("5.5")));
    qd::app::DatabasePanel::setOpenStudiesProvider([] { return QStringList{QStringLiteral("5.5")}; });
    {
        BoxAnswer ok(QStringLiteral("OK"));
        panel->deleteSelectedStudy();
        EXPECT_EQ(ok.text,
                  QStringLiteral(
                      "Este exame está carregado no visualizador: abra outro exame para poder excluí-lo."));
    }
    qd::app::DatabasePanel::setOpenStudiesProvider({});
    qd::app::deletingStudyUids().running = true;
    {
        BoxAnswer ok(QStringLiteral("OK"));
        panel->deleteSelectedStudy();
        EXPECT_EQ(ok.text,
                  QStringLiteral("A exclusão anterior ainda está terminando. Tente de novo em instantes."));
    }
    qd::app::deletingStudyUids().running = false;
    EXPECT_TRUE(db.hasStudy("5.5"));
    EXPECT_TRUE(audit.isEmpty());
}

} // namespace
