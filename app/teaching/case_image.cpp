// The teaching-case test of an image path.
#include "app/teaching/case_image.h"

#include <QDir>
#include <QFileInfo>

namespace qd::app::teaching {

bool isCaseImage(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QDir folder = QFileInfo(path).dir();
    if (folder.dirName().compare(QLatin1String("DICOM"), Qt::CaseInsensitive) != 0)
        return false;
    QDir parent = folder;
    if (!parent.cdUp())
        return false;
    return QFileInfo::exists(parent.filePath(QStringLiteral("caso.json")));
}

} // namespace qd::app::teaching
