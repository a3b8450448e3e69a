// The series column's list widget: set-up, list mode and the drag payload.
#include "app/series/series_thumb_list.h"

#include "app/series/series_card_delegate.h"

#include <QMimeData>
#include <QSettings>

namespace qd::app {

std::optional<int> parseSeriesPayload(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > 12)
        return std::nullopt;
    int start = bytes.at(0) == '-' ? 1 : 0;
    if (start == bytes.size())
        return std::nullopt;
    for (int i = start; i < bytes.size(); ++i)
        if (bytes.at(i) < '0' || bytes.at(i) > '9')
            return std::nullopt;
    bool ok = false;
    const int value = bytes.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

SeriesThumbList::SeriesThumbList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("seriesThumbs"));
    setStyleSheet(QStringLiteral("QListWidget#seriesThumbs { background: #202020; border: none; }"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoScroll(false);
    setUniformItemSizes(false);
    setWordWrap(true);
    setIconSize(QSize(96, 96));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setProperty("listMode", QSettings().value(QStringLiteral("series/lista"), false).toBool());
    setItemDelegate(new SeriesCardDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
}

bool SeriesThumbList::listMode() const
{
    return property("listMode").toBool();
}

void SeriesThumbList::setListMode(bool on)
{
    setProperty("listMode", on);
    doItemsLayout();
    viewport()->update();
}

QStringList SeriesThumbList::mimeTypes() const
{
    return {QString::fromLatin1(kSeriesMimeType)};
}

QMimeData* SeriesThumbList::mimeData(const QList<QListWidgetItem*> items) const
{
    if (items.isEmpty() || !items.first())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSeriesMimeType),
                  QByteArray::number(items.first()->data(seriesrole::kIndex).toInt()));
    return data;
}

} // namespace qd::app
