// The automatic-report worker process: recognised on the command line and run
// in place of the workstation.
#pragma once

#include <QString>

namespace qd::ai {

// True when an argument from the second on is exactly "--trabalhador-laudo".
bool isReportWorkerCall(int argc, char** argv);

// Runs the process as the report worker and returns its exit status; 2 at
// once when the channel (QD_LAUDO_CANAL, QD_LAUDO_CHAVE) is not given.
int runReportWorker();

// Settings of automatic reporting of arriving exams.
struct AutoReport
{
    // bool: automatic reporting is on.
    static QString enabledKey() { return QStringLiteral("sovra/auto/ligado"); }
    // text, UTC "yyyy-MM-dd HH:mm:ss": exams arriving from then on are reported.
    static QString sinceKey() { return QStringLiteral("sovra/auto/desde"); }
};

} // namespace qd::ai
