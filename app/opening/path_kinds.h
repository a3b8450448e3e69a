// Telling apart what a list of paths to open holds: folders, DICOMDIR files,
// archives and loose files.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qd::app {

// An archive the extraction tools read (zip, rar, 7z, tar in every form ...), any letter case.
bool isArchiveFile(const QString& path);
// A file named DICOMDIR in any letter case.
bool isDicomdirFile(const QString& path);

struct PathOpening
{
    enum Kind { Folder, Archive, Files };
    Kind kind = Files;
    QString folder;                   // Folder: the folder to read (a DICOMDIR's own folder)
    QString archive;                  // Archive: the one archive
    std::vector<std::string> files;   // Files: files first …
    std::vector<std::string> folders; // … then folders, in the given order (UTF-8)
};

// How openPaths reads the paths.
PathOpening classifyPaths(const QStringList& paths);

// What a successful opening adds to the database.
struct ImportPlan
{
    QStringList folders;
    QStringList files;
};
ImportPlan importPlanFor(const QStringList& paths);

} // namespace qd::app
