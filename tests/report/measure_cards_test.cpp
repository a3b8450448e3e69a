// Measurement cards: the cards file (round trip, defaults of a hand-edited
// file, deletion with its backup), the lesion grouping and type rules, and
// the cards panel in a real report window offscreen: modes, edits, insertion
// into "Achados:" with one undo, copy, hiding and the debounced save.
#include "platform/atomic_file.h"
#include "report/editor/measure_cards_panel.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_services.h"
#include "report/store/card_store.h"
#include "report/store/report_files.h"
#include "report/text/card_grouping.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qd::report::medidalaudo;
using qd::app::MeasureCardsPanel;
using qd::app::ReportDialog;

Cartao card(const std::string& id, std::vector<double> mm, const std::string& place = std::string())
{
    Cartao c;
    c.id = id;
    c.uids = {id};
    c.serieUid = "1.2.3.4";
    c.serie = 3;
    c.imagem = 42;
    c.plano = -1;
    c.medidoMm = std::move(mm);
    c.chaveDoLocal = place;
    c.local = place.empty() ? std::string() : organName(place, 0);
    c.localSugerido = !place.empty();
    return c;
}

// Replaces a line edit's text by typing, as the physician would.
void typeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CardsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Laudos/0123456789abcdef.html.medidas"));
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(CardsFile, SavedCardsComeBackEqual)
{
    Cartao grouped = card("a1", {21.0, 14.5}, "rim_d");
    grouped.uids = {"a1", "a2"};
    grouped.tipo = "cisto";
    grouped.tipoSugerido = true;
    grouped.observacao = "lesão 1";
    grouped.anterior = "Anterior (02/01/2025): 19 × 13 mm";
    grouped.frase = "Cisto no rim direito medindo 2,1 × 1,5 cm.";
    grouped.marcado = false;
    grouped.daIa = true;
    grouped.ordem = 7;
    Cartao single = card("b1", {8.0}, "figado");
    single.forma = 0;
    single.centro = std::array<double, 3>{-12.5, 40.25, -310.0};
    single.medida = "0,8 cm";
    single.medidaEditada = true;
    single.fraseEditada = true;
    ASSERT_TRUE(saveCards(path_, {grouped, single}));

    const std::vector<Cartao> back = loadCards(path_);
    ASSERT_EQ(back.size(), 2u);
    const auto same = [](const Cartao& a, const Cartao& b) {
        return a.id == b.id && a.uids == b.uids && a.serieUid == b.serieUid && a.serie == b.serie &&
               a.imagem == b.imagem && a.plano == b.plano && a.medidoMm == b.medidoMm &&
               a.medida == b.medida && a.medidaEditada == b.medidaEditada && a.tipo == b.tipo &&
               a.tipoSugerido == b.tipoSugerido && a.chaveDoLocal == b.chaveDoLocal && a.local == b.local &&
               a.localSugerido == b.localSugerido && a.observacao == b.observacao &&
               a.anterior == b.anterior && a.frase == b.frase && a.fraseEditada == b.fraseEditada &&
               a.marcado == b.marcado && a.daIa == b.daIa && a.ordem == b.ordem && a.forma == b.forma &&
               a.centro == b.centro;
    };
    EXPECT_TRUE(same(back[0], grouped));
    EXPECT_TRUE(same(back[1], single));
    // "forma" and "centro" are written only when set.
    const QJsonObject first = toJson(grouped);
    EXPECT_FALSE(first.contains(QStringLiteral("forma")));
    EXPECT_FALSE(first.contains(QStringLiteral("centro")));
}

TEST_F(CardsFile, HandEditedFilesReadWithTheirDefaults)
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    writeFile(path_, R"({"versao": 7, "cartoes": [
        {"id": "a", "ordem": 3.9, "centro": [1, 2]},
        12, "texto",
        {"id": "b", "marcado": false, "plano": 1.5, "forma": 2, "centro": [1, 2, 3, 4]},
        {"id": "c", "uids": ["x", 5], "medidoMm": [12, "doze"], "centro": [1, "2", 3], "serie": "3"}]})");
    const std::vector<Cartao> cards = loadCards(path_);
    ASSERT_EQ(cards.size(), 3u); // the number and the string are skipped
    EXPECT_EQ(cards[0].ordem, 3);
    EXPECT_TRUE(cards[0].marcado);
    EXPECT_EQ(cards[0].plano, -1);
    EXPECT_EQ(cards[0].forma, -1);
    EXPECT_FALSE(cards[0].centro);
    EXPECT_FALSE(cards[1].marcado);
    EXPECT_EQ(cards[1].plano, -1); // not a whole number
    EXPECT_EQ(cards[1].forma, 2);
    EXPECT_FALSE(cards[1].centro);
    EXPECT_EQ(cards[2].uids, (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(cards[2].medidoMm, (std::vector<double>{12, 0}));
    EXPECT_FALSE(cards[2].centro);
    EXPECT_EQ(cards[2].serie, 0);
}

TEST_F(CardsFile, EmptyListsDeleteAndDamagedFilesFallBack)
{
    EXPECT_FALSE(saveCards(QString(), {card("a", {5})}));
    EXPECT_TRUE(saveCards(path_, {})); // nothing there: fine
    ASSERT_TRUE(saveCards(path_, {card("a", {5})}));
    ASSERT_TRUE(saveCards(path_, {card("a", {5}), card("b", {6})}));
    // A damaged file reads its last good copy instead of losing the cards.
    writeFile(path_, "{\"cartoes\": [");
    EXPECT_EQ(loadCards(path_).size(), 1u);
    // The empty list takes the backup along: the cards never come back.
    ASSERT_TRUE(saveCards(path_, {}));
    EXPECT_FALSE(QFile::exists(path_));
    EXPECT_FALSE(QFile::exists(qd::platform::backupPathOf(path_)));
    EXPECT_TRUE(loadCards(path_).empty());
}

TEST(CardSettings, RememberedTypesAndSortOrder)
{
    QSettings().remove(QStringLiteral("medidas/laudoTipo"));
    rememberType("rim_d", "cisto");
    EXPECT_EQ(rememberedType("rim_d"), "cisto");
    QSettings().setValue(QStringLiteral("medidas/laudoTipo/figado"), QStringLiteral("tumor-qualquer"));
    EXPECT_EQ(rememberedType("figado"), ""); // no longer a type of the vocabulary
    EXPECT_EQ(rememberedType(""), "");
    QSettings().remove(QStringLiteral("medidas/laudoTipo"));

    std::vector<Cartao> cards = {card("1", {5}, "rim_e"), card("2", {5}), card("3", {5}, "figado"),
                                 card("4", {5}, "figado")};
    cards[2].imagem = 50;
    cards[3].imagem = 10;
    sortCards(cards);
    std::string order;
    for (const Cartao& c : cards)
        order += c.id;
    EXPECT_EQ(order, "4312"); // liver (image 10, then 50), kidney, then a free place
    EXPECT_EQ(cardUids(cards), (std::set<std::string>{"1", "2", "3", "4"}));
}

std::array<Ponto3, 2> seg(Ponto3 a, Ponto3 b)
{
    return {a, b};
}

// A ruler or two-axis measurement in volume coordinates (mm).
Candidato segment(const std::string& id, int forma, int axis, int slice,
                  std::vector<std::array<Ponto3, 2>> segs, const std::string& series = "s1")
{
    Candidato c;
    c.id = id;
    c.serieUid = series;
    c.forma = forma;
    c.eixo = axis;
    c.corte = slice;
    c.segmentos = segs;
    for (const auto& s : segs) {
        const double dx = s[1][0] - s[0][0], dy = s[1][1] - s[0][1], dz = s[1][2] - s[0][2];
        c.valores.push_back(std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    const auto& first = segs.front();
    c.centro = {(first[0][0] + first[1][0]) / 2, (first[0][1] + first[1][1]) / 2,
                (first[0][2] + first[1][2]) / 2};
    return c;
}

TEST(CardGrouping, MeasurementsOfOneLesion)
{
    // A lesion around (0, 0, 100): two crossing axial rulers, a coronal
    // craniocaudal ruler through it, a parallel ruler, a far ruler and
    // another series' ruler.
    const std::vector<Candidato> all = {
        segment("ap", 0, 2, 40, {seg({-10, 0, 100}, {10, 0, 100})}),
        segment("parallel", 0, 2, 40, {seg({-10, 1, 100}, {10, 1, 100})}),
        segment("lr", 0, 2, 40, {seg({0, -6, 100}, {0, 6, 100})}),
        segment("far", 0, 2, 40, {seg({30, -6, 100}, {30, 6, 100})}),
        segment("cc", 0, 1, 12, {seg({0, 0, 92}, {0, 0, 108})}),
        segment("other", 0, 2, 40, {seg({0, -5, 100}, {0, 5, 100})}, "s2"),
    };
    EXPECT_EQ(groupSameLesion(all, 0, {}), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(groupValues(all, {0, 2, 4}), (std::vector<double>{20, 16, 12}));
    // Already on a card: the rulers find no partner among the used ones.
    EXPECT_EQ(groupSameLesion(all, 0, {"lr", "cc"}), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(groupSameLesion(all, 99, {}).empty());

    // A lone ruler takes a two-axis measurement of another plane; the
    // two-axis one, starting, takes the ruler.
    const std::vector<Candidato> pair = {
        segment("axial", 0, 2, 40, {seg({0, -8, 100}, {0, 8, 100})}),
        segment("coronal", 1, 1, 12, {seg({0, 0, 90}, {0, 0, 110}), seg({-7, 0, 100}, {7, 0, 100})}),
    };
    EXPECT_EQ(groupSameLesion(pair, 0, {}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(groupSameLesion(pair, 1, {}), (std::vector<std::size_t>{1, 0}));
}

TEST(CardTypes, DensityContrastAndSuggestion)
{
    const Densidade cyst = densitySummary(std::vector<double>{2, 4, 6, 8, 5, 3, 7, 5, std::nan("")});
    EXPECT_EQ(cyst.n, 8);
    EXPECT_DOUBLE_EQ(cyst.media, 5.0);
    EXPECT_DOUBLE_EQ(cyst.minimo, 2.0);
    const Densidade stone{12, 420, 60, 260};
    const Densidade fewSamples{7, 5, 2, 1};
    const struct
    {
        const char* modality;
        bool plain;
        Densidade d;
        const char* place;
        const char* type;
    } rows[] = {
        {"CT", true, cyst, "figado", "cisto"},
        {"CT", false, cyst, "figado", ""},
        {"MR", true, cyst, "figado", ""},
        {"CT", true, fewSamples, "figado", ""},
        {"CT", true, stone, "rim_d", "calculo"},
        {"CT", true, stone, "figado", "calcificacao"},
        {"CT", true, cyst, "vesicula", ""},
        {"CT", true, stone, "adrenal_e", ""},
        {"CT", true, cyst, "", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(suggestType(r.modality, r.plain, r.d, r.place), r.type) << r.modality << " " << r.place;

    const struct
    {
        std::map<std::string, std::string> tags;
        int status;
    } contrast[] = {
        {{{"SeriesDescription", "ABDOME SEM CONTRASTE"}}, 0},
        {{{"SeriesDescription", "Abdome fase portal"}}, 1},
        {{{"SeriesDescription", "ABDOME FASE PORTAL sem contraste"}}, 1}, // the phase wins
        {{{"ContrastBolusAgent", "OMNIPAQUE 350"}, {"SeriesDescription", "sem contraste"}}, 1},
        {{{"ContrastBolusAgent", "NONE"}, {"SeriesDescription", "TORAX"}}, 2},
        {{{"ProtocolName", "Cranio s/ contraste"}}, 0},
    };
    for (const auto& c : contrast)
        EXPECT_EQ(contrastStatus(c.tags), c.status);
    EXPECT_TRUE(withoutContrast(true, 0, false, 2));
    EXPECT_FALSE(withoutContrast(true, 2, false, 2)); // nothing says "without"
    EXPECT_FALSE(withoutContrast(false, 0, false, 2));
    EXPECT_FALSE(withoutContrast(true, 0, true, 2));
    EXPECT_TRUE(withoutContrast(true, 2, false, 0));
}

class CardsPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        QSettings().remove(QStringLiteral("medidas"));
        saved_ = qd::app::reportServices();
        folder_ = std::filesystem::path(dir_.path().toStdString()) / "Laudos";
        qd::app::reportServices().dataFolder = [this] {
            return std::filesystem::path(dir_.path().toStdString());
        };
        qd::app::reportServices().ask = [](QWidget*, const qd::app::ReportQuestion& q) {
            return q.defaultButton;
        };
        context_.studyUid = QStringLiteral("1.2.826.0.1.3680043.2.7");
        context_.patientName = QStringLiteral("Maria das Dores");
        context_.examDescription = QStringLiteral("TC de abdome");
        store_ = storePath(qd::app::pathText(qd::app::reportHtmlPath(folder_, context_.studyUid)));
    }
    void TearDown() override
    {
        qd::app::reportServices() = saved_;
        QSettings().remove(QStringLiteral("medidas"));
        QLocale::setDefault(QLocale::c());
    }
    // A report window with "Achados:" and "Impressão:" and its cards panel.
    std::unique_ptr<ReportDialog> openReport(MeasureCardsPanel** panel)
    {
        auto dialog = std::make_unique<ReportDialog>(context_, folder_);
        QTextCursor c(dialog->editor()->document());
        c.movePosition(QTextCursor::End);
        for (const auto& [level, text] :
             {std::pair{3, "Achados:"}, std::pair{0, "Fígado de dimensões normais."},
              std::pair{3, "Impressão:"}, std::pair{0, "Sem alterações agudas."}}) {
            QTextBlockFormat f;
            f.setHeadingLevel(level);
            c.insertBlock(f, QTextCharFormat());
            c.insertText(QString::fromUtf8(text));
        }
        dialog->editor()->document()->clearUndoRedoStacks();
        *panel = new MeasureCardsPanel(store_, dialog.get());
        dialog->setMeasureCards(*panel, [] {});
        dialog->show();
        return dialog;
    }
    static QStringList blocks(const ReportDialog& d)
    {
        QStringList out;
        for (QTextBlock b = d.editor()->document()->firstBlock(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

    QTemporaryDir dir_;
    qd::app::ReportServices saved_;
    std::filesystem::path folder_;
    qd::app::ReportContext context_;
    QString store_;
};

TEST_F(CardsPanel, OneCardThenTwoAndTheirSentences)
{
    MeasureCardsPanel* panel = nullptr;
    auto dialog = openReport(&panel);
    EXPECT_TRUE(panel->isHidden()); // no card yet
    EXPECT_FALSE(dialog->pullMeasuresButton()->isHidden());

    Cartao kidney = card("m1", {21.0, 14.0}, "rim_d");
    kidney.tipo = "cisto";
    kidney.marcado = true;
    panel->addCards({kidney});
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Medida → laudo"));
    EXPECT_TRUE(panel->listArea()->isHidden());
    EXPECT_TRUE(panel->insertMarkedButton()->isHidden());
    EXPECT_EQ(panel->phraseEdit()->toPlainText(),
              QStringLiteral("Cisto no rim direito medindo 2,1 × 1,4 cm (série 3, imagem 42)."));
    EXPECT_EQ(panel->measureEdit()->text(), QStringLiteral("2,1 × 1,4 cm"));
    EXPECT_EQ(panel->measuredLabel()->text(), QStringLiteral("medido: 2,1 × 1,4 cm"));
    EXPECT_FALSE(panel->placeMark()->isHidden()); // the place is a suggestion

    Cartao liver = card("m2", {8.0}, "figado");
    liver.marcado = true;
    panel->addCards({liver});
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Medidas → laudo (2)"));
    EXPECT_FALSE(panel->listArea()->isHidden());
    EXPECT_EQ(panel->insertMarkedButton()->text(), QStringLiteral("Inserir 2 marcadas"));
    EXPECT_EQ(panel->current(), 1);
    EXPECT_EQ(panel->rows().size(), 2);

    // The same measurement again: no second card; its card becomes current.
    panel->addCards({card("m1", {21.0, 14.0}, "rim_d")});
    EXPECT_EQ(panel->cards().size(), 2u);
    EXPECT_EQ(panel->current(), 0);

    // Unmarking both disables "insert marked" and "copy".
    for (QWidget* row : panel->rows())
        row->findChild<QCheckBox*>()->click();
    EXPECT_FALSE(panel->insertMarkedButton()->isEnabled());
    EXPECT_FALSE(panel->copyButton()->isEnabled());
    EXPECT_EQ(panel->insertMarkedButton()->toolTip(),
              QStringLiteral("Marque ao menos uma frase para inserir"));
}

TEST_F(CardsPanel, EditsFollowTheFieldsUntilThePhraseIsTyped)
{
    MeasureCardsPanel* panel = nullptr;
    auto dialog = openReport(&panel);
    Cartao c = card("m1", {12.0, 8.0}, "figado");
    c.tipo = "cisto";
    c.tipoSugerido = true;
    panel->addCards({c});
    // A suggested type stays out of the sentence until confirmed.
    EXPECT_EQ(panel->phraseEdit()->toPlainText(),
              QStringLiteral("Fígado: 1,2 × 0,8 cm (série 3, imagem 42)."));
    panel->typeMark()->click();
    EXPECT_FALSE(panel->cards()[0].tipoSugerido);
    EXPECT_TRUE(panel->typeMark()->isHidden());
    EXPECT_EQ(panel->phraseEdit()->toPlainText(),
              QStringLiteral("Cisto no fígado medindo 1,2 × 0,8 cm (série 3, imagem 42)."));

    // Places: the English label of an entry sets its key; other wording clears it.
    panel->placeCombo()->setEditText(QStringLiteral("right kidney"));
    EXPECT_EQ(panel->cards()[0].chaveDoLocal, "rim_d");
    panel->placeCombo()->setEditText(QStringLiteral("Right Kidney"));
    EXPECT_EQ(panel->cards()[0].chaveDoLocal, "");
    panel->placeCombo()->setEditText(QStringLiteral("rim direito"));
    EXPECT_EQ(panel->cards()[0].chaveDoLocal, "rim_d");

    // The measurement typed differently, then back to the measured text.
    typeOver(panel->measureEdit(), QStringLiteral("1,5 x 0,8 cm"));
    EXPECT_TRUE(panel->cards()[0].medidaEditada);
    EXPECT_TRUE(panel->measuredLabel()->text().startsWith(QStringLiteral("editado — medido:")));
    typeOver(panel->measureEdit(), QStringLiteral("1,2 × 0,8 cm"));
    EXPECT_FALSE(panel->cards()[0].medidaEditada);
    EXPECT_EQ(panel->measuredLabel()->text(), QStringLiteral("medido: 1,2 × 0,8 cm"));

    // A typed phrase no longer follows the fields; "↻" rebuilds it.
    panel->phraseEdit()->setPlainText(QStringLiteral("Cisto simples no rim direito."));
    EXPECT_TRUE(panel->cards()[0].fraseEditada);
    EXPECT_FALSE(panel->redoButton()->isHidden());
    panel->typeCombo()->setEditText(QStringLiteral("nódulo"));
    EXPECT_EQ(panel->cards()[0].frase, "Cisto simples no rim direito.");
    panel->redoButton()->click();
    EXPECT_TRUE(panel->redoButton()->isHidden());
    EXPECT_EQ(panel->cards()[0].frase, "Nódulo no rim direito medindo 1,2 × 0,8 cm (série 3, imagem 42).");

    // The edits reach the cards file 400 ms after the last one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loadCards(store_).size() == 1 && loadCards(store_)[0].tipo == "nódulo"; }, 3000));
}

TEST_F(CardsPanel, InsertedSentencesLandInTheFindingsAsOneUndoStep)
{
    MeasureCardsPanel* panel = nullptr;
    auto dialog = openReport(&panel);
    Cartao a = card("m1", {21.0, 14.0}, "rim_d");
    a.tipo = "cisto";
    Cartao b = card("m2", {8.0}, "figado");
    b.tipo = "nódulo";
    b.daIa = true;
    panel->addCards({a, b});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(store_); }, 2000));

    // The report refusing the sentences leaves the cards alone.
    const auto keep = panel->insertPhrases;
    panel->insertPhrases = [](const QList<QString>&, const QList<bool>&) { return 0; };
    EXPECT_EQ(panel->insertMarked(), 0);
    EXPECT_EQ(panel->cards().size(), 2u);
    panel->insertPhrases = keep;

    EXPECT_EQ(panel->insertMarked(), 2);
    EXPECT_EQ(blocks(*dialog).mid(blocks(*dialog).indexOf(QStringLiteral("Achados:"))),
              (QStringList{QStringLiteral("Achados:"), QStringLiteral("Fígado de dimensões normais."),
                           QStringLiteral("Cisto no rim direito medindo 2,1 × 1,4 cm (série 3, imagem 42)."),
                           QStringLiteral("Nódulo no fígado medindo 0,8 cm (série 3, imagem 42)."),
                           QStringLiteral("Impressão:"), QStringLiteral("Sem alterações agudas.")}));
    // The inserted ones leave; the panel hides and the cards file goes.
    EXPECT_TRUE(panel->cards().empty());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(QFile::exists(store_));
    // The types chosen by hand are remembered for their places.
    EXPECT_EQ(rememberedType("rim_d"), "cisto");
    EXPECT_EQ(rememberedType("figado"), "nodulo");

    dialog->editor()->document()->undo();
    EXPECT_FALSE(blocks(*dialog).join(QLatin1Char('\n')).contains(QStringLiteral("Cisto no rim direito")));
    EXPECT_FALSE(blocks(*dialog).join(QLatin1Char('\n')).contains(QStringLiteral("Nódulo no fígado")));
}

TEST_F(CardsPanel, CopyHideRevealAndReopen)
{
    MeasureCardsPanel* panel = nullptr;
    {
        auto dialog = openReport(&panel);
        Cartao a = card("m1", {21.0, 14.0}, "rim_d");
        Cartao b = card("m2", {8.0}, "figado");
        panel->addCards({a, b});
        panel->copyButton()->click();
        EXPECT_EQ(
            QApplication::clipboard()->text(),
            QStringLiteral(
                "Rim direito: 2,1 × 1,4 cm (série 3, imagem 42).\nFígado: 0,8 cm (série 3, imagem 42)."));
        EXPECT_EQ(panel->copyButton()->toolTip(), QStringLiteral("Copiado: 2 frases. Cole no laudo."));

        panel->hideButton()->click();
        EXPECT_TRUE(panel->isHidden());
        panel->revealIfPending(); // the window came back: still hidden by the physician
        EXPECT_TRUE(panel->isHidden());
        panel->addCards({card("m3", {30.0})});
        EXPECT_FALSE(panel->isHidden());

        // Inserting the current last card makes the one before it current.
        panel->setCurrent(2);
        EXPECT_EQ(panel->insertCard(2), 1);
        EXPECT_EQ(panel->current(), 1);
    }
    // Closed and opened again: the pending cards come back from the file.
    auto again = openReport(&panel);
    ASSERT_EQ(panel->cards().size(), 2u);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->cards()[0].id, "m1");
}

} // namespace
