// The audit trail: one call records who did what to which exam, where it
// went and whether it worked, as one JSON line in the data folder.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qd::dicom {
struct SeriesInfo;
}

namespace qd::app {
class MainWindow;
}

namespace qd::app::audit {

struct Object
{
    QString studyUid;
    QString accession;
    QString patientId;
    QString modality;
    QString description;
};

struct Event
{
    QString action;
    Object object;
    QString destination;
    bool success = false;
    QString detail;
};

// Appends one event to "auditoria/eventos.jsonl" under the data folder; an
// empty action records nothing; never reports a failure to the caller.
void record(const QString& action, const Object& object, const QString& destination, bool success,
            const QString& detail);
// Tests watch the events through this (null restores nothing extra).
void setObserver(std::function<void(const Event&)> observer);

// "<kind>:" and 16 hexadecimal digits of a keyed digest of the trimmed,
// upper-cased text; empty for a blank text. The key is made once per data
// folder and kept there, readable by the owner only.
QString pseudonym(const QString& kind, const QString& text);

Object objectForSeriesList(const std::vector<qd::dicom::SeriesInfo>& series);
Object objectForStudy(const MainWindow* window, const QString& studyUid);
Object objectForActiveView(const MainWindow* window);

} // namespace qd::app::audit
