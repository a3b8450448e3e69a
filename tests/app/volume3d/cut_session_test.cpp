// The cut bar's session as a pure model, and the angio-CT status sentences.
#include "app/volume3d/angio_sentences.h"
#include "app/volume3d/cut_session.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using qd::app::CutSession;

TEST(CutSession, TheBaselineFollowsTheHistory)
{
    // Steps as (event, applied after it, recorded after it) with what the bar
    // allows afterwards.
    struct Step
    {
        const char* what;
        unsigned applied;
        unsigned recorded;
        bool undo;
        bool redo;
    };
    CutSession s;
    s.start(2); // two cuts of an earlier session
    const Step steps[] = {
        {"scissors on", 2, 2, false, false},
        {"a cut", 3, 3, true, false},
        {"bar undo", 2, 3, false, true},
        {"menu undo below the baseline", 1, 3, false, true},
        {"a new cut", 2, 2, true, false},
        {"menu restore", 0, 0, false, false},
        {"a cut after the restore", 1, 1, true, false},
    };
    for (const Step& step : steps) {
        s.follow(step.applied);
        EXPECT_EQ(s.canUndo(step.applied), step.undo) << step.what;
        EXPECT_EQ(CutSession::canRedo(step.applied, step.recorded), step.redo) << step.what;
    }
    // "Cancelar" now truncates to 0: the cut made after the menu's restore
    // goes with the session.
    EXPECT_EQ(s.baseline(), 0u);
}

TEST(AngioSentences, NumbersFollowTheLocaleAndMissingKeysReadZero)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(qd::app::angioSentence({{QStringLiteral("vasos_ml"), 12.3},
                                      {QStringLiteral("pecas_de_vaso"), 3},
                                      {QStringLiteral("hu_medio_no_lumen"), 288}}),
              QStringLiteral("Angio-TC: 12,3 ml de vasos em 3 peças (contraste médio 288 HU)."));
    EXPECT_EQ(qd::app::angioSentence({}),
              QStringLiteral("Angio-TC: 0,0 ml de vasos em 0 peças (contraste médio 0 HU)."));

    const QJsonObject answer{{QStringLiteral("vasos_ml"), 4.26},
                             {QStringLiteral("pecas_de_vaso"), 2},
                             {QStringLiteral("deslocamento_mm"), 1.04},
                             {QStringLiteral("osso_coincidente_pct"), 97},
                             {QStringLiteral("veias_removidas_ml"), 3.0}};
    const QString base = QStringLiteral("Subtração: 4,3 ml de vasos em 2 peças; séries alinhadas com "
                                        "deslocamento de 1,0 mm (osso coincidente 97%).");
    EXPECT_EQ(qd::app::subtractionSentence(answer, false), base);
    EXPECT_EQ(qd::app::subtractionSentence(answer, true),
              base + QStringLiteral(" Veias: 3,0 ml tirados com a fase venosa."));
    QJsonObject failed = answer;
    failed.remove(QStringLiteral("veias_removidas_ml"));
    failed.insert(QStringLiteral("fase_venosa_erro"), QStringLiteral("Sem fase venosa."));
    EXPECT_EQ(qd::app::subtractionSentence(failed, true), base + QStringLiteral(" Sem fase venosa."));
    EXPECT_EQ(qd::app::subtractionSentence(failed, false), base);
    QLocale::setDefault(QLocale::c());
}

} // namespace
