// The painter of every row of the series column: the study rows as study
// cards, the series as thumbnail cards or as compact two-line rows.
#pragma once

#include <QStyledItemDelegate>

namespace qd::app {

class SeriesCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintListRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace qd::app
