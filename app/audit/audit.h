// The audit trail: one call records who did what to which exam, where it
// went and whether it worked, as one JSON line in the data folder.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qd::dicom {
struct SeriesInfo;
}

namespace qd::app::audit {

// What the audit reads of a window: the series it holds and the study of its
// active frame. The main window is one.
class Source
{
public:
    virtual ~Source() = default;
    virtual const std::vector<qd::dicom::SeriesInfo>& seriesList() const = 0;
    virtual QString activeStudyUid() const = 0;
};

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
// The subject of a study from a loaded series of it in the window, else one
// with the study UID alone.
Object objectForStudy(const Source* window, const QString& studyUid);
// The subject of the study in the window's active frame.
Object objectForActiveView(const Source* window);

} // namespace qd::app::audit
