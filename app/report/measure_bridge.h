// The main window's side of the measurements in the report: the list of the
// measurements drawn on the exam's panes (size, image, side, organ) and the
// way back to one of them, the measurement cards built from them, the "+"
// and the action that send a measurement to the report, and the cards panel
// of every report window the main window opens.
#pragma once

#include "report/text/card.h"
#include "report/text/image_measure.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <set>
#include <string>
#include <vector>

class QAction;

namespace qd::view {
class SliceView;
}

namespace qd::app {

class BridgeHost;
class MainWindow;
class ReportDialog;

class MeasureBridge : public QObject
{
    Q_OBJECT
public:
    // The bridge of a window, made on first use (a child of its bridge host).
    static MeasureBridge* of(MainWindow* window);
    static MeasureBridge* of(BridgeHost* host);

    // The measurements of every pane that shows the study, pane by pane.
    std::vector<qd::report::medidas::MedidaImagem> imageMeasures(const std::string& studyUid);
    // Brings the pane back to the measurement of a key
    // ("v<pane>|<series UID>|<measurement id>|<position>").
    void goToImageMeasure(const std::string& key);
    // The measurement list and the way back, for the report checks.
    void hookReportMeasures(ReportDialog* dialog, const std::string& studyUid);

    // The cards of the study's measurements (one measurement when `id` is
    // given), leaving out those whose ids are in `known`.
    std::vector<qd::report::medidalaudo::Cartao>
    buildMeasureCards(const std::string& studyUid, const std::string& id, const std::set<std::string>& known);

    // Gives a report window its cards panel, backed by the exam's cards file.
    void hookMeasureCards(ReportDialog* dialog, const std::string& studyUid);
    // The action "medida-para-laudo" and the "+" of the slice views.
    void setupMeasureToReport(QAction* action);
    void sendMeasureToReport(qd::view::SliceView* view, int index);
    void sendLastMeasureToReport();
    // Another exam is opened: pending card edits are written and the panels hide.
    void flushMeasureCards();

    // Ids of the measurements the assistant drew (cards of them are marked).
    std::set<std::string>& assistantMeasures() { return assistantMeasures_; }

private:
    explicit MeasureBridge(BridgeHost* host);
    void showStatus(const QString& text);

    BridgeHost* window_ = nullptr; // the owning window, as the bridges see it
    QPointer<qd::view::SliceView> lastView_;
    std::string lastMeasure_;
    std::set<std::string> assistantMeasures_;
};

// 'R', 'L' or 0 from the file's ImageLaterality (else Laterality); cached per
// path, size and modification time.
char dicomImageLaterality(const QString& path);

} // namespace qd::app
