// The study-list panel as a real widget over a real "estudos.sqlite" in a
// temporary data folder: construction, settings, filters, views, ordering,
// selection, row menu and imports of generated DICOM files.

#include "app/database/database_panel.h"
#include "db/study_database.h"
#include "dicom/series_info.h"
#include "tests/support/dicom_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qd::test {

struct StudySeed
{
    std::string studyUid;
    std::string patientName;
    std::string patientId;
    std::string birthDate;
    std::string studyDate;
    std::string studyTime;
    std::string modality = "CT";
    std::string description;
    std::string accession;
    int images = 1;
    std::string sex = "F";
};

inline dicom::SeriesInfo seriesOf(const StudySeed& seed, const std::string& seriesSuffix = "1")
{
    dicom::SeriesInfo series;
    series.studyUid = seed.studyUid;
    series.seriesUid = seed.studyUid + "." + seriesSuffix;
    series.patientName = seed.patientName;
    series.patientId = seed.patientId;
    series.birthDate = seed.birthDate;
    series.sex = seed.sex;
    series.studyDate = seed.studyDate;
    series.studyTime = seed.studyTime;
    series.studyDescription = seed.description;
    series.accessionNumber = seed.accession;
    series.modality = seed.modality;
    series.seriesNumber = 1;
    for (int i = 0; i < seed.images; ++i) {
        dicom::ImageEntry image;
        image.path = "/imagens/" + series.seriesUid + "/" + std::to_string(i) + ".dcm";
        image.sopInstanceUid = series.seriesUid + "." + std::to_string(i + 1);
        image.instanceNumber = i + 1;
        series.images.push_back(image);
    }
    return series;
}

class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QD_DATA_DIR", dir.path().toUtf8());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        QSettings().clear();
    }
    void TearDown() override
    {
        panel.reset();
        qunsetenv("QD_DATA_DIR");
    }

    std::filesystem::path dataDir() const { return std::filesystem::path(dir.path().toStdString()); }

    // Stores the studies through the index, on a connection of the test's own.
    void seed(const std::vector<StudySeed>& studies)
    {
        qd::db::StudyDatabase database;
        ASSERT_TRUE(database.open(dataDir() / "estudos.sqlite")) << database.lastError();
        std::vector<dicom::SeriesInfo> series;
        for (const StudySeed& study : studies)
            series.push_back(seriesOf(study));
        ASSERT_GE(database.addSeries(series), 0) << database.lastError();
    }
    void sql(const std::string& statement)
    {
        qd::db::StudyDatabase database;
        ASSERT_TRUE(database.open(dataDir() / "estudos.sqlite"));
        ASSERT_TRUE(database.exec(statement)) << database.lastError();
    }

    app::DatabasePanel& makePanel()
    {
        panel = std::make_unique<app::DatabasePanel>(dataDir(), nullptr);
        return *panel;
    }

    QTreeWidget* tree() const { return panel->findChild<QTreeWidget*>(QStringLiteral("listaEstudos")); }
    template <class T> T* child(const char* name) const
    {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    // Study UIDs of the rows in their shown order.
    std::vector<std::string> shownUids() const
    {
        std::vector<std::string> uids;
        QTreeWidget* list = tree();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            uids.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString());
        return uids;
    }
    QTreeWidgetItem* rowOf(const std::string& uid) const
    {
        QTreeWidget* list = tree();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString().toStdString() == uid)
                return list->topLevelItem(i);
        return nullptr;
    }
    QAction* rowAction(const QString& text) const
    {
        for (QAction* action : tree()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    static void selectKey(QComboBox* combo, const QString& key)
    {
        combo->setCurrentIndex(combo->findData(key));
    }

    QTemporaryDir dir;
    std::unique_ptr<app::DatabasePanel> panel;
};

} // namespace qd::test

namespace {

using qd::test::PanelTest;
using qd::test::StudySeed;
using Uids = std::vector<std::string>;

// What a rich-text tooltip shows, as plain text.
QString shownText(const QString& tip)
{
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

Uids sorted(Uids uids)
{
    std::sort(uids.begin(), uids.end());
    return uids;
}

// Five studies with texts that the filters tell apart.
std::vector<StudySeed> varied()
{
    return {
        {"1.2.1", "SILVA^JOAO", "REG-100", "19800315", "20240315", "101500", "CT\\SR", "TC CRANIO", "AC1", 3},
        {"1.2.2", "O'BRIEN^ANA", "REG-200", "19700101", "19800315", "1230", "MR", "RM JOELHO", "AC2", 2},
        {"1.2.3", "SOUZA^MARIA", "X-300", "20000315", "20240314", "", "CTA", "ANGIO", "AC3", 5},
        {"1.2.4", "PEREIRA^JOSE", "reg-400", "", "", "", "US", "", "", 1},
        {"1.2.5", "LIMA^PAULO", "REG-500", "19900101", "20240520", "080000", "MG", "MAMOGRAFIA", "AC5", 4},
    };
}

TEST_F(PanelTest, FirstStartWithNoSettingsShowsDefaultsAndEmptyDatabase)
{
    auto& p = makePanel();
    auto* search = child<QLineEdit>("lista-pesquisa");
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Paciente, exame, data, acesso, modalidade..."));
    EXPECT_TRUE(child<QLineEdit>("lista-registro")->text().isEmpty());
    auto* date = child<QComboBox>("lista-data");
    EXPECT_EQ(date->count(), 28);
    EXPECT_EQ(date->currentData().toString(), QStringLiteral("nenhum"));
    EXPECT_TRUE(child<QWidget>("lista-intervalo")->isHidden());
    EXPECT_EQ(child<QDateEdit>("lista-inicio")->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(child<QDateEdit>("lista-fim")->date(), QDate::currentDate());
    auto* modality = child<QComboBox>("lista-modalidade");
    EXPECT_EQ(modality->count(), 22);
    EXPECT_EQ(modality->currentText(), QStringLiteral("Todas modalidades"));
    EXPECT_EQ(child<QComboBox>("lista-mostrar")->currentText(), QStringLiteral("Todos"));
    // The preview on selection is on until the user turns it off.
    QAction* preview = rowAction(QStringLiteral("Mostrar prévia ao selecionar"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isCheckable() && preview->isChecked());
    QSignalSpy unavailable(panel.get(), &qd::app::DatabasePanel::notAvailable);
    rowAction(QStringLiteral("Marcar achado crítico"))->trigger();
    rowAction(QStringLiteral("Tirar marca de achado crítico"))->trigger();
    EXPECT_EQ(unavailable.count(), 2);

    QTreeWidget* list = tree();
    ASSERT_EQ(list->columnCount(), 13);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Nome do Paciente"));
    EXPECT_EQ(list->headerItem()->text(11), QStringLiteral("Sovra"));
    EXPECT_EQ(list->headerItem()->text(12), QStringLiteral("Prazo"));
    EXPECT_EQ(list->header()->sectionSize(0), 240);
    EXPECT_EQ(list->header()->sectionResizeMode(9), QHeaderView::Stretch);
    EXPECT_EQ(list->actions().size(), 18);

    // An empty database: the invitation instead of the list, and a 20 GB limit.
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(child<QLabel>("bancoVazio")->isHidden());
    EXPECT_EQ(QSettings().value(QStringLiteral("banco/limiteGb")).toInt(), 20);
    EXPECT_EQ(qd::app::livePanels().count(QPointer<qd::app::DatabasePanel>(&p)), 1);
}

TEST_F(PanelTest, StoredFiltersAndHeaderStateAreRestored)
{
    seed(varied());
    {
        QSettings settings;
        settings.setValue(QStringLiteral("banco/filtros/data"), QStringLiteral("personalizado"));
        settings.setValue(QStringLiteral("banco/filtros/inicio"), QDate(2024, 3, 15));
        settings.setValue(QStringLiteral("banco/filtros/fim"), QStringLiteral("não é data"));
        settings.setValue(QStringLiteral("banco/filtros/modalidade"), QStringLiteral("XYZ"));
        settings.setValue(QStringLiteral("banco/periodo"), QStringLiteral("recentes"));
        settings.setValue(QStringLiteral("banco/previa"), false);
        QTreeWidget header;
        header.setColumnCount(13);
        header.header()->resizeSection(11, 150);
        header.header()->resizeSection(12, 100);
        header.header()->setSectionHidden(12, true);
        header.header()->resizeSection(7, 60); // saved while it cut the time off
        settings.setValue(QStringLiteral("banco/colunas_lt"), header.header()->saveState());
    }
    makePanel();
    EXPECT_FALSE(child<QWidget>("lista-intervalo")->isHidden());
    EXPECT_EQ(child<QDateEdit>("lista-inicio")->date(), QDate(2024, 3, 15));
    EXPECT_EQ(child<QDateEdit>("lista-fim")->date(), QDate::currentDate());
    EXPECT_EQ(child<QComboBox>("lista-modalidade")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("lista-mostrar")->currentData().toString(), QStringLiteral("recentes"));
    EXPECT_FALSE(rowAction(QStringLiteral("Mostrar prévia ao selecionar"))->isChecked());
    EXPECT_EQ(tree()->header()->sectionSize(11), 200);
    EXPECT_TRUE(tree()->header()->isSectionHidden(12));
    EXPECT_GE(tree()->header()->sectionSize(7),
              QFontMetrics(tree()->font()).horizontalAdvance(QStringLiteral("28/12/2026 22:58")) + 16);
    // An existing library gets no limit on its first start with this panel.
    EXPECT_EQ(QSettings().value(QStringLiteral("banco/limiteGb")).toInt(), 0);
}

TEST_F(PanelTest, UnopenableDatabaseIsReportedAndArmsNoStorageLimit)
{
    std::filesystem::create_directories(dataDir() / "estudos.sqlite"); // a folder where the file goes
    auto& p = makePanel();
    QSignalSpy finished(&p, &qd::app::DatabasePanel::finished);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(finished.at(0).at(0).toString().startsWith(
        QStringLiteral("Não foi possível abrir o banco de estudos: ")));
    EXPECT_FALSE(p.isQuietFinish());
    EXPECT_TRUE(tree()->isHidden());
    // A database that could not be read says nothing about the library's size:
    // no limit is chosen until it opens.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("banco/limiteGb")));
}

TEST_F(PanelTest, RowsShowTheirCellTexts)
{
    seed(varied());
    makePanel();
    EXPECT_FALSE(tree()->isHidden());
    EXPECT_TRUE(child<QLabel>("bancoVazio")->isHidden());
    QTreeWidgetItem* row = rowOf("1.2.1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), QStringLiteral("SILVA JOAO"));
    EXPECT_EQ(row->text(2), QStringLiteral("CT/SR"));
    EXPECT_EQ(row->text(3), QStringLiteral("15/03/1980"));
    EXPECT_EQ(row->data(3, Qt::UserRole).toString(), QStringLiteral("19800315"));
    EXPECT_EQ(row->text(5), QStringLiteral("44a")); // as the panes show ages, not "044A"
    EXPECT_EQ(row->text(6), QStringLiteral("15/03/2024"));
    EXPECT_EQ(row->data(6, Qt::UserRole).toString(), QStringLiteral("20240315101500"));
    EXPECT_EQ(row->text(9), QStringLiteral("TC CRANIO"));
    EXPECT_EQ(row->data(10, Qt::DisplayRole).toInt(), 3);
    EXPECT_EQ(shownText(row->toolTip(0)), QStringLiteral("1 série(s), acesso AC1"));
    EXPECT_EQ(row->data(0, Qt::UserRole + 3).toString(), QStringLiteral("1 série(s), acesso AC1"));
    EXPECT_EQ(row->data(2, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_FALSE(row->text(7).isEmpty()); // added just now, shown in local time
    EXPECT_EQ(row->text(8), QStringLiteral("-"));
    // At their first width the dates and times are whole, not elided: the
    // cell's text beside its margins (the style's focus margins each side and
    // room for a bolder selected look).
    const QFontMetrics metrics(tree()->font());
    const QString stamp = QStringLiteral("28/12/2026 22:58");
    for (const auto& [column, text] : {std::pair{3, row->text(3)}, std::pair{6, row->text(6)},
                                       std::pair{7, row->text(7)}, std::pair{8, stamp}})
        EXPECT_GE(tree()->columnWidth(column), metrics.horizontalAdvance(text) + 16)
            << "column " << column << ": " << text.toStdString();

    QTreeWidgetItem* blank = rowOf("1.2.4");
    EXPECT_EQ(blank->text(3), QStringLiteral("-"));
    EXPECT_EQ(blank->text(5), QStringLiteral("-"));
    EXPECT_EQ(blank->text(6), QStringLiteral("-"));
    EXPECT_EQ(blank->text(9), QString());
}

// The empty list names the shortcut the import entry really has, and follows
// a new binding of it.
TEST_F(PanelTest, EmptyListNamesTheImportShortcutOfTheEntry)
{
    auto& p = makePanel();
    auto* label = child<QLabel>("bancoVazio");
    EXPECT_FALSE(label->text().contains(QStringLiteral("Ctrl")));
    QAction import(QStringLiteral("Importar pasta ou CD para o banco..."));
    import.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    p.setImportAction(&import);
    EXPECT_TRUE(label->text().contains(QStringLiteral("(Ctrl+Shift+I)")));
    import.setShortcut(QKeySequence(QStringLiteral("F7")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("(F7)")));
    EXPECT_FALSE(label->text().contains(QStringLiteral("Ctrl+I")));
}

// The accession number comes from the file: markup in it is shown as the
// characters it is, never rendered.
TEST_F(PanelTest, AccessionInTheNameTooltipIsNeverMarkup)
{
    const QString hostile = QStringLiteral("<img src=\"x\"><b>A&amp;B</b>");
    StudySeed study{"9.9.1", "NOME^TESTE", "ID9", "", "20240101", "", "CT", "TC", hostile.toStdString(), 1};
    seed({study});
    makePanel();
    QTreeWidgetItem* row = rowOf("9.9.1");
    ASSERT_NE(row, nullptr);
    const QString tip = row->toolTip(0);
    EXPECT_TRUE(Qt::mightBeRichText(tip));
    EXPECT_EQ(shownText(tip), QStringLiteral("1 série(s), acesso ") + hostile);
    EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
}

TEST_F(PanelTest, PresentationModeHidesIdentityButSearchStillReadsStoredNames)
{
    seed(varied());
    qd::app::DatabasePanel::setPresentationNames(
        [] { return true; }, [](const QString& name) { return QStringLiteral("DEMO ") + name.left(2); });
    makePanel();
    QTreeWidgetItem* row = rowOf("1.2.1");
    EXPECT_EQ(row->text(0), QStringLiteral("DEMO SI"));
    EXPECT_EQ(row->text(1), QStringLiteral("-"));
    EXPECT_EQ(row->text(3), QStringLiteral("-"));
    EXPECT_EQ(shownText(row->toolTip(0)), QStringLiteral("1 série(s)"));
    child<QLineEdit>("lista-pesquisa")->setText(QStringLiteral("joao"));
    EXPECT_EQ(shownUids(), Uids{"1.2.1"});
    qd::app::DatabasePanel::setPresentationNames({}, {});
}

struct FilterCase
{
    const char* name;
    QString search;
    QString registration;
    QString modality;
    Uids expected;
};

TEST_F(PanelTest, FiltersNarrowTheListAndQuotesOrSqlAreJustText)
{
    auto studies = varied();
    studies.push_back({"1.2.6", "X'); DROP TABLE studies; --", "Q\"1", "", "20240101", "", "CR", "", "", 1});
    seed(studies);
    makePanel();
    const std::vector<FilterCase> cases = {
        {"nome sem acento e sem ordem", "joao", "", "", {"1.2.1"}},
        {"UID do estudo", "1.2.3", "", "", {"1.2.3"}},
        {"data mostrada acha nascimento e aquisição", "15/03/1980", "", "", {"1.2.1", "1.2.2"}},
        {"textos vizinhos", "JOAO REG-100", "", "", {"1.2.1"}},
        {"aspas simples", "O'BRIEN", "", "", {"1.2.2"}},
        {"SQL é só texto", "'); DROP TABLE studies; --", "", "", {"1.2.6"}},
        {"curinga de LIKE é só texto", "%", "", "", {}},
        {"aspas duplas no registro", "", "Q\"1", "", {"1.2.6"}},
        {"registro sem caixa", "", "REG-4", "", {"1.2.4"}},
        {"modalidade dentro da lista", "", "", "CT", {"1.2.1"}},
        {"CTA não é CT", "", "", "SR", {"1.2.1"}},
        {"pesquisa e modalidade juntas", "maria", "", "CT", {}},
    };
    auto* search = child<QLineEdit>("lista-pesquisa");
    auto* registration = child<QLineEdit>("lista-registro");
    auto* modality = child<QComboBox>("lista-modalidade");
    for (const FilterCase& c : cases) {
        search->setText(c.search);
        registration->setText(c.registration);
        selectKey(modality, c.modality);
        EXPECT_EQ(sorted(shownUids()), sorted(c.expected)) << c.name;
        EXPECT_FALSE(tree()->isHidden()) << c.name; // an empty result keeps the (empty) list
    }
    // The hostile text left the tables alone.
    qd::db::StudyDatabase check;
    ASSERT_TRUE(check.open(dataDir() / "estudos.sqlite"));
    EXPECT_EQ(check.listStudies(std::string()).size(), 6u);
}

TEST_F(PanelTest, LowerCaseModalitiesMatchTheCode)
{
    seed({{"9.1", "A^B", "1", "", "20240101", "", "ct\\sr", "", "", 1}});
    makePanel();
    selectKey(child<QComboBox>("lista-modalidade"), QStringLiteral("CT"));
    EXPECT_EQ(shownUids(), Uids{"9.1"});
}

TEST_F(PanelTest, DateRangesKeepStudiesInsideAndDropUndatedOnes)
{
    seed(varied());
    makePanel();
    auto* date = child<QComboBox>("lista-data");
    auto* from = child<QDateEdit>("lista-inicio");
    auto* to = child<QDateEdit>("lista-fim");
    selectKey(date, QStringLiteral("personalizado"));
    EXPECT_FALSE(child<QWidget>("lista-intervalo")->isHidden());
    // Reversed ends cover both days, inclusive.
    from->setDate(QDate(2024, 3, 15));
    to->setDate(QDate(2024, 3, 14));
    EXPECT_EQ(sorted(shownUids()), (Uids{"1.2.1", "1.2.3"}));
    from->setDate(QDate(1980, 3, 15));
    to->setDate(QDate(1980, 3, 15));
    EXPECT_EQ(shownUids(), Uids{"1.2.2"}); // "1230" read as 12:30, inside the day
    selectKey(date, QStringLiteral("nenhum"));
    EXPECT_TRUE(child<QWidget>("lista-intervalo")->isHidden());
    EXPECT_EQ(shownUids().size(), 5u); // the undated study is back
}

TEST_F(PanelTest, TypingWritesAllSevenFilterSettingsAndKeepsTheCurrentRow)
{
    seed(varied());
    auto& p = makePanel();
    tree()->setCurrentItem(rowOf("1.2.1"));
    child<QLineEdit>("lista-pesquisa")->setText(QStringLiteral("s"));
    QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("banco/filtros/pesquisa")).toString(), QStringLiteral("s"));
    EXPECT_EQ(settings.value(QStringLiteral("banco/filtros/registro")).toString(), QString());
    EXPECT_EQ(settings.value(QStringLiteral("banco/filtros/data")).toString(), QStringLiteral("nenhum"));
    EXPECT_EQ(settings.value(QStringLiteral("banco/filtros/inicio")).toDate(),
              QDate::currentDate().addDays(-7));
    EXPECT_EQ(settings.value(QStringLiteral("banco/filtros/fim")).toDate(), QDate::currentDate());
    EXPECT_TRUE(settings.contains(QStringLiteral("banco/filtros/modalidade")));
    EXPECT_EQ(settings.value(QStringLiteral("banco/periodo")).toString(), QStringLiteral("todos"));
    EXPECT_EQ(p.currentStudyUid(), QStringLiteral("1.2.1"));

    p.clearFilters();
    EXPECT_EQ(shownUids().size(), 5u);
    EXPECT_EQ(QSettings().value(QStringLiteral("banco/filtros/pesquisa")).toString(), QString());
    EXPECT_EQ(p.currentStudyUid(), QStringLiteral("1.2.1"));
}

TEST_F(PanelTest, HeaderSortUsesStoredDatesAndNumbers)
{
    seed(varied());
    makePanel();
    QTreeWidget* list = tree();
    list->sortByColumn(6, Qt::AscendingOrder); // acquired: date and time as stored
    EXPECT_EQ(shownUids(), (Uids{"1.2.4", "1.2.2", "1.2.3", "1.2.1", "1.2.5"}));
    list->sortByColumn(3, Qt::DescendingOrder); // birth date, not its dd/MM/yyyy text
    EXPECT_EQ(shownUids(), (Uids{"1.2.3", "1.2.5", "1.2.1", "1.2.2", "1.2.4"}));
    list->sortByColumn(5, Qt::AscendingOrder); // age, by its days; no age first
    EXPECT_EQ(shownUids(), (Uids{"1.2.4", "1.2.2", "1.2.3", "1.2.5", "1.2.1"}));
    list->sortByColumn(10, Qt::AscendingOrder); // images, as numbers
    EXPECT_EQ(shownUids(), (Uids{"1.2.4", "1.2.2", "1.2.1", "1.2.5", "1.2.3"}));
    list->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(shownUids(), (Uids{"1.2.5", "1.2.2", "1.2.4", "1.2.1", "1.2.3"}));
    // The sort is part of the saved header state.
    EXPECT_TRUE(QSettings().contains(QStringLiteral("banco/colunas_lt")));
}

TEST_F(PanelTest, RefreshSortsEveryColumnAsTheHeaderDoes)
{
    // Ties in every column: the refresh's sort must leave equal rows in the
    // order the header's own sort leaves them.
    std::vector<StudySeed> studies = varied();
    for (int i = 0; i < 12; ++i)
        studies.push_back({"1.3." + std::to_string(i), i % 2 ? "SILVA^JOAO" : "LIMA^PAULO",
                           "REG-" + std::to_string(i % 3), i % 4 ? "19800315" : "", i % 3 ? "20240315" : "",
                           i % 2 ? "101500" : "", i % 2 ? "CT" : "MR", "", "", 1 + i % 2});
    seed(studies);
    sql("UPDATE studies SET viewed_at = '2024-03-0" + std::string("1") +
        " 10:00:00' WHERE study_uid LIKE '1.3.%'");
    auto& p = makePanel();
    QTreeWidget* list = tree();
    std::vector<std::string> databaseOrder;
    {
        qd::db::StudyDatabase database;
        ASSERT_TRUE(database.open(dataDir() / "estudos.sqlite"));
        for (const auto& row : database.listStudies(""))
            databaseOrder.push_back(row.studyUid);
    }
    for (int column = 0; column <= 10; ++column) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            list->header()->setSortIndicator(column, order);
            p.refresh(QString());
            // What the tree's stable sort makes of the rows in database order
            // with the full item comparison.
            std::vector<QTreeWidgetItem*> items;
            for (const std::string& uid : databaseOrder)
                items.push_back(rowOf(uid));
            std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
                return order == Qt::AscendingOrder ? *a < *b : *b < *a;
            });
            Uids expected;
            for (QTreeWidgetItem* item : items)
                expected.push_back(item->data(0, Qt::UserRole).toString().toStdString());
            EXPECT_EQ(shownUids(), expected) << "column " << column << " order " << order;
        }
    }
}

TEST_F(PanelTest, RowsWrittenElsewhereShowTheirNewValues)
{
    seed(varied());
    auto& p = makePanel();
    child<QLineEdit>("lista-pesquisa")->setText(QStringLiteral("SILVA"));
    ASSERT_EQ(shownUids(), (Uids{"1.2.1"}));
    // Another connection marks a study viewed, renames one and adds images.
    sql("UPDATE studies SET viewed_at = '2024-03-01 10:00:00', patient_name = 'SILVA^ANA' WHERE study_uid = "
        "'1.2.3'");
    std::vector<StudySeed> more = {varied()[0]};
    more[0].images = 4;
    seed(more);
    p.refresh(QString());
    EXPECT_EQ(sorted(shownUids()), (Uids{"1.2.1", "1.2.3"}));
    EXPECT_EQ(rowOf("1.2.3")->text(0), QStringLiteral("SILVA ANA"));
    EXPECT_FALSE(rowOf("1.2.3")->text(8).isEmpty());
    EXPECT_EQ(rowOf("1.2.1")->data(10, Qt::DisplayRole).toInt(), 4);
    child<QLineEdit>("lista-pesquisa")->clear();
    EXPECT_EQ(shownUids().size(), 5u);
    EXPECT_EQ(rowOf("1.2.3")->text(0), QStringLiteral("SILVA ANA"));
}

TEST_F(PanelTest, SelectionSurvivesARefresh)
{
    seed(varied());
    auto& p = makePanel();
    QTreeWidget* list = tree();
    list->setCurrentItem(rowOf("1.2.2"));
    rowOf("1.2.2")->setSelected(true);
    rowOf("1.2.5")->setSelected(true);
    p.refresh(p.currentStudyUid());
    EXPECT_TRUE(rowOf("1.2.2")->isSelected());
    EXPECT_TRUE(rowOf("1.2.5")->isSelected());
    EXPECT_EQ(p.currentStudyUid(), QStringLiteral("1.2.2"));

    list->clearSelection();
    list->setCurrentItem(rowOf("1.2.3"));
    p.refresh(QString());
    EXPECT_TRUE(p.currentStudyUid().isEmpty()); // one study stays only when asked for
    p.refresh(QStringLiteral("1.2.3"));
    EXPECT_EQ(p.currentStudyUid(), QStringLiteral("1.2.3"));
}

TEST_F(PanelTest, ViewsByOpenPatientRecentAndAddedTime)
{
    std::vector<StudySeed> studies = varied();
    studies.push_back({"1.2.7", "SILVA^JOAO", "REG-100", "19800315", "20230101", "", "CT", "", "", 1});
    seed(studies);
    auto& p = makePanel();
    auto* view = child<QComboBox>("lista-mostrar");

    selectKey(view, QStringLiteral("atual"));
    EXPECT_TRUE(shownUids().empty());
    EXPECT_FALSE(tree()->isHidden()); // the database has studies: an empty list, not the invitation
    p.show();
    p.setCurrentStudy(QStringLiteral("1.2.1"), QStringLiteral("REG-100"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownUids().size() == 2; }, 2000));
    EXPECT_EQ(sorted(shownUids()), (Uids{"1.2.1", "1.2.7"}));
    EXPECT_EQ(p.currentStudyUid(), QStringLiteral("1.2.1"));

    // Added times are stored in UTC.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto stamp = [](const QDateTime& t) {
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    };
    sql("UPDATE studies SET added_at = '" + stamp(now.addDays(-7).addSecs(60)) +
        "' WHERE study_uid = '1.2.1'");
    sql("UPDATE studies SET added_at = '" + stamp(now.addDays(-7).addSecs(-60)) +
        "' WHERE study_uid = '1.2.2'");
    sql("UPDATE studies SET added_at = '" + stamp(now.addDays(-40)) +
        "' WHERE study_uid <> '1.2.1' AND study_uid <> '1.2.2'");
    sql("UPDATE studies SET added_at = 'ontem' WHERE study_uid = '1.2.5'");
    selectKey(view, QStringLiteral("7"));
    EXPECT_EQ(shownUids(), Uids{"1.2.1"});
    selectKey(view, QStringLiteral("30"));
    EXPECT_EQ(sorted(shownUids()), (Uids{"1.2.1", "1.2.2"}));
    selectKey(view, QStringLiteral("hoje"));
    EXPECT_TRUE(shownUids().empty());
}

TEST_F(PanelTest, RecentViewShowsTheFiftyLastViewed)
{
    std::vector<StudySeed> studies;
    for (int i = 0; i < 60; ++i)
        studies.push_back({"5." + std::to_string(i), "P^" + std::to_string(i), std::to_string(i), "",
                           "20240101", "", "CT", "", "", 1});
    studies.push_back({"5.never", "NUNCA^VISTO", "x", "", "20240101", "", "CT", "", "", 1});
    seed(studies);
    {
        qd::db::StudyDatabase writer;
        ASSERT_TRUE(writer.open(dataDir() / "estudos.sqlite"));
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(writer.markViewed(
                "5." + std::to_string(i),
                QStringLiteral("2024-05-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    }
    auto& p = makePanel();
    selectKey(child<QComboBox>("lista-mostrar"), QStringLiteral("recentes"));
    Uids shown = sorted(shownUids());
    ASSERT_EQ(shown.size(), 50u);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(std::binary_search(shown.begin(), shown.end(), "5." + std::to_string(i))) << i;

    const auto recent = p.recentStudies(3, QStringLiteral("5.59"));
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].studyUid, "5.58");
    EXPECT_EQ(recent[2].studyUid, "5.56");
}

TEST_F(PanelTest, ViewedMarkWaitsWhileHiddenAndRefreshesWhenShown)
{
    seed(varied());
    auto& p = makePanel();
    const std::string stamp = p.noteViewPending(QStringLiteral("1.2.3"));
    ASSERT_EQ(stamp.size(), 19u);
    EXPECT_TRUE(p.noteViewPending(QString()).empty());
    {
        qd::db::StudyDatabase writer;
        ASSERT_TRUE(writer.open(dataDir() / "estudos.sqlite"));
        ASSERT_TRUE(writer.markViewed("1.2.3", stamp));
    }
    p.viewMarkWritten(QStringLiteral("1.2.3"), stamp, true);
    QTest::qWait(20);
    EXPECT_EQ(rowOf("1.2.3")->text(8), QStringLiteral("-")); // hidden: still owed
    p.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowOf("1.2.3")->text(8) != QStringLiteral("-"); }, 2000));
    EXPECT_FALSE(p.flushPendingRefresh()); // nothing owed any more

    // A mark of a study not stored yet stays pending until a flush finds it.
    p.noteViewPending(QStringLiteral("9.9.9"));
    EXPECT_FALSE(p.flushPendingViewMarks());
    seed({{"9.9.9", "NOVO^PACIENTE", "N1", "", "20240101", "", "CT", "", "", 1}});
    p.refresh(QString()); // another connection's write shows
    ASSERT_NE(rowOf("9.9.9"), nullptr);
    EXPECT_EQ(rowOf("9.9.9")->text(8), QStringLiteral("-"));
    EXPECT_TRUE(p.flushPendingViewMarks());
    p.refresh(QString()); // and so does the panel's own
    ASSERT_NE(rowOf("9.9.9"), nullptr);
    EXPECT_NE(rowOf("9.9.9")->text(8), QStringLiteral("-"));
}

TEST_F(PanelTest, DueOnlyViewClearsFiltersAndTogglesBack)
{
    seed(varied());
    auto& p = makePanel();
    auto* view = child<QComboBox>("lista-mostrar");
    selectKey(view, QStringLiteral("recentes"));
    child<QLineEdit>("lista-pesquisa")->setText(QStringLiteral("joao"));
    p.showDueOnly(false);
    EXPECT_EQ(view->currentData().toString(), QStringLiteral("urgentes-atrasados"));
    EXPECT_TRUE(child<QLineEdit>("lista-pesquisa")->text().isEmpty());
    EXPECT_EQ(QSettings().value(QStringLiteral("banco/periodo")).toString(),
              QStringLiteral("urgentes-atrasados"));
    EXPECT_TRUE(shownUids().empty()); // no exam has a report deadline
    EXPECT_EQ(p.overdueExams() + p.dueSoonExams(), 0);
    p.showDueOnly(false);
    EXPECT_EQ(view->currentData().toString(), QStringLiteral("urgentes-atrasados"));
    p.showDueOnly(true);
    EXPECT_EQ(view->currentData().toString(), QStringLiteral("recentes"));
}

TEST_F(PanelTest, DeletingStudiesAreHiddenFromEveryView)
{
    seed(varied());
    auto& p = makePanel();
    qd::app::deletingStudyUids().uids = {QStringLiteral("1.2.1")};
    p.refresh(QString());
    EXPECT_EQ(rowOf("1.2.1"), nullptr);
    EXPECT_EQ(p.localStudyUids().count("1.2.1"), 1u); // still in the database
    qd::app::deletingStudyUids().uids.clear();
}

TEST_F(PanelTest, RowMenuActsOnTheCurrentRowOrTheSelection)
{
    seed(varied());
    auto& p = makePanel();
    QSignalSpy send(&p, &qd::app::DatabasePanel::sendRequested);
    QSignalSpy burn(&p, &qd::app::DatabasePanel::burnRequested);
    QSignalSpy sovra(&p, &qd::app::DatabasePanel::sovraRequested);
    QSignalSpy report(&p, &qd::app::DatabasePanel::reportRequested);
    QSignalSpy activated(&p, &qd::app::DatabasePanel::studyActivated);

    rowAction(QStringLiteral("Enviar para PACS..."))->trigger();
    EXPECT_EQ(send.count(), 0); // no current row
    rowAction(QStringLiteral("Laudar com o Sovra..."))->trigger();
    EXPECT_EQ(sovra.count(), 0); // empty selection

    QTreeWidget* list = tree();
    list->setCurrentItem(rowOf("1.2.3"));
    rowAction(QStringLiteral("Laudar com o Sovra..."))->trigger();
    ASSERT_EQ(sovra.count(), 1);
    EXPECT_EQ(sovra.at(0).at(0).toStringList(), QStringList{QStringLiteral("1.2.3")});

    list->clearSelection();
    rowOf("1.2.4")->setSelected(true);
    rowOf("1.2.2")->setSelected(true);
    rowAction(QStringLiteral("Laudar com o Sovra..."))->trigger();
    ASSERT_EQ(sovra.count(), 2);
    EXPECT_EQ(sovra.at(1).at(0).toStringList(),
              (QStringList{QStringLiteral("1.2.4"), QStringLiteral("1.2.2")}));
    p.findChild<QAction*>(QStringLiteral("lista-abrir-laudo"))->setEnabled(true);
    p.findChild<QAction*>(QStringLiteral("lista-abrir-laudo"))->trigger();
    EXPECT_EQ(report.count(), 0); // two studies selected
    EXPECT_EQ(p.findChild<QAction*>(QStringLiteral("lista-excluir"))->text(),
              QStringLiteral("Excluir 2 exames selecionados..."));

    rowAction(QStringLiteral("Salvar imagem ISO do CD..."))->trigger();
    ASSERT_EQ(burn.count(), 1);
    EXPECT_EQ(burn.at(0).at(0).toString(), p.currentStudyUid());
    EXPECT_TRUE(burn.at(0).at(1).toBool());

    emit list->itemActivated(rowOf("1.2.5"), 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("1.2.5"));
}

TEST_F(PanelTest, NeighboursAndVisibleRowsFollowTheListOrder)
{
    seed(varied());
    auto& p = makePanel();
    const Uids order = shownUids();
    EXPECT_EQ(p.studyUidAt(QString::fromStdString(order[1]), 1).toStdString(), order[2]);
    EXPECT_TRUE(p.studyUidAt(QString::fromStdString(order.back()), 1).isEmpty());
    EXPECT_TRUE(p.studyUidAt(QStringLiteral("nao.existe"), 0).isEmpty());
    tree()->topLevelItem(0)->setHidden(true);
    EXPECT_EQ(p.studyUidAt(QString::fromStdString(order[1]), -1).toStdString(), order[0]);
    const auto visible = p.visibleStudies();
    ASSERT_EQ(visible.size(), order.size() - 1);
    EXPECT_EQ(visible.front().studyUid, order[1]);
}

TEST_F(PanelTest, LivePanelsDropPanelsThatAreGone)
{
    {
        qd::app::DatabasePanel first(dataDir(), nullptr);
    }
    qd::app::DatabasePanel second(dataDir(), nullptr);
    EXPECT_EQ(qd::app::livePanels().size(), 1);
    EXPECT_EQ(qd::app::livePanels().front(), &second);
}

// --- imports of generated DICOM files through the panel's queue ---

TEST_F(PanelTest, FolderImportFillsTheListAndSelectsTheFirstStudy)
{
    makePanel().show();
    const std::filesystem::path source = dataDir().parent_path() / (dataDir().filename().string() + "-cd");
    qd::dbtest::FixtureSeries a;
    a.studyUid = "1.2.826.0.1.3680043.10.1.1";
    a.seriesUid = a.studyUid + ".1";
    a.images = 4;
    qd::dbtest::writeSeries(source / "a", a);
    qd::dbtest::FixtureSeries b = a;
    b.studyUid = "1.2.826.0.1.3680043.10.1.2";
    b.seriesUid = b.studyUid + ".1";
    b.patientName = "O'BRIEN^ANA";
    b.images = 2;
    qd::dbtest::writeSeries(source / "b", b);

    QSignalSpy finished(panel.get(), &qd::app::DatabasePanel::finished);
    QSignalSpy queued(panel.get(), &qd::app::DatabasePanel::importRequested);
    const QString folder = QString::fromStdString(source.string());
    panel->importFolder(folder + QStringLiteral("/"));
    panel->importFolder(folder); // the same folder, cleaned: ignored
    EXPECT_EQ(queued.count(), 1);
    ASSERT_TRUE(finished.wait(30000));
    const QString message = finished.at(0).at(0).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("6 imagem(ns) nova(s) de 2 estudo(s) importada(s) em ")))
        << message.toStdString();
    EXPECT_TRUE(panel->isQuietFinish());
    EXPECT_EQ(sorted(shownUids()), sorted({a.studyUid, b.studyUid}));
    EXPECT_FALSE(panel->currentStudyUid().isEmpty());
    EXPECT_EQ(rowOf(b.studyUid)->text(0), QStringLiteral("O'BRIEN ANA"));
    EXPECT_FALSE(tree()->isHidden());

    // Files imported again add nothing; an importFiles import keeps the current row.
    tree()->setCurrentItem(rowOf(b.studyUid));
    QSignalSpy imported(panel.get(), &qd::app::DatabasePanel::imported);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    panel->importFiles(files, QStringLiteral("Recebendo..."), QStringLiteral("receiver"));
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(
        finished.last().at(0).toString().startsWith(QStringLiteral("0 imagem(ns) nova(s) de 2 estudo(s)")));
    EXPECT_EQ(panel->currentStudyUid(), QString::fromStdString(b.studyUid));
    ASSERT_TRUE(QTest::qWaitFor([&] { return imported.count() == 1; }, 2000));
    EXPECT_EQ(imported.at(0).at(1).toString(), QStringLiteral("receiver"));
}

TEST_F(PanelTest, FolderWithoutImagesReportsIt)
{
    auto& p = makePanel();
    QTemporaryDir empty;
    QSignalSpy finished(&p, &qd::app::DatabasePanel::finished);
    p.importFolder(empty.path());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("Nenhuma imagem DICOM encontrada."));
    EXPECT_FALSE(p.isImportRunning());
}

} // namespace
