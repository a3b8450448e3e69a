// The outcome of refreshing an exam from the PACS or the RIS, its short text
// and the process-wide lock that marks a study as being refreshed.
#pragma once

#include <QString>

namespace qd::app::examrefresh {

// state: 0 done, 1 nothing new, 2 failed, 3 and 4 silent.
struct Outcome
{
    enum State : int { Done = 0, NoServer = 1, Failed = 2, Busy = 3, Cancelled = 4 };
    int state = 0;
    int newImages = 0;
    int newSeries = 0;
    QString message;
};

// "+1 imagem nova", "+%1 imagens novas", "+1 série nova", ...; empty for the
// silent states.
QString outcomeText(const Outcome& outcome);

// How a node's studies come: 0 WADO-RS, 1 WADO-URI, 2 C-GET, 3 C-MOVE (the
// storage receiver runs), 4 none (C-MOVE with the receiver off).
int retrieveMethod(bool useWado, bool wadoUri, bool useGet, bool receiverRunning);

// False for the modalities that hold no image (SR, PR, KO, ...), upper-cased
// and without blanks; true for any other text, the empty one included.
bool isImageModality(const QString& modality);
// False for SOP classes that hold no image (reports, presentation states,
// waveforms, documents, registrations, RT plans and structures).
bool isImageSopClass(const QString& sopClassUid);

// Holds one study UID in the process-wide set of studies being refreshed
// until release() or destruction, so a study never stays marked when its
// holder is dropped on a failure path. GUI thread only.
class StudyLock
{
public:
    // False when the study is already being refreshed (nothing is held).
    bool acquire(const QString& studyUid);
    void release();
    ~StudyLock();

    static bool isLocked(const QString& studyUid);

private:
    QString held_;
};

} // namespace qd::app::examrefresh

namespace qd::app {

// Every web or FTP address (scheme in any case, up to the next white space)
// becomes "[endereço]": error texts of network replies carry the request's
// address, with request keys and patient IDs in its query.
QString hideAddresses(const QString& text);

} // namespace qd::app
