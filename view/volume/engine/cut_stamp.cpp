// Cut geometry of the 3D view.
#include "view/volume/engine/cut_stamp.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <thread>

namespace qd::view {

QImage rasteriseOutline(const std::vector<std::array<double, 2>>& points, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    if (points.size() < 3)
        return image;
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const auto& p : points)
        polygon << QPointF(p[0], height - 1 - p[1]);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.end();
    return image;
}

std::array<double, 16> cutMatrix(const std::array<double, 16>& p, const std::array<double, 16>& v,
                                 const double spacing[3], const double origin[3])
{
    std::array<double, 16> d{};
    d[0] = spacing[0];
    d[5] = spacing[1];
    d[10] = spacing[2];
    d[3] = origin[0];
    d[7] = origin[1];
    d[11] = origin[2];
    d[15] = 1.0;
    const auto mul = [](const std::array<double, 16>& a, const std::array<double, 16>& b) {
        std::array<double, 16> r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double s = 0.0;
                for (int k = 0; k < 4; ++k)
                    s += a[static_cast<std::size_t>(i * 4 + k)] * b[static_cast<std::size_t>(k * 4 + j)];
                r[static_cast<std::size_t>(i * 4 + j)] = s;
            }
        return r;
    };
    return mul(mul(p, v), d);
}

namespace {

// The stencil test of a point already in clip coordinates.
inline bool insideStencil(const uchar* bits, qsizetype bytesPerLine, int width, int height, double cx,
                          double cy)
{
    if (!(std::abs(cx) < 4.0 && std::abs(cy) < 4.0))
        return false;
    const int px = static_cast<int>((cx + 1.0) * 0.5 * width);
    const int py = static_cast<int>((cy + 1.0) * 0.5 * height);
    const int row = height - 1 - py;
    if (px < 0 || px >= width || row < 0 || row >= height)
        return false;
    return bits[row * bytesPerLine + px] != 0;
}

} // namespace

bool projectsInside(const VolumeCut& cut, double i, double j, double k, bool* behindEye)
{
    const auto& m = cut.toClip;
    const double w = m[12] * i + m[13] * j + m[14] * k + m[15];
    if (behindEye)
        *behindEye = w <= 0;
    if (w <= 0 || cut.stencil.isNull())
        return false;
    const double cx = (m[0] * i + m[1] * j + m[2] * k + m[3]) / w;
    const double cy = (m[4] * i + m[5] * j + m[6] * k + m[7]) / w;
    const QImage& s = cut.stencil;
    return insideStencil(s.constBits(), s.bytesPerLine(), s.width(), s.height(), cx, cy);
}

std::int64_t stampCut(const VolumeCut& cut, unsigned char* mask, const int dims[3], int threads)
{
    if (cut.stencil.isNull() || !mask || dims[0] <= 0 || dims[1] <= 0 || dims[2] <= 0)
        return 0;
    QImage stencil = cut.stencil;
    if (stencil.format() != QImage::Format_Grayscale8)
        stencil = stencil.convertToFormat(QImage::Format_Grayscale8);
    const uchar* bits = stencil.constBits();
    const qsizetype bpl = stencil.bytesPerLine();
    const int width = stencil.width();
    const int height = stencil.height();
    const auto& m = cut.toClip;
    const bool keepInside = cut.keepInside;

    int t = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    t = std::clamp(t, 1, std::max(1, dims[2]));
    std::vector<std::int64_t> counts(static_cast<std::size_t>(t), 0);
    const std::size_t plane = static_cast<std::size_t>(dims[0]) * static_cast<std::size_t>(dims[1]);

    const auto work = [&](int worker) {
        std::int64_t count = 0;
        for (int k = worker; k < dims[2]; k += t) {
            unsigned char* slice = mask + static_cast<std::size_t>(k) * plane;
            for (int j = 0; j < dims[1]; ++j) {
                // The row-invariant parts of the three rows used.
                const double bx = m[1] * j + m[2] * k + m[3];
                const double by = m[5] * j + m[6] * k + m[7];
                const double bw = m[13] * j + m[14] * k + m[15];
                unsigned char* row = slice + static_cast<std::size_t>(j) * static_cast<std::size_t>(dims[0]);
                for (int i = 0; i < dims[0]; ++i) {
                    if (row[i] != 0)
                        continue;
                    const double w = m[12] * i + bw;
                    if (w <= 0)
                        continue;
                    const double inv = 1.0 / w;
                    const bool inside =
                        insideStencil(bits, bpl, width, height, (m[0] * i + bx) * inv, (m[4] * i + by) * inv);
                    if (inside != keepInside) {
                        row[i] = 1;
                        ++count;
                    }
                }
            }
        }
        counts[static_cast<std::size_t>(worker)] = count;
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(t));
    std::vector<int> leftOver;
    for (int w = 1; w < t; ++w) {
        try {
            pool.emplace_back(work, w);
        } catch (...) {
            leftOver.push_back(w);
        }
    }
    work(0);
    for (int w : leftOver)
        work(w);
    for (std::thread& th : pool)
        th.join();
    std::int64_t total = 0;
    for (std::int64_t c : counts)
        total += c;
    return total;
}

} // namespace qd::view
