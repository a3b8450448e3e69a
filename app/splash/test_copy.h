// Test copies: a second build run beside the installed program, recognised by
// a marker file beside the executable or by QD_TESTE.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace qd::app {

struct TestCopyEntry
{
    QString path;
    QString label;
    QString edition;
    qint64 committedAt = 0;
    qint64 openedAt = 0;
};

// Fills QD_TESTE, QD_TESTE_QUANDO and QD_UPDATE_URL from the marker file;
// values already in the environment win. Run once, right after the
// application object exists.
void prepareTestCopy();
bool isTestCopy();
QString testCopyLabel();
qint64 testCopyCommitTime();

// The running executable's path, cleaned (the "bundle" of this platform).
QString appBundlePath();
QString testCopyMarkerPath(const QString& bundlePath);
QString readTestCopyMarker(const QString& bundlePath);
bool parseTestCopyMarker(const QString& text, QString* label, qint64* time);

QString testCopyRegistryPath();
QList<TestCopyEntry> readTestCopies(const QString& registryPath);
bool writeTestCopies(const QString& registryPath, const QList<TestCopyEntry>& entries);
// Records this start of a test copy in "copias-de-teste.json".
void registerTestCopy();

// The application icon with the orange "TESTE" band.
QIcon testCopyIcon();

} // namespace qd::app
