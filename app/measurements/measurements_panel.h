// The measurements of one slice view as a table: kind, plane, slice and
// result per row, a jump to a measurement, deleting the selected ones and a
// CSV export recorded in the audit trail.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace qd::view {
class SliceView;
}

namespace qd::app {

namespace audit {
class Source;
}

class MeasurementsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MeasurementsPanel(QWidget* parent = nullptr);
    ~MeasurementsPanel() override;

    void setView(qd::view::SliceView* view);
    // The window whose series name the exported study in the audit trail.
    void setAuditSource(const audit::Source* source) { auditSource_ = source; }
    qd::view::SliceView* view() const;
    void refresh();
    void deleteSelected();
    // Asks for the file, then writes it (exportCsvTo).
    void exportCsv();
    // Writes every measurement of the view to `path`; false when the file
    // could not be opened (nothing written, nothing recorded). The audit
    // record says whether the writing itself succeeded.
    bool exportCsvTo(const QString& path);
    // "medidas - <series>" with the characters file systems refuse as "_".
    QString suggestedBaseName() const;

    QTableWidget* table() const { return table_; }
    QLabel* emptyLabel() const { return emptyLabel_; }

    static QString typeName(int kind);
    static QString planeName(int plane);
    // One text cell: line breaks become " · "; a text a spreadsheet would
    // run as a formula is kept as text; ";" or a quote puts it in quotes.
    static QString csvField(const QString& text);

private:
    QPointer<qd::view::SliceView> view_;
    const audit::Source* auditSource_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QMetaObject::Connection changed_;
    QMetaObject::Connection finished_;
};

} // namespace qd::app
