// Report image lists and the report package.
#include "app/panemenu/report_images.h"

#include <QWidget>

#include <vector>

namespace qd::app {
namespace {

struct Registered
{
    QPointer<ReportImageList> list;
    QPointer<QWidget> window;
};

std::vector<Registered>& registered()
{
    static std::vector<Registered> lists;
    return lists;
}

} // namespace

ReportImageList::ReportImageList(const QString& studyUid, QObject* parent)
    : QObject(parent), studyUid_(studyUid)
{}

void ReportImageList::addImage(const QString& caption, const QImage& image)
{
    if (image.isNull())
        return;
    entries_.append({caption, image});
    selected_ = static_cast<int>(entries_.size()) - 1;
    emit changed();
}

void registerReportImageList(ReportImageList* list, QWidget* reportWindow)
{
    registered().push_back({list, reportWindow});
    QObject::connect(list, &QObject::destroyed, ReportImagesHub::instance(), &ReportImagesHub::changed);
    emit ReportImagesHub::instance()->changed();
}

ReportImageList* currentReportImageList()
{
    auto& lists = registered();
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        if (it->list && it->window && it->window->isVisible())
            return it->list;
    return nullptr;
}

ReportImagesHub* ReportImagesHub::instance()
{
    static ReportImagesHub* hub = new ReportImagesHub;
    return hub;
}

QString screenImageKey(const ReportPackage& package, qint64 msSinceEpoch)
{
    const QString base = QStringLiteral("imagem-%1").arg(msSinceEpoch);
    if (package.count(base) == 0)
        return base;
    for (int n = 2;; ++n) {
        const QString key = QStringLiteral("%1-%2").arg(base).arg(n);
        if (package.count(key) == 0)
            return key;
    }
}

} // namespace qd::app
