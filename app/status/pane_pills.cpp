// Pill texts and placement.
#include "app/status/pane_pills.h"

#include <QCoreApplication>

#include <algorithm>

namespace qd::app::status {

QString pillText(int count, bool newMessage)
{
    const QString text = QCoreApplication::translate("StatusCard", "Mensagens (%1)").arg(count);
    return (newMessage ? QStringLiteral("●  ") : QStringLiteral("ⓘ  ")) + text;
}

QString pillToolTip(bool newMessage)
{
    return newMessage
               ? QCoreApplication::translate(
                     "StatusCard",
                     "Mensagem nova (ex.: resposta de segunda opinião): clique para ver; arraste para o lado")
               : QCoreApplication::translate(
                     "StatusCard", "Mensagens do processamento (clique para ver; arraste para o lado)");
}

PillPlace placePill(const QRect& area, const QSize& pill, int offset)
{
    const int defaultX = area.right() - pill.width() - 6;
    const int y = area.bottom() - pill.height() - 4;
    const int low = area.left() + 4;
    const int high = std::max(low, defaultX);
    const int x = std::clamp(defaultX + offset, low, high);
    return PillPlace{QPoint(x, y), x - defaultX};
}

} // namespace qd::app::status
