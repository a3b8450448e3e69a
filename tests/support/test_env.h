// Test environment helpers: where things are, temporary folders and running
// real child processes (DCMTK tools, the workstation itself).
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qd::test {

// Folder holding every built program (and the "dcmtk" dictionary folder).
QString binDir();
// The repository's root folder.
QString sourceDir();
// Debian python3-pydicom's third-party sample files, read in place.
QString pydicomTestFiles();

struct ProcessResult
{
    int exitCode = -1; // -1 when the program did not start or was killed
    bool timedOut = false;
    QString out;
    QString err;
};

// Runs a program with an argument list (never through a shell).
ProcessResult runProcess(const QString& program, const QStringList& args, int timeoutMs = 60000,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         const QString& workDir = {});

// A free TCP port on 127.0.0.1 at the time of the call.
quint16 freeTcpPort();

} // namespace qd::test
