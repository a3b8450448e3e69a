// The checking side panel of the report window: the report turned into the
// input of the report checks, their findings listed (at most 20) with
// underlines in the text, the analysis tools' pending points and the usual
// structures; a gate before save and PDF that asks for one more click when
// something blocking was found, and a notice after a copy.
#pragma once

#include "report/checks/check_input.h"
#include "report/checks/laterality_evidence.h"
#include "report/checks/usual_structures.h"
#include "report/document/report_landmarks.h"
#include "report/editor/pending_items.h"
#include "report/text/image_measure.h"

#include <QFrame>
#include <QPointer>
#include <QSet>
#include <QTextCursor>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace qd::app {

// The callbacks that feed the report checks; the main window builds them.
struct ReportCheckSources
{
    std::function<qd::report::verificador::Exame()> exam;
    std::function<std::vector<qd::report::verificador::RadsSalvo>()> savedRads;
    std::function<std::vector<qd::report::medidas::MedidaImagem>()> imageMeasures;
    std::function<void(const std::string&)> openMeasure;
    std::function<std::string()> orderText;
    std::function<qd::report::verificador::Entrada::Critico()> critical;
    std::function<void()> openCriticalRecord;
    std::function<std::vector<pendencias::Item>()> pendingItems;
    // The sides the images and the saved BI-RADS form record.
    std::function<qd::report::lateralidade::Exame()> laterality;
};

class ReportVerifierPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 20;
    static constexpr int kMaxToolRows = 12;

    ReportVerifierPanel(QTextEdit* editor, QWidget* parent);

    ReportCheckSources sources;
    qd::report::verificador::Exame reportExam;
    std::function<ReportCheckLayout()> layoutProvider;
    std::function<void()> onListShown;
    std::function<std::vector<std::pair<int, int>>()> draftMarks;
    std::function<qd::report::habituais::Resultado(const qd::report::verificador::Entrada&)> usualStructures;
    std::function<bool(const qd::report::verificador::Entrada&)> editUsualStructures;

    QFrame* banner() const { return banner_; }
    QLabel* bannerLabel() const { return bannerLabel_; }
    QPushButton* continueButton() const { return continueButton_; }
    QLabel* header() const { return header_; }

    void showChecks();
    void checkBeforeAction(const QString& actionId, const QString& label, std::function<void()> proceed);
    void checkAfterCopy(const QString& message, std::function<void()> copy);
    std::vector<pendencias::Item> pendingToolItems() const;
    void refreshToolItems(bool force);
    void closeChecks();
    void recheck();

    // The check input of the current document and the findings it gives.
    qd::report::verificador::Entrada buildInput();
    std::vector<qd::report::verificador::Aviso> runChecks(qd::report::verificador::Entrada& input);
    static QString warningKey(const qd::report::verificador::Aviso& a, const std::string& text);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QWidget* rowWidget(int row) const;
    void goToItem(int row);
    void ignoreItem(int row);
    long long textOffsetOf(int position) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Row
    {
        QTextCursor cursor;
        std::string medida;
        bool critico = false;
        QString key;
        QString colour;
        QWidget* widget = nullptr;
        bool ignored = false;
    };
    struct MapEntry
    {
        std::uint64_t offset = 0;
        int position = 0;
        std::string utf8;
    };

    void showList(const std::vector<qd::report::verificador::Aviso>& findings,
                  const qd::report::verificador::Entrada& in);
    void updateHeader();
    void armContinue(const QString& actionId, const QString& label, std::function<void()> action);
    void disarm();
    void showUsualStructures(const qd::report::verificador::Entrada& in);
    void editUsualStructureList();
    void reapplyUnderlines();
    int documentPosition(std::uint64_t offset) const;
    int documentRevision() const;

    QPointer<QTextEdit> editor_;
    std::vector<MapEntry> map_;
    std::vector<Row> rows_;
    QSet<QString> ignoredKeys_;
    QSet<QString> ignoredTools_;
    QStringList toolSignature_;
    int toolCount_ = 0;
    QString armedId_;
    int armedRevision_ = -1;
    std::function<void()> armedAction_;

    QLabel* header_ = nullptr;
    QWidget* toolSection_ = nullptr;
    QVBoxLayout* toolLayout_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QWidget* continueArea_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    QPointer<QLabel> nothingLabel_;
    QFrame* banner_ = nullptr;
    QLabel* bannerLabel_ = nullptr;
};

} // namespace qd::app
