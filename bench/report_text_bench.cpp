// Speed of the report text engines that run at every pause in typing: a
// three-page CT report (about 10 KB) through measurement extraction, the
// cited-measure comparison, the critical-findings matcher, the seven report
// checks and the evidence links. Pure computation: no file is read.

#include "report/checks/report_checks.h"
#include "report/critical/critical_matcher.h"
#include "report/critical/critical_table.h"
#include "report/text/evidence_match.h"
#include "report/text/measure_check.h"
#include "report/text/measures.h"
#include "report/text/volume_notes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using qd::report::medidas::MedidaImagem;

// A thorax-abdomen-pelvis CT follow-up, as long as three printed pages.
const std::string& report()
{
    static const std::string texto = [] {
        std::string t = "TOMOGRAFIA COMPUTADORIZADA DE TÓRAX, ABDOME E PELVE\n"
                        "INDICAÇÃO CLÍNICA:\n"
                        "Controle de neoplasia de cólon operada. Pesquisa de TEP e de metástases.\n"
                        "TÉCNICA:\n"
                        "Aquisição helicoidal com cortes de 1 mm e reconstruções multiplanares, antes e após "
                        "contraste iodado venoso.\n"
                        "COMPARAÇÃO:\n"
                        "Exame anterior de 12/03/2024.\n"
                        "ACHADOS:\n";
        const char* paragrafos[] = {
            "Tórax: nódulo sólido no lobo superior direito medindo 12 x 8 mm (série 3, imagem 45), que media "
            "9 mm "
            "no exame anterior. Outro nódulo no lobo inferior esquerdo de 6 mm (se 3, im 112). Sem derrame "
            "pleural, pneumotórax ou consolidações. Falhas de enchimento em ramos segmentares do lobo "
            "inferior "
            "direito, compatíveis com tromboembolismo pulmonar agudo.\n",
            "Linfonodos mediastinais de até 8 mm, sem critérios dimensionais. Linfonodos axilares medindo "
            "até 1,5 "
            "cm à esquerda. Coração de dimensões normais, sem derrame pericárdico.\n",
            "Abdome: fígado de dimensões normais, com lesão hipodensa no segmento VII de 2,3 x 1,8 x 1,5 cm, "
            "sugestiva de metástase, previamente de 1,6 cm. Cisto simples no segmento IV de 10, 12 e 14 mm. "
            "Veia "
            "porta pérvia. Vesícula biliar normodistendida, sem cálculos. Baço com 11 cm, homogêneo.\n",
            "Rins tópicos. Rim direito com cisto cortical de 3, 5 cm no polo superior. Rim esquerdo com "
            "cálculo "
            "não obstrutivo de 4 mm no grupo calicinal inferior. Adrenais sem nódulos, espessura menor que "
            "10 mm. "
            "Aorta abdominal de calibre normal, com 2,1 cm.\n",
            "Pelve: bexiga com paredes finas. Próstata medindo 5,0 x 4,0 x 4,5 cm. Não há líquido livre. "
            "Alças "
            "intestinais sem sinais de obstrução, anastomose colorretal sem sinais de recidiva.\n",
        };
        for (int repeticao = 0; repeticao < 7; ++repeticao) {
            for (const char* p : paragrafos) {
                t += p;
            }
        }
        t += "IMPRESSÃO:\n"
             "Tromboembolismo pulmonar agudo em ramos segmentares do lobo inferior direito.\n"
             "Aumento do nódulo no lobo superior direito (12 x 8 mm), suspeito para metástase.\n"
             "Lesão hepática no segmento VII, sugestiva de metástase, maior que no exame anterior.\n"
             "Cálculo renal à esquerda, não obstrutivo.\n";
        return t;
    }();
    return texto;
}

std::vector<MedidaImagem> imageMeasures()
{
    std::vector<MedidaImagem> v;
    const double valores[] = {12, 6, 23, 10, 35, 4, 21, 50, 15, 9};
    for (int k = 0; k < 20; ++k) {
        MedidaImagem m;
        m.id = "v0|1.2.3|" + std::to_string(k) + "|" + std::to_string(k);
        m.tipo = k % 5 == 0 ? "bidirecional" : "régua";
        m.valoresMm = {valores[k % 10]};
        if (m.tipo == "bidirecional") {
            m.valoresMm.push_back(valores[k % 10] * 0.7);
        }
        m.lado = k % 3;
        m.orgao = k % 2 ? "pulmao" : "rim";
        m.orgaoRotulo = k % 2 ? "pulmão" : "rim";
        m.exigeCitacao = true;
        m.local = "Axial, imagem " + std::to_string(40 + k);
        m.imagem = 40 + k;
        v.push_back(std::move(m));
    }
    return v;
}

const qd::report::critico::Config& config()
{
    static const qd::report::critico::Config c = qd::report::critico::shippedConfig();
    return c;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(report().size()));
    state.counters["bytes"] = static_cast<double>(report().size());
}

void BM_ExtractMeasures(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::medidas::extractMeasures(report()));
    }
    setBytes(state);
}
BENCHMARK(BM_ExtractMeasures)->Unit(benchmark::kMicrosecond);

// Linear growth: the same report repeated 1 to 8 times.
void BM_ExtractMeasuresScaling(benchmark::State& state)
{
    std::string texto;
    for (int k = 0; k < state.range(0); ++k) {
        texto += report();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::medidas::extractMeasures(texto));
    }
    state.SetComplexityN(static_cast<std::int64_t>(texto.size()));
}
BENCHMARK(BM_ExtractMeasuresScaling)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_FindMatchesScaling(benchmark::State& state)
{
    std::string texto;
    for (int k = 0; k < state.range(0); ++k) {
        texto += report();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::critico::findMatches(config(), texto));
    }
    state.SetComplexityN(static_cast<std::int64_t>(texto.size()));
}
BENCHMARK(BM_FindMatchesScaling)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_CompareCitedMeasures(benchmark::State& state)
{
    const std::vector<MedidaImagem> medidas = imageMeasures();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::compareCitedMeasures(report(), medidas));
    }
    setBytes(state);
}
BENCHMARK(BM_CompareCitedMeasures)->Unit(benchmark::kMicrosecond);

void BM_VolumeSuggestions(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::medidas::volumeSuggestions(report()));
    }
    setBytes(state);
}
BENCHMARK(BM_VolumeSuggestions)->Unit(benchmark::kMicrosecond);

void BM_FindMatches(benchmark::State& state)
{
    const qd::report::critico::Config& c = config();
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::critico::findMatches(c, report()));
    }
    setBytes(state);
}
BENCHMARK(BM_FindMatches)->Unit(benchmark::kMicrosecond);

void BM_RunChecks(benchmark::State& state)
{
    using namespace qd::report::verificador;
    Entrada e;
    e.titulo = "TOMOGRAFIA COMPUTADORIZADA DE TÓRAX, ABDOME E PELVE";
    e.texto = report();
    e.inicioCorpo = e.texto.find('\n') + 1;
    e.exameAberto = Exame{"1.2.3", "SOUZA^ANA", "55", "", "01/03/2025", "TC TORAX ABDOME PELVE"};
    e.exameLaudo = e.exameAberto;
    e.pedido = "TC DE TÓRAX E ABDOME - CONTROLE ONCOLÓGICO";
    e.medidas = imageMeasures();
    e.radsSalvos = {RadsSalvo{"LI-RADS LR-4", {}}};
    e.critico.estado = 1;
    e.critico.achados = "TEP";
    for (auto _ : state) {
        benchmark::DoNotOptimize(runChecks(e));
    }
    setBytes(state);
}
BENCHMARK(BM_RunChecks)->Unit(benchmark::kMicrosecond);

void BM_EvidenceLinks(benchmark::State& state)
{
    using namespace qd::report::vinculos;
    const QString texto = QString::fromStdString(report());
    Fontes f;
    for (const MedidaImagem& m : imageMeasures()) {
        FonteMedida fm;
        fm.medida = m;
        fm.evidencia.serie = "1.2.3";
        fm.evidencia.medida = m.id;
        f.medidas.push_back(fm);
    }
    for (const char* titulo :
         {"Nódulo pulmonar no lobo superior direito", "Tromboembolismo pulmonar segmentar",
          "Lesão hepática sugestiva de metástase"}) {
        Achado a;
        a.titulo = titulo;
        a.texto = "Achado de 12 mm.";
        a.evidencia.tipo = 1;
        a.evidencia.serie = "1.2.3";
        f.achados.push_back(a);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ligar(texto, f));
    }
    setBytes(state);
}
BENCHMARK(BM_EvidenceLinks)->Unit(benchmark::kMicrosecond);

// Done once per process; shown for scale.
void BM_LoadShippedTable(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(qd::report::critico::shippedConfig());
    }
}
BENCHMARK(BM_LoadShippedTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
