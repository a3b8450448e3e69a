// Texts and tests of one study-list row: DICOM names, dates and stored times
// as the list shows them, and the in-memory row filter of the list.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace qd::db {
struct StudyRow;
}

namespace qd::app {

// Name or description bytes as text: UTF-8 when well-formed, else Latin-1;
// "^" becomes a space and the ends are trimmed.
QString dicomDisplayText(std::string_view bytes);
// "yyyyMMdd" as "dd/MM/yyyy"; any text that is not 8 characters comes back as it is.
QString dicomDateText(const std::string& date);
// A stored "yyyy-MM-dd HH:mm:ss" read as UTC; invalid when it does not read.
QDateTime parseStoredTime(const std::string& text);
// A stored UTC time shown in local time as "dd/MM/yyyy HH:mm"; empty when it does not read.
QString storedTimeText(const std::string& text);
// Age at the study as the panes show it ("54a", "6m", "12d", the unit in the interface
// language); "-" when either date does not read or the study is older than the birth.
QString ageText(const std::string& birthDate, const std::string& studyDate);
// The list's sort text for that age: whole days, zero-padded; "-" when there is no age.
QString ageSortKey(const std::string& birthDate, const std::string& studyDate);
// The local moment of a study: date "yyyyMMdd" and time "HHmmss" (padded; midnight when unreadable).
QDateTime studyMoment(const std::string& studyDate, const std::string& studyTime);

// The list's filters, already read from the widgets.
struct RowFilter
{
    QString search;       // trimmed; empty for none
    QString registration; // trimmed; empty for none
    QString modality;     // exact modality code; empty for all
    QDateTime from;       // invalid: no date range
    QDateTime to;         // invalid: no upper bound
};

// The 13 texts the search looks through, joined by single spaces.
QString searchableText(const qd::db::StudyRow& row);
// The modality codes of a row, upper case, split at backslashes, slashes,
// commas, semicolons and white space.
QStringList modalityCodes(const qd::db::StudyRow& row);

// Whether a row passes the search, registration, modality and date tests.
bool rowPasses(const qd::db::StudyRow& row, const RowFilter& filter);
// The same tests on the row's texts worked out beforehand: the list keeps
// them per study, so typing in the filter does not rebuild them per keystroke.
// studyMs is the study moment in milliseconds since the epoch, or
// std::nullopt when the study date does not read.
bool rowPasses(const qd::db::StudyRow& row, const RowFilter& filter, const QString& searchable,
               const QStringList& modalities, std::optional<qint64> studyMs);

} // namespace qd::app
