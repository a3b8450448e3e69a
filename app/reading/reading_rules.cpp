// Rules of the reading controls that need no window (see reading_rules.h).
#include "app/reading/reading_rules.h"

#include "view/lut/colour_maps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qd::app {

const std::array<WindowPreset, 8>& windowPresets()
{
    static const std::array<WindowPreset, 8> presets{{{"Partes moles", 40, 350},
                                                      {"Pulmão", -500, 1400},
                                                      {"Ossos", 300, 1500},
                                                      {"Crânio", 50, 100},
                                                      {"Fígado", 90, 150},
                                                      {"Mediastino", 50, 350},
                                                      {"AVC", 40, 40},
                                                      {"Angio", 170, 600}}};
    return presets;
}

QString windowPresetText(const WindowPreset& preset)
{
    return QStringLiteral("%1  (WL %2 / WW %3)")
        .arg(QString::fromUtf8(preset.name), QString::number(preset.center, 'g', 12),
             QString::number(preset.width, 'g', 12));
}

QImage colorMapIcon(int index)
{
    QImage image(32, 32, QImage::Format_RGB32);
    const qd::view::ColourMap& map = qd::view::colourMap(index);
    for (int x = 0; x < 32; ++x) {
        const auto& c = map[static_cast<std::size_t>(x * 255 / 31)];
        const QRgb rgb = qRgb(c[0], c[1], c[2]);
        for (int y = 0; y < 32; ++y)
            image.setPixel(x, y, rgb);
    }
    return image;
}

int pickPrimarySeries(const std::vector<qd::dicom::SeriesInfo>& series, const char* modality,
                      const std::string& frameOfReferenceHint)
{
    static const QStringList derived = {QStringLiteral("fused"), QStringLiteral("fusion"),
                                        QStringLiteral("fusão"), QStringLiteral("fusao"),
                                        QStringLiteral("mip")};
    static const QStringList partial = {
        QStringLiteral("nac"),  QStringLiteral("uncorr"), QStringLiteral("no ac"),   QStringLiteral("noac"),
        QStringLiteral("topo"), QStringLiteral("scout"),  QStringLiteral("coronal"), QStringLiteral("sagit")};
    const auto containsAny = [](const QString& text, const QStringList& words) {
        return std::any_of(words.begin(), words.end(), [&](const QString& w) { return text.contains(w); });
    };
    long long best = std::numeric_limits<long long>::min();
    int result = -1;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const qd::dicom::SeriesInfo& s = series[i];
        const int count = qd::dicom::imageCount(s);
        if (s.modality != modality || count < 4)
            continue;
        const QString d = QString::fromStdString(s.description).toLower();
        const QString t = QString::fromStdString(s.imageType).toUpper();
        long long score = count;
        if (containsAny(d, derived) || t.contains(QLatin1String("SECONDARY")))
            score -= 10000000;
        if (containsAny(d, partial) || t.contains(QLatin1String("LOCALIZER")) ||
            t.contains(QLatin1String("DERIVED")))
            score -= 1000000;
        if (!frameOfReferenceHint.empty() && frameOfReferenceHint == s.frameOfReferenceUid)
            score += 100000;
        if (score > best) {
            best = score;
            result = static_cast<int>(i);
        }
    }
    return result;
}

Matrix4 identityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[static_cast<std::size_t>(4 * i + k)] * b[static_cast<std::size_t>(4 * k + j)];
            r[static_cast<std::size_t>(4 * i + j)] = s;
        }
    return r;
}

Matrix4 translationMatrix(double x, double y, double z)
{
    Matrix4 m = identityMatrix();
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}

Matrix4 rotationAbout(const std::array<double, 3>& axis, const std::array<double, 3>& centre, double degrees)
{
    const double n = std::hypot(axis[0], axis[1], axis[2]);
    if (n <= 0.0)
        return identityMatrix();
    const double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    const Matrix4 r{t * x * x + c,
                    t * x * y - s * z,
                    t * x * z + s * y,
                    0,
                    t * x * y + s * z,
                    t * y * y + c,
                    t * y * z - s * x,
                    0,
                    t * x * z - s * y,
                    t * y * z + s * x,
                    t * z * z + c,
                    0,
                    0,
                    0,
                    0,
                    1};
    return multiply(translationMatrix(centre[0], centre[1], centre[2]),
                    multiply(r, translationMatrix(-centre[0], -centre[1], -centre[2])));
}

std::optional<double> petTopValue(double windowCenter, double windowWidth, double suvFactor)
{
    if (windowWidth > 0.0)
        return windowCenter + windowWidth / 2.0;
    if (suvFactor > 0.0)
        return 10.0 / suvFactor;
    return std::nullopt;
}

UndoHandler undoHandler(const EditorStates& s, bool redo)
{
    if (s.dentalHandles)
        return UndoHandler::Dental;
    if (s.brushMode)
        return UndoHandler::Brush;
    if (s.aortaHandles)
        return UndoHandler::Aorta;
    if (!redo && s.curveOwnsUndo)
        return UndoHandler::Curve;
    // Only an editor that is editing takes the key: a trail that is not
    // being edited lets it reach the measurements.
    if (s.trailEditing)
        return UndoHandler::Trail;
    if (s.vesselLineCanStep)
        return UndoHandler::VesselLine;
    return UndoHandler::Measurements;
}

namespace {

const QStringList& spineVocabulary()
{
    static const QStringList names = [] {
        QStringList all;
        for (int i = 1; i <= 7; ++i)
            all << QStringLiteral("C%1").arg(i);
        for (int i = 1; i <= 12; ++i)
            all << QStringLiteral("D%1").arg(i);
        for (int i = 1; i <= 5; ++i)
            all << QStringLiteral("L%1").arg(i);
        all << QStringLiteral("S1");
        return all;
    }();
    return names;
}

// Position of a name in C1..S1 (marks dropped, T read as D); −1 when unknown.
int spineIndex(QString name)
{
    name = name.trimmed().toUpper();
    if (name.endsWith(QLatin1Char('?')))
        name.chop(1);
    if (name.startsWith(QLatin1Char('T')))
        name[0] = QLatin1Char('D');
    return static_cast<int>(spineVocabulary().indexOf(name));
}

} // namespace

std::optional<QStringList> shiftSpineNames(const QStringList& names, int delta)
{
    QStringList out;
    for (const QString& n : names) {
        const int i = spineIndex(n);
        const int moved = i + delta;
        if (i < 0 || moved < 0 || moved >= spineVocabulary().size())
            return std::nullopt;
        out << spineVocabulary()[moved] +
                   (n.trimmed().endsWith(QLatin1Char('?')) ? QStringLiteral("?") : QString());
    }
    return out;
}

std::optional<QStringList> fixSpineNames(const QStringList& names, int index, const QString& name)
{
    const int anchor = spineIndex(name);
    if (anchor < 0 || name.trimmed().endsWith(QLatin1Char('?')) || index < 0 || index >= names.size())
        return std::nullopt;
    QStringList out;
    for (int k = 0; k < names.size(); ++k) {
        const int level = anchor + (k - index);
        if (level < 0 || level >= spineVocabulary().size())
            return std::nullopt;
        out << spineVocabulary()[level]; // checked by the physician: no marks
    }
    return out;
}

} // namespace qd::app
