// Images of a report document, loaded from its reports folder only.
#include "report/document/safe_document.h"

#include "report/document/output_copy.h"

#include <QImage>
#include <QUrl>

namespace qd::app {

SafeReportDocument::SafeReportDocument(std::filesystem::path folder, QObject* parent)
    : QTextDocument(parent), folder_(std::move(folder))
{}

QVariant SafeReportDocument::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    // Pasted pictures may come as data URIs: they carry their own bytes.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    if (!name.scheme().isEmpty() || !name.host().isEmpty())
        return {};
    const QString file = reportImageFile(folder_, name.path());
    if (file.isEmpty())
        return {};
    QImage image(file);
    if (image.isNull())
        return {};
    return image;
}

} // namespace qd::app
