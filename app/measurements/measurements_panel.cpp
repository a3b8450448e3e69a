// The measurements table of the active pane and its CSV export: UTF-8 with a
// byte-order mark, CR LF lines, ";" between 13 fields, text cells guarded so
// that a spreadsheet never runs them as formulas.
#include "app/measurements/measurements_panel.h"

#include "app/audit/audit.h"
#include "app/preview/preview_text.h"
#include "measure/engine/calibrated_value.h"
#include "measure/engine/measure_math.h"
#include "view/slice_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

bool isRegion(int kind)
{
    return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 10;
}

// The calibration note of a measurement: what its lengths or area may be
// trusted as.
QString calibrationNoteOf(const qd::view::SliceView& view, const qd::measure::Measurement& m)
{
    if (isRegion(m.type))
        return QString::fromStdString(view.measurementArea(m, 0.0).note);
    if (m.points.size() >= 2)
        return QString::fromStdString(view.measurementSegment(m, 0, 1).note);
    return {};
}

QString resultText(const qd::view::SliceView& view, int index)
{
    const QString drawn = view.measurementLabel(index);
    return drawn.isEmpty()
               ? QString::fromStdString(view.measurements()[static_cast<std::size_t>(index)].label)
               : drawn;
}

QString seriesText(const qd::view::SliceView& view)
{
    return QString::fromStdString(view.volume().description);
}

} // namespace

MeasurementsPanel::MeasurementsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels({tr("Tipo"), tr("Plano"), tr("Fatia"), tr("Resultado")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(true);
    layout->addWidget(table_, 1);
    emptyLabel_ = new QLabel(tr("Sem medidas neste quadro."), this);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
    layout->addWidget(emptyLabel_);
    auto* row = new QHBoxLayout;
    auto* remove = new QPushButton(tr("Apagar"), this);
    auto* exportButton = new QPushButton(tr("Exportar CSV..."), this);
    row->addWidget(remove);
    row->addStretch();
    row->addWidget(exportButton);
    layout->addLayout(row);
    connect(remove, &QPushButton::clicked, this, &MeasurementsPanel::deleteSelected);
    auto* shortcut = new QShortcut(QKeySequence::Delete, table_);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, &MeasurementsPanel::deleteSelected);
    connect(exportButton, &QPushButton::clicked, this, &MeasurementsPanel::exportCsv);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (view_)
            view_->goToMeasurement(r);
    });
    refresh();
}

MeasurementsPanel::~MeasurementsPanel() = default;

qd::view::SliceView* MeasurementsPanel::view() const
{
    return view_;
}

QString MeasurementsPanel::typeName(int kind)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Distância"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Ângulo"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "ROI retângulo"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "ROI elipse"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "ROI polígono"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "ROI mão livre"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Seta"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Texto"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "TA-GT"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Círculo"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Elipse com ângulo"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Rotulagem da coluna"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Ângulo de Cobb"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Bidirecional"),
        QT_TRANSLATE_NOOP("qd::app::MeasurementsPanel", "Comprimento livre"),
    };
    if (kind < 0 || kind >= static_cast<int>(std::size(names)))
        return {};
    return QCoreApplication::translate("qd::app::MeasurementsPanel", names[kind]);
}

QString MeasurementsPanel::planeName(int plane)
{
    if (plane == 2)
        return tr("Aquisição");
    if (plane == 1)
        return tr("Coronal");
    return tr("Sagital");
}

QString MeasurementsPanel::csvField(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" · "));
    out.replace(QLatin1Char('\n'), QStringLiteral(" · "));
    out.replace(QLatin1Char('\r'), QStringLiteral(" · "));
    // A cell starting with = + - @, a tab or a carriage return is a formula
    // to a spreadsheet: the leading apostrophe keeps it as text.
    if (!text.isEmpty()) {
        const QChar c = text.front();
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            out.prepend(QLatin1Char('\''));
    }
    if (out.contains(QLatin1Char(';')) || out.contains(QLatin1Char('"'))) {
        out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

void MeasurementsPanel::setView(qd::view::SliceView* view)
{
    if (view == view_.data() && (view || view_.isNull()))
        return;
    disconnect(changed_);
    disconnect(finished_);
    view_ = view;
    if (view) {
        changed_ =
            connect(view, &qd::view::SliceView::measurementsChanged, this, &MeasurementsPanel::refresh);
        finished_ = connect(view, &qd::view::SliceView::measurementFinished, this, [this] { refresh(); });
    }
    refresh();
}

void MeasurementsPanel::refresh()
{
    table_->setRowCount(0);
    if (view_) {
        const auto& list = view_->measurements();
        table_->setRowCount(static_cast<int>(list.size()));
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const qd::measure::Measurement& m = list[static_cast<std::size_t>(i)];
            const QString note = calibrationNoteOf(*view_, m);
            const QStringList cells = {typeName(m.type), planeName(m.axis), QString::number(m.slice + 1),
                                       resultText(*view_, i)};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setToolTip(note.isEmpty() ? cells[c] : cells[c] + QStringLiteral("\n\n") + note);
                table_->setItem(i, c, item);
            }
        }
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    emptyLabel_->setVisible(table_->rowCount() == 0);
}

void MeasurementsPanel::deleteSelected()
{
    if (!view_)
        return;
    QList<int> rows;
    for (const QTableWidgetSelectionRange& range : table_->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            if (!rows.contains(r))
                rows.append(r);
    // From the end, so the lower indices stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int r : rows)
        if (view_)
            view_->removeMeasurement(r);
}

QString MeasurementsPanel::suggestedBaseName() const
{
    const QString series = view_ ? seriesText(*view_) : QString();
    QString base = series.isEmpty() ? QStringLiteral("medidas") : QStringLiteral("medidas - %1").arg(series);
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        base.replace(c, QLatin1Char('_'));
    return base;
}

void MeasurementsPanel::exportCsv()
{
    if (!view_ || view_->measurements().empty())
        return;
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                          QLatin1Char('/') + suggestedBaseName() + QStringLiteral(".csv");
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Exportar medidas"), start, tr("Planilha CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // Nothing was written: say so rather than leave the user looking for a
    // file that is not there.
    if (!exportCsvTo(path) && view_)
        QMessageBox::warning(
            this, tr("Exportar medidas"),
            tr("Não foi possível gravar o arquivo:\n%1").arg(QDir::toNativeSeparators(path)));
}

bool MeasurementsPanel::exportCsvTo(const QString& path)
{
    if (!view_ || view_->measurements().empty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The subject of the record is taken before writing: the view may go
    // away while the rows are written.
    const QString studyUid = QString::fromStdString(view_->volume().studyUid);
    qd::app::audit::Object subject = qd::app::audit::objectForStudy(auditSource_, studyUid);
    if (subject.modality.isEmpty())
        subject.modality = QString::fromStdString(view_->volume().modality);
    const QString series = seriesText(*view_);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << QChar(0xFEFF);
    out << tr("Série;Tipo;Plano;Fatia;Resultado;Comprimento (mm);Ângulo (°);Área (mm²);Média;Desvio;Mín;Máx;"
              "Calibração")
        << "\r\n";
    bool complete = true;
    const std::size_t total = view_->measurements().size();
    for (std::size_t i = 0; i < total; ++i) {
        // A view closed during the export leaves an incomplete file, and the
        // record says so.
        if (!view_ || i >= view_->measurements().size()) {
            complete = false;
            break;
        }
        const qd::measure::Measurement m = view_->measurements()[i];
        QString length;
        QString angle;
        QString area;
        QString mean;
        QString deviation;
        QString minimum;
        QString maximum;
        if ((m.type == qd::measure::kDistance || m.type == qd::measure::kArrow) && m.points.size() >= 2) {
            const qd::measure::CalibratedValue v = view_->measurementSegment(m, 0, 1);
            if (v.unit != qd::measure::kPixels)
                length = decimalText(v.value, 2);
        }
        if (m.type == qd::measure::kAngle && m.points.size() >= 3) {
            const auto& p = m.points;
            const double a0 = std::hypot(p[0][0] - p[1][0], p[0][1] - p[1][1]);
            const double a2 = std::hypot(p[2][0] - p[1][0], p[2][1] - p[1][1]);
            angle = decimalText(a0 > 0 && a2 > 0 ? qd::measure::vertexAngle(p[0], p[1], p[2]) : 0.0, 1);
        }
        if (isRegion(m.type)) {
            const qd::measure::RoiStats stats = view_->measurementRoiStats(m);
            const qd::measure::CalibratedValue a = view_->measurementArea(m, stats.area);
            if (a.unit != qd::measure::kPixels)
                area = decimalText(a.value, 1);
            mean = decimalText(stats.mean, 1);
            deviation = decimalText(stats.deviation, 1);
            minimum = decimalText(stats.minimum, 0);
            maximum = decimalText(stats.maximum, 0);
        }
        const QStringList fields = {csvField(series),
                                    csvField(typeName(m.type)),
                                    csvField(planeName(m.axis)),
                                    QString::number(m.slice + 1),
                                    csvField(resultText(*view_, static_cast<int>(i))),
                                    length,
                                    angle,
                                    area,
                                    mean,
                                    deviation,
                                    minimum,
                                    maximum,
                                    csvField(calibrationNoteOf(*view_, m))};
        out << fields.join(QLatin1Char(';')) << "\r\n";
    }
    out.flush();
    const bool success = complete && out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    qd::app::audit::record(QStringLiteral("exportar-texto"), subject,
                           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), success,
                           QStringLiteral("medidas (CSV)"));
    return true;
}

} // namespace qd::app
