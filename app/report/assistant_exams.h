// The exams of an assistant request: the list the assistant numbers (the open
// exam first, then the patient's other stored exams and the PACS priors),
// the "exame" argument of its tools resolved to a stored study with fixed
// refusals, and the draft of another exam kept for that exam.
#pragma once

#include "dicom/series_info.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qd::app::sovra::exams {

struct Exam
{
    std::string studyUid;
    std::string patientId;
    std::string studyDate; // yyyyMMdd
    std::string modalities;
    std::string description;
    std::string label;
    std::string compareKey;
    bool local = false;
};

struct Resolution
{
    int code =
        0; // 0 open exam, 1 another exam, 2 not in the list, 3 other patient, 4 joint report, 5 bad text
    int number = 1;
    std::string studyUid;
};

Resolution resolveNumber(const std::string& text, const std::vector<Exam>& list, bool jointReport,
                         const std::string& openPatientId);

} // namespace qd::app::sovra::exams

namespace qd::app {

struct ToolExamContext
{
    std::vector<sovra::exams::Exam> list;
    bool jointReport = false;
    std::string openPatientId;
    // The stored series of a study; empty when it has none (or no database).
    std::function<std::vector<qd::dicom::SeriesInfo>(const std::string&)> storedSeries;
};

// The study UID a tool must act on; empty for the open exam or a refusal
// (then with its sentence in `error`).
QString examFromToolArgs(const QJsonObject& arguments, const ToolExamContext& context,
                         QString* error = nullptr, int* number = nullptr);

// Keeps the assistant's report of another exam as that exam's draft. The
// batch's own refusal text is passed on: a store that failed is not told as
// a batch in progress.
using DraftSaver = std::function<bool(const QString& studyUid, const QJsonObject& draft, QString* error)>;
QString saveOtherExamDraft(const DraftSaver& saveDraft, const QString& studyUid,
                           const QJsonObject& arguments);

// A prior's date as the PACS search shows it (the locale's short date) as
// yyyyMMdd; a two-digit year is read as the one nearest today, never 19xx
// for an exam of this century.
std::string priorDateKey(const QString& shortDate);

} // namespace qd::app
