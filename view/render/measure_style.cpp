// Measurement style from the settings and colours by owner tag.
#include "view/render/measure_style.h"

#include <QColor>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace qd::view {

std::vector<Rgb> paletteColours(const unsigned* values, std::size_t count)
{
    std::vector<Rgb> out;
    for (std::size_t i = 0; values && i < count; ++i) {
        const unsigned v = values[i];
        out.push_back({((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0});
    }
    return out;
}

namespace {

std::vector<Rgb> paletteOf(std::initializer_list<unsigned> values)
{
    return paletteColours(values.begin(), values.size());
}

} // namespace

MeasurementStyle readMeasurementStyle()
{
    MeasurementStyle s;
    QSettings settings;
    bool validColour = false;
    const QColor c(settings.value(QStringLiteral("medidas/cor")).toString());
    if (c.isValid()) {
        s.colour = {c.redF(), c.greenF(), c.blueF()};
        validColour = true;
    }
    // Older versions stored thin lines by default; they are moved to the new
    // default once, and a thin line chosen later stays.
    if (!settings.value(QStringLiteral("medidas/espessuraPadrao3"), false).toBool()) {
        if (settings.contains(QStringLiteral("medidas/espessura")) &&
            settings.value(QStringLiteral("medidas/espessura")).toDouble() <= 2.5)
            settings.setValue(QStringLiteral("medidas/espessura"), 3.0);
        settings.setValue(QStringLiteral("medidas/espessuraPadrao3"), true);
    }
    const double width = settings.value(QStringLiteral("medidas/espessura"), 3.0).toDouble();
    s.lineWidth = std::isfinite(width) ? std::clamp(width, 1.0, 6.0) : 3.0;
    s.fixedColour =
        validColour && settings.value(QStringLiteral("medidas/modoCor")).toString() == QLatin1String("fixa");
    s.palette = std::clamp(settings.value(QStringLiteral("medidas/paleta"), 0).toInt(), 0, 2);
    return s;
}

MeasurementStyle& loadMeasurementStyle()
{
    static MeasurementStyle style = readMeasurementStyle();
    return style;
}

void setMeasurementStyle(const Rgb& colour, double lineWidth)
{
    MeasurementStyle& style = loadMeasurementStyle();
    if (std::all_of(colour.begin(), colour.end(), [](double c) { return c >= 0.0 && c <= 1.0; }))
        style.colour = colour;
    if (std::isfinite(lineWidth))
        style.lineWidth = std::clamp(lineWidth, 1.0, 6.0);
}

void setMeasurementColourMode(bool fixedColour, int palette)
{
    MeasurementStyle& style = loadMeasurementStyle();
    style.fixedColour = fixedColour;
    style.palette = std::clamp(palette, 0, 2);
}

const std::vector<Rgb>& measurementPalette(int index)
{
    static const std::vector<Rgb> palettes[3] = {
        paletteOf({0x22c7e8, 0x9b5cff, 0x42d487, 0xffc83d, 0xff6262}),
        paletteOf({0x00e5ff, 0xff3df2, 0x39ff14, 0xffea00, 0xff6d00, 0x2979ff, 0xff1744, 0x00e676}),
        paletteOf({0xa5f3fc, 0xd8b4fe, 0xbbf7d0, 0xfde68a, 0xfecaca, 0xbfdbfe, 0xfbcfe8, 0xfed7aa}),
    };
    return palettes[std::clamp(index, 0, 2)];
}

Rgb measurementColor(const std::string& ownerTag)
{
    const MeasurementStyle& style = loadMeasurementStyle();
    if (style.fixedColour)
        return style.colour;
    const auto& palette = measurementPalette(style.palette);
    if (ownerTag.empty())
        return palette.front();
    static std::mutex lock;
    static std::map<std::string, std::size_t> numbers;
    std::lock_guard<std::mutex> guard(lock);
    auto it = numbers.find(ownerTag);
    if (it == numbers.end())
        it = numbers.emplace(ownerTag, numbers.size()).first;
    return palette[it->second % palette.size()];
}

} // namespace qd::view
