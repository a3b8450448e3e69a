// What the report checks of a report window read from the main window: the
// exam on screen, the RADS categories saved by the structured-report tools,
// the image measurements, the critical-finding state, the sides the images
// and the saved BI-RADS form record, and the analysis tools' pending items.
#pragma once

#include "report/checks/check_input.h"
#include "report/checks/laterality_evidence.h"

#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qd::dicom {
struct SeriesInfo;
}

namespace qd::app {

class BridgeHost;
class MainWindow;
class ReportDialog;
struct KeyImageEntry;

// A DICOM text for the checks: Latin-1 read as such when it is not UTF-8,
// "^" as blanks, leading and trailing blanks removed.
std::string cleanDicomText(const std::string& text);
// A study UID fit to name a file: digits and dots, at most 64.
bool isPlainUid(const QString& uid);

// Field id → value of a saved form; values that are not strings are empty.
std::map<std::string, std::string> radsFieldMap(const QJsonObject& fields);

// One RADS system of the structured-report tools with its classifiers.
struct RadsSystem
{
    std::string id;   // "li", "lung", "cad", "ti", "bi", ...
    std::string nome; // "LI-RADS", "Lung-RADS", ...
    std::function<std::string(const std::map<std::string, std::string>& exam,
                              const std::vector<std::map<std::string, std::string>>& findings,
                              const std::vector<std::string>& manual)>
        classifyExam;
    std::function<std::string(const std::map<std::string, std::string>& exam,
                              const std::map<std::string, std::string>& finding, const std::string& manual)>
        classifyFinding;
};
// The category as a label: "LR-", "TR" and "CAD-RADS" categories as they
// stand, any other after the system's name ("Lung-RADS 4A").
std::string radsLabel(const RadsSystem& system, const std::string& category);

// Where the saved categories come from: the RADS catalogue, and the readers
// of the PI-RADS and coronary documents (the file path and the study UID
// in; the lesions' categories, or the CAD-RADS text, out; nothing when the
// document does not read).
struct SavedRadsReaders
{
    std::vector<RadsSystem> catalog;
    std::function<std::optional<std::vector<int>>(const QString& path, const QString& studyUid)>
        piradsCategories;
    std::function<std::optional<std::string>(const QString& path, const QString& studyUid)> cadRadsText;
};
// The workstation's readers; the structured-report tools fill them in.
SavedRadsReaders& savedRadsReaders();

// The saved categories of a study under `reports` (the "Laudos" folder):
// the generic RADS forms in catalogue order, then PI-RADS, then coronary.
std::vector<qd::report::verificador::RadsSalvo>
savedRadsIn(const std::filesystem::path& reports, const QString& studyUid, const SavedRadsReaders& readers);
std::vector<qd::report::verificador::RadsSalvo> savedRadsOf(BridgeHost* window, const QString& studyUid);

// Localizers, scouts, planning and bolus series and the non-image modalities.
bool isAuxiliarySeries(const std::string& modality, const std::string& description,
                       const std::string& imageType);

// The sides recorded for a study: per image of its image series, per finding
// of the saved BI-RADS form (under `reports`, when given), and, when that
// form has findings, per key image that goes with the report.
qd::report::lateralidade::Exame lateralityIn(const std::vector<qd::dicom::SeriesInfo>& series,
                                             const std::optional<std::filesystem::path>& reports,
                                             const std::string& studyUid,
                                             const std::vector<KeyImageEntry>& keyImages, int limit);
qd::report::lateralidade::Exame lateralityOf(BridgeHost* window, const std::string& studyUid);

// The exam on screen as the identity check reads it: the window's first series.
qd::report::verificador::Exame examOnScreen(BridgeHost* window);
// {0, ""}, {1, names} for an uncommunicated automatic level 3, {2, names}
// for an uncommunicated finding the physician marked critical.
qd::report::verificador::Entrada::Critico criticalStateOf(const std::string& studyUid);

// Installs the check sources and the message translators in a report window.
void hookReportCheck(MainWindow* window, ReportDialog* dialog, const std::string& studyUid);

} // namespace qd::app
