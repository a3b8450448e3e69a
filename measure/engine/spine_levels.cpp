// Spine level vocabulary, level fitting along a profile and slice levels.
#include "measure/engine/spine_levels.h"

#include "measure/engine/measure_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::measure {

QStringList spineLevelNames(int region)
{
    QStringList names;
    if (region == 0)
        for (int k = 1; k <= 7; ++k)
            names << QStringLiteral("C%1").arg(k);
    else if (region == 1)
        for (int k = 1; k <= 12; ++k)
            names << QStringLiteral("D%1").arg(k);
    else
        names << QStringLiteral("L1") << QStringLiteral("L2") << QStringLiteral("L3") << QStringLiteral("L4")
              << QStringLiteral("L5") << QStringLiteral("S1");
    return names;
}

QStringList spineLevelNamesFor(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("cerv")))
        return spineLevelNames(0);
    if (lower.contains(QLatin1String("tor")) || lower.contains(QLatin1String("thor")) ||
        lower.contains(QLatin1String("dors")))
        return spineLevelNames(1);
    if (lower.isEmpty() || lower.contains(QLatin1String("lomb")) || lower.contains(QLatin1String("lumb")))
        return spineLevelNames(2);
    return splitCodeList(text);
}

QString joinCodeList(const QStringList& names)
{
    return names.join(QLatin1Char(','));
}

int spineLevelOrdinal(const QString& name)
{
    if (name.isEmpty())
        return 0;
    QChar letter = name.at(0).toUpper();
    if (letter == QLatin1Char('D'))
        letter = QLatin1Char('T');
    const int index = QStringLiteral("CTLS").indexOf(letter);
    const int base = index >= 0 ? 100 * index : 400;
    bool ok = false;
    const int number = name.mid(1).toInt(&ok);
    return base + (ok ? number : 0);
}

std::vector<Point2> evenPoints(const Point2& a, const Point2& b, int count)
{
    std::vector<Point2> out;
    if (count <= 0)
        return out;
    if (count == 1)
        return {a};
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
    }
    return out;
}

std::vector<double> fitSpineLevelPositions(const std::vector<double>& profile, int count, int polarity,
                                           double* score, double s)
{
    const int n = static_cast<int>(profile.size());
    const double span = (n - 1) * s;
    if (score)
        *score = 0.0;
    std::vector<double> out;
    if (s <= 0 || count < 2 || n <= 3) {
        for (int i = 0; i < std::max(count, 0); ++i)
            out.push_back(count == 1 ? 0.0 : i * span / (count - 1));
        return out;
    }
    const double d = span / (count - 1);
    const int w = std::max(static_cast<int>(std::lround(d / s * 0.5)), 2);
    std::vector<double> feature(static_cast<std::size_t>(n));
    std::vector<double> window;
    for (int i = 0; i < n; ++i) {
        window.assign(profile.begin() + std::max(i - w, 0), profile.begin() + std::min(i + w, n - 1) + 1);
        std::sort(window.begin(), window.end());
        const double median = window[window.size() / 2];
        feature[static_cast<std::size_t>(i)] =
            std::max(0.0, (profile[static_cast<std::size_t>(i)] - median) * polarity);
    }
    const int g = std::max(static_cast<int>(std::lround(0.1 * d / s)), 1);
    std::vector<double> smooth(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        int m = 0;
        for (int k = std::max(i - g, 0); k <= std::min(i + g, n - 1); ++k, ++m)
            sum += feature[static_cast<std::size_t>(k)];
        smooth[static_cast<std::size_t>(i)] = sum / m;
    }
    const int boundaries = count - 1;
    const int stepLow = static_cast<int>(0.6 * d / s);
    const int stepHigh = static_cast<int>(1.4 * d / s);
    const double none = -std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> best(static_cast<std::size_t>(boundaries),
                                          std::vector<double>(static_cast<std::size_t>(n), none));
    std::vector<std::vector<int>> from(static_cast<std::size_t>(boundaries),
                                       std::vector<int>(static_cast<std::size_t>(n), -1));
    for (int i = 0; i < n; ++i) {
        const double dist = i * s;
        if (dist >= 0.15 * d && dist <= 0.85 * d)
            best[0][static_cast<std::size_t>(i)] = smooth[static_cast<std::size_t>(i)];
    }
    for (int b = 1; b < boundaries; ++b) {
        for (int j = 0; j < n; ++j) {
            const double prev = best[static_cast<std::size_t>(b - 1)][static_cast<std::size_t>(j)];
            if (prev == none)
                continue;
            for (int i = j + std::max(stepLow, 1); i <= std::min(j + stepHigh, n - 1); ++i) {
                const double v = prev + smooth[static_cast<std::size_t>(i)];
                if (v > best[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)]) {
                    best[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] = v;
                    from[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] = j;
                }
            }
        }
    }
    int last = -1;
    double top = none;
    for (int i = 0; i < n; ++i) {
        const double toEnd = span - i * s;
        const double v = best[static_cast<std::size_t>(boundaries - 1)][static_cast<std::size_t>(i)];
        if (toEnd >= 0.15 * d && toEnd <= 0.85 * d && v != none && v > top) {
            top = v;
            last = i;
        }
    }
    if (last < 0) {
        for (int i = 0; i < count; ++i)
            out.push_back(i * d);
        return out;
    }
    if (score)
        *score = top;
    std::vector<int> bounds(static_cast<std::size_t>(boundaries));
    bounds[static_cast<std::size_t>(boundaries - 1)] = last;
    for (int b = boundaries - 1; b > 0; --b)
        bounds[static_cast<std::size_t>(b - 1)] =
            from[static_cast<std::size_t>(b)][static_cast<std::size_t>(bounds[static_cast<std::size_t>(b)])];
    out.push_back(0.0);
    for (int k = 1; k <= count - 2; ++k)
        out.push_back((bounds[static_cast<std::size_t>(k - 1)] + bounds[static_cast<std::size_t>(k)]) / 2.0 *
                      s);
    out.push_back(span);
    return out;
}

std::vector<double> spineLevelPositions(const std::vector<double>& profile, int count, int polarity,
                                        double sampleSpacing)
{
    if (polarity != 0)
        return fitSpineLevelPositions(profile, count, polarity, nullptr, sampleSpacing);
    double darkScore = 0.0, brightScore = 0.0;
    auto dark = fitSpineLevelPositions(profile, count, -1, &darkScore, sampleSpacing);
    auto bright = fitSpineLevelPositions(profile, count, +1, &brightScore, sampleSpacing);
    return brightScore > darkScore ? bright : dark;
}

QString spineLevelAt(const std::vector<std::array<double, 3>>& points, const QStringList& names,
                     const std::array<double, 3>& position, const std::array<double, 3>& normal)
{
    const int k = std::min(static_cast<int>(points.size()), static_cast<int>(names.size()));
    const double nl = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (k < 2 || nl == 0.0)
        return {};
    const std::array<double, 3> nh{normal[0] / nl, normal[1] / nl, normal[2] / nl};
    const auto& first = points[0];
    const auto& last = points[static_cast<std::size_t>(k - 1)];
    const std::array<double, 3> axis{last[0] - first[0], last[1] - first[1], last[2] - first[2]};
    const double al = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (al == 0.0)
        return {};
    if (std::abs((axis[0] * nh[0] + axis[1] * nh[1] + axis[2] * nh[2]) / al) < 0.45)
        return {};
    auto dot = [&nh](const std::array<double, 3>& p) { return p[0] * nh[0] + p[1] * nh[1] + p[2] * nh[2]; };
    auto bare = [](QString name, bool& marked) {
        marked = name.endsWith(QLatin1Char('?'));
        while (name.endsWith(QLatin1Char('?')))
            name.chop(1);
        return name;
    };
    struct Entry
    {
        double position;
        QString label;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < k; ++i) {
        bool marked = false;
        const QString name = bare(names[i], marked);
        entries.push_back(
            {dot(points[static_cast<std::size_t>(i)]), marked ? name + QLatin1Char('?') : name});
        if (i + 1 < k) {
            bool nextMarked = false;
            const QString next = bare(names[i + 1], nextMarked);
            const auto& a = points[static_cast<std::size_t>(i)];
            const auto& b = points[static_cast<std::size_t>(i + 1)];
            const std::array<double, 3> mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
            const bool nextFirst = spineLevelOrdinal(next) < spineLevelOrdinal(name);
            QString disc = nextFirst ? next + QLatin1Char('-') + name : name + QLatin1Char('-') + next;
            if (marked || nextMarked)
                disc += QLatin1Char('?');
            entries.push_back({dot(mid), disc});
        }
    }
    std::vector<double> sorted;
    for (const auto& e : entries)
        sorted.push_back(e.position);
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] - sorted[i - 1] > 0.1)
            gaps.push_back(sorted[i] - sorted[i - 1]);
    double tolerance = 12.0;
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        tolerance = std::max(gaps[gaps.size() / 2] * 0.65, 12.0);
    }
    const double c = dot(position);
    QString answer;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& e : entries) {
        const double dist = std::abs(e.position - c);
        if (dist <= tolerance && dist <= bestDistance) {
            bestDistance = dist;
            answer = e.label;
        }
    }
    return answer;
}

} // namespace qd::measure
