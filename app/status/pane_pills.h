// The small message pills at the bottom right of each viewer pane: their
// texts and where a pill sits for a given sideways drag.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace qd::app::status {

// "●  Mensagens (n)" for a message not seen yet, "ⓘ  Mensagens (n)" otherwise.
QString pillText(int count, bool newMessage);
QString pillToolTip(bool newMessage);

struct PillPlace
{
    QPoint topLeft;
    int offset = 0; // the drag offset after clamping (0 or negative)
};

// Default place: 6 px from the area's right edge and 4 px above its bottom;
// the offset only moves the pill to the left, and never closer than 4 px to
// the area's left edge.
PillPlace placePill(const QRect& area, const QSize& pill, int offset);

// A press on a pill becomes a drag once the pointer moved more than this.
inline constexpr int kPillDragSlop = 4;

} // namespace qd::app::status
