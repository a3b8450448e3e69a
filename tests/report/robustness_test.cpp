// Every engine takes any bytes: report fragments cut at random places
// (through UTF-8 characters too), mixed with stray bytes, never crash,
// throw or hand out offsets outside the text.
#include "report/checks/report_checks.h"
#include "report/critical/critical_matcher.h"
#include "report/critical/critical_table.h"
#include "report/text/card_sentence.h"
#include "report/text/evidence_match.h"
#include "report/text/measure_check.h"
#include "report/text/volume_notes.h"
#include "report/text/word_diff.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace qd::report;

TEST(Robustness, CutAndMixedReports)
{
    const std::vector<std::string> pedacos = {
        "Nódulo de 12 x 8 mm no lobo superior direito (se 3, im 45). ",
        "INDICAÇÃO CLÍNICA:\nPesquisa de TEP.\n",
        "Sem derrame pleural, pneumotórax à direita.\r\n",
        "BI-RADS 4A; LR-TIV; TR3; CAD-RADS N. ",
        "Cisto de 3, 5 cm; 10, 12, 14 mm; entre 10 e 12 mm; vinte e dois milímetros. ",
        "IMPRESSÃO:\nRim esquerdo com cálculo.\n",
        "xx,x ??? ____ [lado] {nome} ",
        "Pneumoto\xCC\x81rax hipertensivo?\n",
        "\xE9\xF0\x9F\xC3 \xE2\x80\xA8 \xC2\xA0 × ≤ ",
        "medindo até 1,5 cm; menor que 10 mm; cortes de 1 mm; que media 8 mm para 9 mm. ",
    };
    const critico::Config& cfg = []() -> const critico::Config& {
        static const critico::Config c = critico::shippedConfig();
        return c;
    }();
    medidas::MedidaImagem m;
    m.id = "v0|1|2|0";
    m.tipo = "régua";
    m.valoresMm = {12};
    m.lado = 1;
    m.orgao = "rim";
    m.exigeCitacao = true;
    QRandomGenerator rng(2024);
    for (int rodada = 0; rodada < 300; ++rodada) {
        std::string t;
        const int n = rng.bounded(1, 8);
        for (int k = 0; k < n; ++k) {
            t += pedacos[static_cast<std::size_t>(rng.bounded(static_cast<int>(pedacos.size())))];
        }
        t.resize(static_cast<std::size_t>(rng.bounded(static_cast<int>(t.size()) + 1)));
        for (const medidas::MedidaTexto& x : medidas::extractMeasures(t)) {
            ASSERT_LE(x.inicio, x.fim);
            ASSERT_LE(x.fim, t.size());
        }
        for (const medidas::SugestaoVolume& s : medidas::volumeSuggestions(t)) {
            ASSERT_LE(s.posicao, t.size());
        }
        EXPECT_EQ(medidas::insertVolumes(medidas::insertVolumes(t)), medidas::insertVolumes(t));
        const ConferenciaMedidas c = compareCitedMeasures(t, {m});
        ASSERT_LE(c.itens.size(), c.citadas.size());
        for (const critico::Ocorrencia& o : critico::findMatches(cfg, t)) {
            ASSERT_LE(o.fim, t.size());
            ASSERT_LE(o.trecho.size(), 163u);
        }
        verificador::Entrada e;
        e.texto = t;
        e.titulo = t.substr(0, t.size() / 3);
        e.inicioCorpo = static_cast<std::uint64_t>(rng.bounded(static_cast<int>(t.size()) + 10));
        e.pedido = t.substr(t.size() / 2);
        e.exameAberto.estudoUid = "1";
        e.exameAberto.descricao = t.substr(0, t.size() / 4);
        e.medidas = {m};
        e.radsSalvos = {verificador::RadsSalvo{t.substr(t.size() / 5), {t}}};
        e.sugestoes = {{verificador::kNoPosition, 3}, {5, 2}};
        for (const verificador::Aviso& a : verificador::runChecks(e)) {
            if (a.inicio != verificador::kNoPosition && a.fim != verificador::kNoPosition) {
                ASSERT_LE(a.fim, t.size() + 0u);
            }
        }
        const QString q = QString::fromUtf8(t.data(), static_cast<int>(t.size()));
        vinculos::Fontes f;
        f.medidas.push_back(vinculos::FonteMedida{m, {}});
        f.achados.push_back(vinculos::Achado{t.substr(0, 40), t, {}, "1"});
        for (const vinculos::Vinculo& v : vinculos::ligar(q, f)) {
            ASSERT_LE(v.fim, q.size());
        }
        diffWords(t, t.substr(t.size() / 2) + t);
        medidalaudo::dimensionsFromText(t);
    }
}
