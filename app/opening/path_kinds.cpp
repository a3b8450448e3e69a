// Classification of the paths handed to a window for opening.
#include "app/opening/path_kinds.h"

#include "platform/archive_tools.h"

#include <QDir>
#include <QFileInfo>

namespace qd::app {

bool isArchiveFile(const QString& path)
{
    return qd::platform::isArchiveName(path);
}

bool isDicomdirFile(const QString& path)
{
    return QFileInfo(path).fileName().compare(QLatin1String("DICOMDIR"), Qt::CaseInsensitive) == 0;
}

PathOpening classifyPaths(const QStringList& paths)
{
    PathOpening opening;
    if (paths.size() == 1) {
        const QFileInfo info(paths.front());
        if (info.isDir()) {
            opening.kind = PathOpening::Folder;
            opening.folder = paths.front();
            return opening;
        }
        if (isDicomdirFile(paths.front())) {
            opening.kind = PathOpening::Folder;
            opening.folder = info.absolutePath();
            return opening;
        }
        if (isArchiveFile(paths.front())) {
            opening.kind = PathOpening::Archive;
            opening.archive = paths.front();
            return opening;
        }
    }
    opening.kind = PathOpening::Files;
    for (const QString& p : paths) {
        const std::string utf8 = p.toUtf8().toStdString();
        if (QFileInfo(p).isDir())
            opening.folders.push_back(utf8);
        else
            opening.files.push_back(utf8);
    }
    return opening;
}

ImportPlan importPlanFor(const QStringList& paths)
{
    ImportPlan plan;
    for (const QString& p : paths) {
        const QFileInfo info(p);
        if (info.isDir())
            plan.folders.append(p);
        else if (isDicomdirFile(p))
            plan.folders.append(info.absolutePath());
        else if (!isArchiveFile(p))
            plan.files.append(p);
    }
    return plan;
}

} // namespace qd::app
