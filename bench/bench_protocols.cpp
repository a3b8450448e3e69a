// Speed of choosing a hanging protocol and filling its frames: 200 seeded
// protocols against an MR study of 60 series, with plain word terms and with
// ready MR terms mixed in. Pure computation: no file is read.

#include "dicom/protocols/hanging_protocol.h"
#include "dicom/protocols/protocol_choice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kProtocols = 200;
constexpr int kSeries = 60;
constexpr int kRepetitions = 5;

using qd::dicom::HangingProtocol;
using qd::dicom::SeriesInfo;

// A brain MR of 60 series, as the database lists them by series number.
const std::vector<SeriesInfo>& mrStudy()
{
    static const std::vector<SeriesInfo> series = [] {
        struct Kind
        {
            const char* description;
            std::array<double, 6> orientation;
        };
        const std::array<double, 6> ax{1, 0, 0, 0, 1, 0}, sag{0, 1, 0, 0, 0, -1}, cor{1, 0, 0, 0, 0, -1};
        const std::vector<Kind> kinds{
            {"LOCALIZER", ax},    {"SAG T1", sag},      {"SAG T2 FS", sag},   {"AX T2", ax},
            {"AX FLAIR", ax},     {"AX DWI b1000", ax}, {"ADC", ax},          {"COR T2 STIR", cor},
            {"AX T1 PRÉ", ax},    {"AX T1 PÓS GD", ax}, {"COR T1 POS", cor},  {"3D T1 MPRAGE POS", sag},
            {"AX SWI", ax},       {"AX T2 GRE", ax},    {"SAG T2 CUBE", sag}, {"PERFUSAO DSC", ax},
            {"AX T1 FS POS", ax}, {"COR FLAIR", cor},   {"ANGIO TOF 3D", ax}, {"MIP ANGIO", ax},
        };
        std::vector<SeriesInfo> out;
        for (int i = 0; i < kSeries; ++i) {
            const Kind& k = kinds[static_cast<std::size_t>(i) % kinds.size()];
            SeriesInfo s;
            s.seriesUid = "1.2.826.0.1.3680043.2.77." + std::to_string(i + 1);
            s.studyUid = "1.2.826.0.1.3680043.2.77";
            s.sex = "F";
            s.studyDescription = "RM CRÂNIO";
            s.modality = "MR";
            s.seriesNumber = i + 1;
            s.description = k.description;
            if (i >= static_cast<int>(kinds.size()))
                s.description += " " + std::to_string(i / static_cast<int>(kinds.size()) + 1);
            s.imageType = i % kinds.size() == 0 ? "ORIGINAL\\PRIMARY\\LOCALIZER" : "ORIGINAL\\PRIMARY\\M\\ND";
            for (int j = 0; j < 24; ++j) {
                qd::dicom::ImageEntry e;
                e.path =
                    "/dados/estudo/serie" + std::to_string(i + 1) + "/IM" + std::to_string(j + 1) + ".dcm";
                e.orientation = k.orientation;
                e.hasPosition = true;
                e.position = {0.0, 0.0, 5.0 * j};
                e.instanceNumber = j + 1;
                if (std::string(k.description).find("DWI") != std::string::npos)
                    e.bValue = j % 2 ? 1000.0 : 0.0;
                s.images.push_back(e);
            }
            out.push_back(std::move(s));
        }
        return out;
    }();
    return series;
}

// 200 protocols, seeded. Most pass the modality and study-word filters of
// the study above, so the choice assigns a full grid for nearly every one;
// with `ready` a quarter of the frame terms are ready MR rules.
std::vector<HangingProtocol> protocols(bool ready)
{
    std::mt19937 rng(ready ? 4242u : 4241u);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    const std::vector<std::string> modalities{"MR", "MR", "MR", "MR|CT", "", "CT", "CR|DX|MG"};
    const std::vector<std::string> studyWords{"",           "CRANIO", "CRANIO|ENCEFALO", "ENCEFALO|CRANIO",
                                              "@rm:cranio", "JOELHO"};
    const std::vector<std::string> wordTerms{"SAG T2",      "AX FLAIR",    "COR T1|STIR", "",     "@pos",
                                             "@pre",        "DWI|DIFUSAO", "AX T2",       "ADC",  "SWI|GRE",
                                             "T1 POS|@pos", "|",           "TOF|ANGIO",   "3D T1"};
    const std::vector<std::string> readyTerms{"@rm:ax t2",    "@rm:ax dwi balto",
                                              "@rm:sag t1",   "@rm:ax t1 pos|@rm:cor t1 pos",
                                              "@rm:ax flair", "@rm:cor t2 fs"};
    std::vector<HangingProtocol> out;
    for (int i = 0; i < kProtocols; ++i) {
        HangingProtocol p;
        p.name = "Protocolo " + std::to_string(i + 1);
        p.modality = pick(modalities);
        p.studyWords = pick(studyWords);
        p.rows = std::uniform_int_distribution<int>(1, 3)(rng);
        p.cols = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int f = 0; f < p.rows * p.cols; ++f)
            p.frameTerms.push_back(ready && rng() % 4 == 0 ? pick(readyTerms) : pick(wordTerms));
        p.enabled = rng() % 10 != 0;
        out.push_back(std::move(p));
    }
    return out;
}

void BM_PickHangingProtocol(benchmark::State& state)
{
    const std::vector<HangingProtocol> list = protocols(state.range(0) != 0);
    const std::vector<SeriesInfo>& series = mrStudy();
    std::int32_t chosen = -1;
    for (auto _ : state) {
        chosen = qd::dicom::pickHangingProtocol(list, series);
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["chosen"] = chosen;
    state.SetItemsProcessed(state.iterations() * kProtocols);
}
BENCHMARK(BM_PickHangingProtocol)
    ->ArgName("ready_terms")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The grid assignment alone, over every protocol of the list in turn (what
// the choice does once per protocol that passes its filters), closed series
// included so that their keys are worked out per assignment.
void BM_AssignAllProtocols(benchmark::State& state)
{
    std::vector<HangingProtocol> list = protocols(state.range(0) != 0);
    for (auto& p : list)
        p.closedSeries = {"LOCALIZER", "MIP ANGIO"};
    const std::vector<SeriesInfo>& series = mrStudy();
    for (auto _ : state)
        for (const HangingProtocol& p : list)
            benchmark::DoNotOptimize(qd::dicom::assignHangingProtocol(p, series));
    state.SetItemsProcessed(state.iterations() * kProtocols);
}
BENCHMARK(BM_AssignAllProtocols)
    ->ArgName("ready_terms")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// A further screen with the main screen's series to avoid: 3×4 frames.
void BM_AssignScreen(benchmark::State& state)
{
    HangingProtocol p;
    p.rows = 3;
    p.cols = 4;
    p.frameTerms = {"SAG T1", "SAG T2", "AX T2", "AX FLAIR", "", "", "DWI", "ADC", "@pos", "@pre", "|", ""};
    qd::dicom::HangingScreen screen;
    screen.rows = 3;
    screen.cols = 4;
    screen.frameTerms = {"COR", "AX T1 POS|@pos", "SWI", "", "", "TOF", "", "", "", "|", "AX", "SAG"};
    const std::vector<SeriesInfo>& series = mrStudy();
    const std::vector<std::int32_t> avoid = qd::dicom::assignHangingProtocol(p, series);
    for (auto _ : state)
        benchmark::DoNotOptimize(qd::dicom::assignScreen(p, screen, series, avoid));
}
BENCHMARK(BM_AssignScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
