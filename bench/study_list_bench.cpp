// Study list refresh over a large local database: what every filter change
// runs (filter in memory, refill the tree), and the first refresh and the
// database read after another connection wrote.
#include "app/database/database_panel.h"
#include "db/study_database.h"
#include "dicom/series_info.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A data folder with `studies` studies of two series each, `imagesPerSeries`
// images a series, kept for the whole run (it takes a while to build).
struct ListData
{
    QTemporaryDir dir;
    std::filesystem::path folder;
};

ListData* makeData(int studies, int imagesPerSeries)
{
    auto* data = new ListData;
    data->folder = std::filesystem::path(data->dir.path().toStdString());
    qd::db::StudyDatabase db;
    if (!db.open(data->folder / "estudos.sqlite"))
        return data;
    std::vector<qd::dicom::SeriesInfo> batch;
    const char* modalities[] = {"CT", "MR", "US", "CR", "MG"};
    for (int s = 0; s < studies; ++s) {
        for (int k = 0; k < 2; ++k) {
            qd::dicom::SeriesInfo series;
            series.studyUid = "1.2.826.0.1.3680043.10.77." + std::to_string(s);
            series.seriesUid = series.studyUid + "." + std::to_string(k + 1);
            series.patientName = "PACIENTE^" + std::to_string(s % 3000) + "^TESTE";
            series.patientId = "REG" + std::to_string(100000 + s % 3000);
            series.birthDate = "19" + std::to_string(40 + s % 60) + "0315";
            series.sex = s % 2 ? "F" : "M";
            series.studyDate =
                "2024" + std::string(s % 12 < 9 ? "0" : "") + std::to_string(s % 12 + 1) + "15";
            series.studyTime = "1030" + std::to_string(10 + s % 50);
            series.studyDescription = "EXAME " + std::to_string(s % 40);
            series.accessionNumber = "AC" + std::to_string(s);
            series.modality = modalities[(s + k) % 5];
            series.seriesNumber = k + 1;
            for (int i = 0; i < imagesPerSeries; ++i) {
                qd::dicom::ImageEntry image;
                image.path = "/dados/Biblioteca/" + series.seriesUid + "/" + std::to_string(i) + ".dcm";
                image.sopInstanceUid = series.seriesUid + "." + std::to_string(i + 1);
                series.images.push_back(std::move(image));
            }
            batch.push_back(std::move(series));
        }
        if (batch.size() >= 2000) {
            db.addSeries(batch);
            batch.clear();
        }
    }
    db.addSeries(batch);
    return data;
}

ListData& data10k()
{
    static std::unique_ptr<ListData> data(makeData(10000, 25));
    return *data;
}

void BM_StudyListRefresh(benchmark::State& state)
{
    ListData& data = data10k();
    QSettings().clear();
    qd::app::DatabasePanel panel(data.folder, nullptr);
    auto* tree = panel.findChild<QTreeWidget*>(QStringLiteral("listaEstudos"));
    for (auto _ : state) {
        panel.refresh(QString());
        benchmark::DoNotOptimize(tree->topLevelItemCount());
    }
    state.counters["estudos"] = tree->topLevelItemCount();
}
BENCHMARK(BM_StudyListRefresh)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One keystroke in the search field: the settings write and the refresh it starts.
void BM_StudyListKeystroke(benchmark::State& state)
{
    ListData& data = data10k();
    QSettings().clear();
    qd::app::DatabasePanel panel(data.folder, nullptr);
    auto* search = panel.findChild<QLineEdit*>(QStringLiteral("lista-pesquisa"));
    const QString texts[] = {QStringLiteral("p"), QStringLiteral("pa"), QStringLiteral("pac"), QString()};
    std::size_t i = 0;
    for (auto _ : state)
        search->setText(texts[i++ % 4]);
}
BENCHMARK(BM_StudyListKeystroke)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first refresh after another connection wrote (here: a "viewed" mark,
// as opening a study does): the list is read from the database again, and
// only the changed study's row is built anew.
void BM_StudyListRefreshAfterWrite(benchmark::State& state)
{
    ListData& data = data10k();
    QSettings().clear();
    qd::app::DatabasePanel panel(data.folder, nullptr);
    qd::db::StudyDatabase writer;
    writer.open(data.folder / "estudos.sqlite");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string uid = "1.2.826.0.1.3680043.10.77." + std::to_string(n % 10000);
        writer.markViewed(uid, "2024-05-01 10:" + std::to_string(10 + n % 50) + ":00");
        ++n;
        state.ResumeTiming();
        panel.refresh(QString());
    }
}
BENCHMARK(BM_StudyListRefreshAfterWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The database read alone, on a connection whose page cache a write by
// another connection has just emptied.
void BM_ListStudiesAfterWrite(benchmark::State& state)
{
    ListData& data = data10k();
    qd::db::StudyDatabase reader;
    reader.open(data.folder / "estudos.sqlite");
    qd::db::StudyDatabase writer;
    writer.open(data.folder / "estudos.sqlite");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writer.markViewed("1.2.826.0.1.3680043.10.77." + std::to_string(n++ % 10000), std::string());
        state.ResumeTiming();
        benchmark::DoNotOptimize(reader.listStudies(std::string()).size());
    }
}
BENCHMARK(BM_ListStudiesAfterWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennic"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro bench"));
    // The benchmark's settings stay in a folder of its own.
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
