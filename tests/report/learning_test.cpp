// Learning the physician's rewrites of assistant drafts: the rewrite test and
// the alignment, numbers, regions, the learned list, the store per profile,
// learning once per saved text, and the preferences block.
#include "report/learn/learned_store.h"
#include "report/learn/learning_at_save.h"
#include "report/learn/rewrites.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Rewrites, WhichSentencesAreRewritesOfOneAnother)
{
    const struct
    {
        const char* draft;
        const char* final;
        bool pair;
    } cases[] = {
        {"Fígado de dimensões normais.", "Fígado com dimensões normais.", true},
        {"Sem derrame pleural.", "Pequeno derrame pleural.", false},    // negation on one side
        {"Nódulo de 5 mm.", "Nódulo de 5 mm e outro de 3 mm.", false},  // 1 number against 2
        {"Normal.", "Normal e preservado.", false},                     // one word
        {"Sem alterações.", "Sem alterações significativas.", false},   // only stop and negation words
        {"Achados para de como.", "Achados para de como mais.", false}, // shared words are stop words
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRewritePair(c.draft, c.final), c.pair) << c.draft << " / " << c.final;
}

TEST(Rewrites, NumbersAreCountedAndMasked)
{
    const struct
    {
        const char* text;
        int count;
        const char* masked;
    } cases[] = {
        {"1.234,5", 1, "X"},     {"10/12/2020", 3, "X/X/X"},         {"T2 e C5", 0, "T2 e C5"},
        {"2x3 cm", 1, "Xx3 cm"}, {"12mm e 1,2 cm", 2, "Xmm e X cm"}, {"-5 e 3a", 1, "-X e 3a"},
    };
    for (const auto& c : cases) {
        std::string masked;
        EXPECT_EQ(scanNumbers(c.text, &masked), c.count) << c.text;
        EXPECT_EQ(masked, c.masked) << c.text;
    }
}

TEST(Rewrites, AlignmentPairsOnlyRewrittenSentencesInsideGaps)
{
    const std::vector<std::string> draft = {"Fígado de dimensões normais. Baço normal.",
                                            "Rins sem cálculos."};
    const std::vector<std::string> final = {"Fígado com dimensões normais. Baço normal.",
                                            "Rins sem cálculos."};
    const std::vector<RewritePair> pairs = alignRewrites(draft, final);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].draft, "Fígado de dimensões normais.");
    EXPECT_EQ(pairs[0].final, "Fígado com dimensões normais.");
    EXPECT_TRUE(alignRewrites(draft, draft).empty());
    EXPECT_TRUE(alignRewrites({}, final).empty());
}

TEST(Rewrites, ExamRegions)
{
    const struct
    {
        const char* description;
        const char* key;
    } cases[] = {
        {"", ""},
        {"PET-CT CORPO INTEIRO", ""},
        {"TC DE CRÂNIO", "cranio"},
        {"RM DE SELA TÚRCICA", "cranio"},
        {"RM DE ATM", "face"},
        {"US CERVICAL", "coluna"},
        {"US DE PARTES MOLES CERVICAIS", "pescoco"},
        {"RX DE MÃOS", "mao"},
        {"RX DOS PÉS", "pe"},
        {"RX DE PERNA", ""},
        {"TC DE TÓRAX E ABDOME", "torax"},
        {"ANGIOTOMOGRAFIA DE CORONÁRIAS", "coracao"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(examRegion(c.description), c.key) << c.description;
    EXPECT_EQ(regionLabel("torax"), "Tórax");
    EXPECT_EQ(regionLabel("perna"), "perna");
    EXPECT_EQ(regionLabel(""), "Qualquer região");
}

TEST(LearnedItems, LearningCountsRepeatsReversesAndEvicts)
{
    const RewritePair ab{"Fígado de dimensões normais.", "Fígado com dimensões normais."};
    const RewritePair ba{ab.final, ab.draft};
    std::vector<LearnedItem> items;
    EXPECT_EQ(learnCorrections(items, {ab}, "CT", "abdome", "2025-01-01T00:00:00.000Z"), 1);
    EXPECT_EQ(learnCorrections(items, {ab}, "TC", "abdome", "2025-01-02T00:00:00.000Z"), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].vezes, 2);
    EXPECT_EQ(items[0].modalidade, "TC");
    EXPECT_EQ(items[0].id, learnedItemId("TC", "abdome", ab.draft));
    // The opposite preference replaces it.
    EXPECT_EQ(learnCorrections(items, {ba}, "TC", "abdome", "2025-01-03T00:00:00.000Z"), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].medico, ab.draft);
    EXPECT_EQ(items[0].vezes, 1);
    // The same report saved again counts nothing.
    std::set<std::string> ids;
    std::vector<LearnedItem> fresh;
    EXPECT_EQ(learnCorrections(fresh, {ab}, "TC", "", "t", &ids), 1);
    EXPECT_EQ(learnCorrections(fresh, {ab}, "TC", "", "t", &ids), 0);
    // Numbers, placeholders and markup are never learned.
    EXPECT_EQ(learnCorrections(fresh,
                               {{"Nódulo de 5 mm no fígado.", "Nódulo de 5 mm no lobo hepático."},
                                {"Paciente [removido] com fígado normal.", "Fígado normal no [removido]."},
                                {"Fígado <b>normal</b> hoje.", "Fígado normal hoje mesmo."}},
                               "TC", "", "t"),
              0);
    // At most 150 items: the least repeated and oldest goes.
    std::vector<LearnedItem> full;
    for (int i = 0; i < 150; ++i)
        full.push_back({"id" + std::to_string(i), "", "", "a", "b", 2, "t",
                        "2025-01-01T00:00:" + std::to_string(10 + i % 50)});
    full[7].vezes = 1;
    learnCorrections(full, {ab}, "TC", "", "2025-02-01T00:00:00.000Z");
    EXPECT_EQ(full.size(), 150u);
    EXPECT_TRUE(std::none_of(full.begin(), full.end(), [](const LearnedItem& i) { return i.id == "id7"; }));
}

TEST(LearnedItems, PreferencesAreChosenByRegionRepeatsAndSize)
{
    std::vector<LearnedItem> items = {
        {"1", "", "", "Assistente geral.", "Médico geral.", 9, "t", "2025-01-01"},
        {"2", "RM", "cranio", "Assistente crânio RM.", "Médico \"crânio\"\tRM.", 1, "t", "2025-01-01"},
        {"3", "", "joelho", "Joelho.", "Joelho médico.", 5, "t", "2025-01-01"},
        {"4", "", "cranio", std::string(700, 'a'), "x", 3, "t", "2025-01-01"},
        {"5", "", "cranio", std::string(700, 'b'), "y", 2, "t", "2025-01-01"},
    };
    const std::vector<LearnedItem> chosen = selectPreferences(items, "MR", "cranio", 8, 1200);
    std::vector<std::string> ids;
    for (const LearnedItem& i : chosen)
        ids.push_back(i.id);
    EXPECT_EQ(ids, std::vector<std::string>({"4", "2", "1"}));
    EXPECT_EQ(preferencesBlock({items[1]}),
              "<preferencias_redacao>\n- prefira \"Médico 'crânio' RM.\" a \"Assistente crânio RM.\"\n"
              "</preferencias_redacao>");
    EXPECT_EQ(preferencesBlock({}), "");
    EXPECT_TRUE(selectPreferences(items, "", "", 8, 1200).size() == 1u); // only the unbound item
}

class LearnedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
    }
    QTemporaryDir dir_;
    std::filesystem::path folder_;
};

TEST_F(LearnedFiles, TheStoreKeepsItsProfileAndReadsDefensively)
{
    EXPECT_EQ(learnedProfileIdFor(QStringLiteral("   ")), QStringLiteral("local"));
    EXPECT_EQ(learnedProfileIdFor(QStringLiteral(" ana ")), learnedProfileIdFor(QStringLiteral("ana")));
    EXPECT_TRUE(learnedProfileIdFor(QStringLiteral("ana")).startsWith(QStringLiteral("u-")));
    EXPECT_EQ(learnedProfileIdFor(QStringLiteral("ana")).size(), 26);
    EXPECT_EQ(LearnedStore(folder_, QStringLiteral("_ é")).profile(), QStringLiteral("local"));

    const LearnedStore store(folder_, learnedProfileIdFor(QStringLiteral("ana")));
    EXPECT_TRUE(store.load()->empty());
    write(store.filePath(),
          QStringLiteral(
              "{\"ferramenta\": \"sovra_aprende\", \"schemaVersion\": 1, \"perfil\": \"%1\", \"itens\": ["
              "{\"sovra\": \"Fígado de aspecto habitual.\", \"medico\": \"Fígado normal sem nada.\", "
              "\"vezes\": "
              "\"3\"},"
              "{\"sovra\": \"Fígado de aspecto habitual.\", \"medico\": \"outro\", \"vezes\": 7},"
              "{\"sovra\": \"Cisto de 3 mm.\", \"medico\": \"Cisto pequeno.\"}]}")
              .arg(store.profile())
              .toUtf8());
    const std::optional<std::vector<LearnedItem>> items = store.load();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u); // duplicate id and a number dropped
    EXPECT_EQ(items->front().vezes, 1);

    // Another profile's file copied in is refused, nothing rewritten.
    const LearnedStore local(folder_, QStringLiteral("local"));
    QFile::copy(store.filePath(), local.filePath());
    QString error;
    EXPECT_FALSE(local.load(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("inválido")));

    ASSERT_TRUE(store.save(*items));
    ASSERT_TRUE(store.save(*items));
    EXPECT_TRUE(QFile::exists(store.filePath() + ".bak"));
    ASSERT_TRUE(store.save(*items, nullptr, true));
    EXPECT_FALSE(QFile::exists(store.filePath() + ".bak"));
    EXPECT_TRUE(store.removeAll());
    EXPECT_FALSE(QFile::exists(store.filePath()));
}

TEST_F(LearnedFiles, ASavedReportTeachesItsRewritesOnce)
{
    QSettings().setValue(QStringLiteral("sovra/aprenderCorrecoes"), true);
    const QString report = dir_.filePath(QStringLiteral("Laudos/abc.html"));
    const QStringList draft = {
        QStringLiteral("Fígado de dimensões normais. Paciente Fulano Tal com baço normal."),
        QStringLiteral("Rins sem cálculos.")};
    keepAssistantDraftCopy(report, draft, true);
    EXPECT_TRUE(QFile::exists(report + ".sovra"));
    const IdentifierScrubber scrub = [](const QString& text, const QStringList& terms) {
        QString out = text;
        for (const QString& t : terms)
            out.replace(t, QStringLiteral("[removido]"), Qt::CaseInsensitive);
        return out;
    };
    const auto learn = [&](const QStringList& finalLines) {
        LearningAtSave in;
        in.reportPath = report;
        in.storeFolder = learnedStoreDir(folder_);
        in.profile = QStringLiteral("local");
        in.finalLines = finalLines;
        in.modality = QStringLiteral("CT");
        in.examDescription = QStringLiteral("TC DE ABDOME");
        in.terms = identifyingTerms(QStringLiteral("FULANO^TAL"), {}, {}, {}, {}, {});
        return learnAtReportSave(in, scrub, {});
    };
    const QStringList final = {
        QStringLiteral("Fígado com dimensões normais. Paciente Fulano Tal com baço sem nada."),
        QStringLiteral("Rins sem cálculos.")};
    EXPECT_EQ(learn(final), 1); // the sentence with the name is scrubbed and dropped
    EXPECT_EQ(learn(final), 0); // the same text again: the marker stops it
    const QStringList edited = final + QStringList{QStringLiteral("Bexiga normal.")};
    EXPECT_EQ(learn(edited), 0); // the same pair again is not counted twice
    const std::optional<std::vector<LearnedItem>> items =
        LearnedStore(learnedStoreDir(folder_), QStringLiteral("local")).load();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().medico, "Fígado com dimensões normais.");
    EXPECT_EQ(items->front().regiao, "abdome");
    EXPECT_EQ(
        learnedWritingPreferences(learnedStoreDir(folder_), QStringLiteral("local"), true,
                                  QStringLiteral("CT"), QStringLiteral("TC DO ABDOME TOTAL")),
        QStringLiteral(
            "<preferencias_redacao>\n- prefira \"Fígado com dimensões normais.\" a \"Fígado de dimensões "
            "normais.\"\n</preferencias_redacao>"));
    EXPECT_TRUE(learnedWritingPreferences(learnedStoreDir(folder_), QStringLiteral("local"), false,
                                          QStringLiteral("CT"), QStringLiteral("TC DO ABDOME TOTAL"))
                    .isEmpty());
    // Learning off: the copy goes, nothing is learned.
    QSettings().setValue(QStringLiteral("sovra/aprenderCorrecoes"), false);
    keepAssistantDraftCopy(report, draft, false);
    EXPECT_FALSE(QFile::exists(report + ".sovra"));
    EXPECT_EQ(learn(edited), 0);
}

} // namespace
