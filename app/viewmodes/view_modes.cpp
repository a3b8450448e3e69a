// The pure rules of the view modes' floating controls: cine wrap, bar and
// panel placement, the slab slider's scale and the cine rate.
#include "app/viewmodes/view_modes.h"

#include <QLocale>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace qd::app {

int wrappedSlice(int current, int step, int count)
{
    if (count <= 0)
        return 0;
    return ((current + step) % count + count) % count;
}

QPoint cineBarPosition(const QRect& target, const QSize& bar)
{
    const int x = target.x() + (target.width() - bar.width()) / 2;
    // Centred, the bar leaves the corner texts free when it ends 110 px
    // before the target's right side; otherwise it goes below them.
    const bool roomy = bar.width() <= target.width() - 220;
    return {x, target.y() + (roomy ? 36 : 104)};
}

QPoint slabDockPosition(const QRect& target, const QSize& panel, const QSize& grid)
{
    int x = target.x() + target.width() / 2 - panel.width() / 2;
    int y = target.y() + target.height() - panel.height() - 35;
    const int roomX = grid.width() - panel.width();
    const int roomY = grid.height() - panel.height();
    const int maxX = roomX < 9 ? 4 : grid.width() - panel.width() - 4;
    const int maxY = roomY < 9 ? 4 : grid.height() - panel.height() - 4;
    x = std::clamp(x, 4, std::max(4, maxX));
    y = std::clamp(y, 4, std::max(4, maxY));
    return {x, y};
}

QPoint exitButtonPosition(const QSize& grid, const QSize& button, const std::vector<QRect>& panes,
                          const std::vector<QRect>& taken)
{
    const QRect inGrid(QPoint(0, 0), grid);
    const QRect centre(QPoint((grid.width() - button.width()) / 2, grid.height() - 28 - button.height()),
                       button);
    const auto free = [&](const QRect& r) {
        return inGrid.contains(r) &&
               std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(r); });
    };
    if (free(centre))
        return centre.topLeft();
    std::vector<QRect> order = panes;
    std::stable_sort(order.begin(), order.end(), [&](const QRect& a, const QRect& b) {
        if (a.bottom() != b.bottom())
            return a.bottom() > b.bottom();
        return std::abs(a.center().x() - grid.width() / 2) < std::abs(b.center().x() - grid.width() / 2);
    });
    for (const QRect& pane : order)
        for (const int lift : {28, 6}) {
            const QRect r(
                QPoint(pane.center().x() - button.width() / 2, pane.bottom() + 1 - lift - button.height()),
                button);
            if (pane.contains(r) && free(r))
                return r.topLeft();
        }
    return centre.topLeft();
}

double slabSliderThickness(int value)
{
    if (value <= 0)
        return 1.0;
    const double f = std::min(value, 100) / 100.0;
    return std::round(1.0 + 199.0 * f * f);
}

int slabSliderValue(double thickness)
{
    const double f = std::clamp((thickness - 1.0) / 199.0, 0.0, 1.0);
    return static_cast<int>(std::lround(std::sqrt(f) * 100.0));
}

QString thicknessEntryText(double thickness)
{
    return QObject::tr("Espessura %1 mm").arg(QLocale().toString(thickness, 'g', 6));
}

int cineRateFromFrameTime(const QString& frameTime, int fallback)
{
    // FrameTime (DS) may hold several values; the first one counts.
    const QString first = frameTime.section(QLatin1Char('\\'), 0, 0).trimmed();
    bool ok = false;
    const double ms = QLocale::c().toDouble(first, &ok);
    if (!ok || !std::isfinite(ms) || ms <= 0)
        return std::clamp(fallback, 1, 90);
    // Clamped as a double first: a tiny frame time must not overflow.
    return static_cast<int>(std::lround(std::clamp(1000.0 / ms, 1.0, 90.0)));
}

} // namespace qd::app
