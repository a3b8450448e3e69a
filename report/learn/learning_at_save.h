// Learning when a report is saved: the sentences the physician rewrote in an
// assistant draft are cleaned of identifying content and numbers and learned
// once per text (a marker beside the draft copy remembers what was learned);
// and the writing-preferences block the assistant's report requests carry.
#pragma once

#include "report/learn/learned_store.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace qd::app {

// Removes identifying content from a text given the patient's terms.
using IdentifierScrubber = std::function<QString(const QString& text, const QStringList& terms)>;

// The texts that identify the patient, from the report header's fields:
// name parts longer than two letters, ids, the birth date in its forms, the
// institution, further names.
QStringList identifyingTerms(const QString& patientName, const QString& patientId, const QString& birthDate,
                             const QString& accessionNumber, const QString& institution,
                             const QStringList& otherNames);

QString cleanLearnedPhrase(const QString& text, const QStringList& terms, const IdentifierScrubber& scrub);

int learnFromEditedDraft(const std::filesystem::path& storeFolder, const QString& profile, bool enabled,
                         const QStringList& draftLines, const QStringList& finalLines,
                         const QString& modality, const QString& examDescription, const QStringList& terms,
                         const IdentifierScrubber& scrub, std::set<std::string>* learnedIds, QString* error);

// The block for a report request of the exam, or empty.
QString learnedWritingPreferences(const std::filesystem::path& storeFolder, const QString& profile,
                                  bool enabled, const QString& modality, const QString& examDescription);

// The editor's side of learning at a physician's save.
struct LearningAtSave
{
    QString reportPath;
    std::filesystem::path storeFolder;
    QString profile;
    QStringList draftLines; // in memory; read from the draft copy when empty
    QStringList finalLines;
    QString modality;
    QString examDescription;
    QStringList terms;
    std::set<std::string>* learnedIds = nullptr;
};
// The count learned; failures are only logged through `log`, never undo the save.
int learnAtReportSave(LearningAtSave& in, const IdentifierScrubber& scrub,
                      const std::function<void(const QString&)>& log);
// A draft of the assistant entered the report: the copy beside the report
// follows it (written while learning is on, removed otherwise) and the
// marker of earlier learning goes.
void keepAssistantDraftCopy(const QString& reportPath, const QStringList& draftLines, bool enabled);

} // namespace qd::app
