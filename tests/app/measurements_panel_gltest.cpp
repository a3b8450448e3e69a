// The measurements panel over a rendered slice view (Xvfb + Mesa): rows of
// the view's measurements, deleting from the end, and the CSV export read
// back by Python's csv module, with its audit record.

#include "app/audit/audit.h"
#include "app/measurements/measurements_panel.h"
#include "tests/support/slice_gl_support.h"
#include "view/slice_view.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qd::app::MeasurementsPanel;

qd::measure::Measurement measurement(int type, std::vector<qd::measure::Point2> points,
                                     std::string label = {})
{
    qd::measure::Measurement m;
    m.type = type;
    m.axis = 2;
    m.slice = 3;
    m.points = std::move(points);
    m.label = std::move(label);
    return m;
}

class MeasurementsPanelGl : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qd::test::useVtkSurfaceFormat(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("QD_DATA_DIR", dir_.path().toUtf8());
        view_ = std::make_unique<qd::view::SliceView>();
        view_->resize(256, 256);
        ASSERT_TRUE(qd::test::showAndWaitForFrames(view_.get()));
        qd::dicom::Volume volume = qd::test::ctVolume();
        volume.description = "TC/ABD: fase?";
        view_->setVolume(volume, QStringLiteral("TC/ABD: fase?"));
        view_->setSlice(3);
        view_->renderNow();
        panel_ = std::make_unique<MeasurementsPanel>();
    }
    void TearDown() override
    {
        qd::app::audit::setObserver(nullptr);
        panel_.reset();
        view_.reset();
        qunsetenv("QD_DATA_DIR");
    }

    QTemporaryDir dir_;
    std::unique_ptr<qd::view::SliceView> view_;
    std::unique_ptr<MeasurementsPanel> panel_;
};

TEST_F(MeasurementsPanelGl, ListsDeletesAndExportsWhatPythonReads)
{
    panel_->setView(view_.get());
    EXPECT_EQ(panel_->table()->rowCount(), 0);
    EXPECT_FALSE(panel_->emptyLabel()->isHidden());
    view_->loadMeasurements({
        measurement(qd::measure::kDistance, {{2, 10}, {12, 10}}),
        measurement(qd::measure::kAngle, {{2, 2}, {10, 2}}), // two points: no angle yet
        measurement(qd::measure::kRectangle, {{2, 2}, {12, 12}}),
        measurement(qd::measure::kTextArrow, {{2, 2}, {6, 6}}, "=1+2"),
    });
    panel_->refresh();
    ASSERT_EQ(panel_->table()->rowCount(), 4);
    EXPECT_TRUE(panel_->emptyLabel()->isHidden());
    EXPECT_EQ(panel_->table()->item(0, 0)->text(), QStringLiteral("Distância"));
    EXPECT_EQ(panel_->table()->item(2, 1)->text(), QStringLiteral("Aquisição"));
    EXPECT_EQ(panel_->table()->item(2, 2)->text(), QStringLiteral("4"));
    EXPECT_EQ(panel_->suggestedBaseName(), QStringLiteral("medidas - TC_ABD_ fase_"));

    std::vector<qd::app::audit::Event> events;
    qd::app::audit::setObserver([&](const qd::app::audit::Event& e) { events.push_back(e); });
    const QString path = dir_.filePath(QStringLiteral("medidas.csv"));
    ASSERT_TRUE(panel_->exportCsvTo(path));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, QStringLiteral("exportar-texto"));
    EXPECT_TRUE(events[0].success);
    EXPECT_EQ(events[0].detail, QStringLiteral("medidas (CSV)"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 5);

    // Python's csv module reads it: 13 fields a row, the numbers where the
    // kind has them, and the formula-looking text kept as text.
    const char* script = R"PY(
import csv, sys
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f, delimiter=';'))
assert all(len(r) == 13 for r in rows), [len(r) for r in rows]
assert rows[0][0] == 'Série' and rows[0][12] == 'Calibração', rows[0]
d, a, r, t = rows[1:]
assert d[1] == 'Distância' and d[5] == '10,00', d
assert a[1] == 'Ângulo' and a[6] == '', a
assert r[1] == 'ROI retângulo' and r[7] == '100,0' and r[8] == '40,0' and r[9] == '0,0', r
assert r[10] == '40' and r[11] == '40', r
assert not t[4].startswith('='), t
assert d[0] == 'TC/ABD: fase?', d
print('ok')
)PY";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("ok"));

    // Selecting rows 1 and 3 deletes measurement 3 first, then 1.
    panel_->table()->clearSelection();
    panel_->table()->setSelectionMode(QAbstractItemView::MultiSelection);
    panel_->table()->selectRow(1);
    panel_->table()->selectRow(3);
    panel_->deleteSelected();
    ASSERT_EQ(view_->measurements().size(), 2u);
    EXPECT_EQ(view_->measurements()[0].type, qd::measure::kDistance);
    EXPECT_EQ(view_->measurements()[1].type, qd::measure::kRectangle);
    EXPECT_EQ(panel_->table()->rowCount(), 2);

    // An unwritable destination writes and records nothing; a view that
    // goes away empties the table.
    events.clear();
    EXPECT_FALSE(panel_->exportCsvTo(dir_.filePath(QStringLiteral("nao/existe/medidas.csv"))));
    EXPECT_TRUE(events.empty());
    view_.reset();
    panel_->refresh();
    EXPECT_EQ(panel_->table()->rowCount(), 0);
    EXPECT_FALSE(panel_->exportCsvTo(path));
}

} // namespace
