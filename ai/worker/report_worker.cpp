// Entry of the automatic-report worker process.
#include "ai/worker/report_worker.h"

#include <cstring>

namespace qd::ai {

bool isReportWorkerCall(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--trabalhador-laudo") == 0)
            return true;
    return false;
}

int runReportWorker()
{
    if (qEnvironmentVariableIsEmpty("QD_LAUDO_CANAL") || qEnvironmentVariableIsEmpty("QD_LAUDO_CHAVE"))
        return 2;
    // The report engine is not part of this build: the workstation sees the
    // worker end with a failure and reports the exam by hand.
    return 1;
}

} // namespace qd::ai
