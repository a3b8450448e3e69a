// Overlay texts in every script: the font coverage check (FreeType, cached per
// font and character), drawing through Qt's text layout into a VTK text image,
// and the text actor that picks the path per text.
#include "view/text/script_text.h"

#include <QChar>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <vtkFreeTypeTools.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkViewport.h>
#include <vtkWindow.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qd::view {
namespace {

// The widest or tallest text image drawn through Qt, in pixels.
constexpr int kMaxSide = 8192;

quint64& qtRenderCounter()
{
    static quint64 n = 0;
    return n;
}

// The font a property names for FreeType: family, bold, italic and file.
std::string fontKey(vtkTextProperty* p)
{
    std::string key =
        std::to_string(p->GetFontFamily()) + (p->GetBold() ? "b" : "-") + (p->GetItalic() ? "i" : "-");
    if (p->GetFontFamily() == VTK_FONT_FILE && p->GetFontFile())
        key += p->GetFontFile();
    return key;
}

// Scripts that VTK's left-to-right drawing of one glyph per character shows
// as they are written.
bool simpleScript(uint c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

bool rightToLeft(uint c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
        return true;
    default:
        return false;
    }
}

// The faces VTK draws with, opened once each, and which characters they hold.
class Coverage
{
public:
    static Coverage& instance()
    {
        static Coverage coverage;
        return coverage;
    }

    // Whether every character is in the property's face. `ascii` tells that
    // the text is plain ASCII, checked once per face.
    bool covers(vtkTextProperty* p, const QVector<uint>& chars, bool ascii)
    {
        std::lock_guard<std::mutex> hold(mutex_);
        Face& face = faceFor(p);
        if (!face.face)
            return false;
        if (ascii && face.asciiCovered)
            return true;
        for (const uint c : chars) {
            if (c < 0x20)
                continue;
            auto it = face.known.find(c);
            if (it == face.known.end())
                it = face.known.emplace(c, FT_Get_Char_Index(face.face, c) != 0).first;
            if (!it->second)
                return false;
        }
        return true;
    }

private:
    struct Face
    {
        FT_Face face = nullptr;
        bool asciiCovered = false;
        std::unordered_map<uint, bool> known;
    };

    Coverage()
    {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    // Lives to the end of the process: faces stay open for it.
    ~Coverage() = default;

    Face& faceFor(vtkTextProperty* p)
    {
        const std::string key = fontKey(p);
        const auto found = faces_.find(key);
        if (found != faces_.end())
            return found->second;
        Face& face = faces_[key];
        if (!library_)
            return face;
        FT_Face opened = nullptr;
        if (p->GetFontFamily() == VTK_FONT_FILE) {
            if (!p->GetFontFile() || FT_New_Face(library_, p->GetFontFile(), 0, &opened) != 0)
                opened = nullptr;
        } else if (!vtkFreeTypeTools::LookupFace(p, library_, &opened)) {
            opened = nullptr;
        }
        face.face = opened;
        if (opened) {
            face.asciiCovered = true;
            for (uint c = 0x21; c < 0x7F && face.asciiCovered; ++c)
                face.asciiCovered = FT_Get_Char_Index(opened, c) != 0;
        }
        return face;
    }

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::string, Face> faces_;
};

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Qt's family, weight and style of a font file, registered once.
struct FileFont
{
    QString family;
    int weight = QFont::Normal;
    bool italic = false;
};

const FileFont& fileFont(const char* file)
{
    static std::map<std::string, FileFont> fonts;
    const std::string key = file ? file : "";
    const auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    FileFont& font = fonts[key];
    const QString path = QString::fromUtf8(key.c_str());
    const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    font.family = families.isEmpty() ? QStringLiteral("Sans Serif") : families.first();
    const QRawFont raw(path, 12);
    if (raw.isValid()) {
        font.weight = raw.weight();
        font.italic = raw.style() != QFont::StyleNormal;
    }
    return font;
}

// The property's font as Qt draws it at `dpi`: VTK sizes fonts in points.
QFont qtFont(vtkTextProperty* p, int dpi)
{
    QFont font;
    switch (p->GetFontFamily()) {
    case VTK_FONT_FILE: {
        const FileFont& f = fileFont(p->GetFontFile());
        font.setFamily(f.family);
        font.setStyleHint(QFont::SansSerif);
        font.setWeight(f.weight);
        font.setItalic(f.italic);
        break;
    }
    case VTK_TIMES:
        font.setFamily(QStringLiteral("Times New Roman"));
        font.setStyleHint(QFont::Serif);
        break;
    case VTK_COURIER:
        font.setFamily(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        break;
    default:
        font.setFamily(QStringLiteral("Arial"));
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    if (p->GetFontFamily() != VTK_FONT_FILE) {
        font.setBold(p->GetBold() != 0);
        font.setItalic(p->GetItalic() != 0);
    }
    const double pixels = p->GetFontSize() * (dpi > 0 ? dpi : 72) / 72.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// VTK's vertical layout of a block for this property: the ascent and descent
// of its lines and the distance between their baselines, so that a block
// drawn by Qt keeps the spacing of the blocks VTK draws.
struct VtkLines
{
    double ascent = 0;
    double descent = 0;
    double step = 0;
};

VtkLines vtkLines(vtkTextProperty* p, int dpi, const QFontMetricsF& metrics)
{
    VtkLines lines{metrics.ascent(), metrics.descent(), metrics.lineSpacing() * p->GetLineSpacing()};
    vtkNew<vtkTextProperty> q;
    q->ShallowCopy(p);
    q->SetJustificationToLeft();
    q->SetVerticalJustificationToBottom();
    q->SetOrientation(0);
    vtkTextRenderer* renderer = vtkTextRenderer::GetInstance();
    vtkTextRenderer::Metrics one;
    int two[4];
    if (renderer && renderer->GetMetrics(q, vtkStdString("Ag"), one, dpi) &&
        renderer->GetBoundingBox(q, vtkStdString("Ag\nAg"), two, dpi)) {
        const int step = (two[3] - two[2]) - (one.BoundingBox[3] - one.BoundingBox[2]);
        if (step > 0 && one.Ascent[1] > 0 && one.Descent[1] <= 0) {
            lines.ascent = one.Ascent[1];
            lines.descent = -one.Descent[1];
            lines.step = step;
        }
    }
    return lines;
}

// One laid-out line: its advance and the ink of its glyphs, fallback fonts
// included, from its pen start on the baseline (y grows downwards).
struct LaidLine
{
    std::unique_ptr<QTextLayout> layout;
    double advance = 0;
    QRectF ink;
};

LaidLine layLine(const QString& text, const QFont& font)
{
    LaidLine laid;
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto); // each line's own direction
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    laid.layout = std::make_unique<QTextLayout>(text, font);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    QTextLine line = laid.layout->createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    laid.layout->endLayout();
    if (!line.isValid())
        return laid;
    laid.advance = line.naturalTextWidth();
    // A run's own rectangle is the line's height; the glyphs' boxes are ink.
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int g = 0; g < glyphs.size() && g < positions.size(); ++g)
            laid.ink |= raw.boundingRect(glyphs[g]).translated(positions[g]);
    }
    laid.ink.translate(0, -line.ascent());
    return laid;
}

} // namespace

bool needsQtText(vtkTextProperty* property, const std::string& utf8)
{
    if (!property || utf8.empty())
        return false;
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    QVector<uint> chars;
    if (!ascii) {
        chars = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).toUcs4();
        for (const uint c : chars)
            if (rightToLeft(c) || !simpleScript(c))
                return true;
    } else {
        chars.reserve(static_cast<int>(utf8.size()));
        for (const char c : utf8)
            chars.push_back(static_cast<uint>(static_cast<unsigned char>(c)));
    }
    return !Coverage::instance().covers(property, chars, ascii);
}

bool renderQtText(vtkTextProperty* property, const std::string& utf8, int dpi, vtkImageData* image,
                  int bbox[4])
{
    if (!property || utf8.empty() || property->GetOrientation() != 0.0 || !haveGuiApplication())
        return false;
    const QFont font = qtFont(property, dpi);
    const QFontMetricsF metrics(font);
    const QStringList texts = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())).split('\n');
    std::vector<LaidLine> lines;
    double width = 0;
    for (const QString& text : texts) {
        lines.push_back(layLine(text, font));
        width = std::max(width, lines.back().advance);
    }
    const int justification = property->GetJustification();
    const auto penX = [&](const LaidLine& line) {
        if (justification == VTK_TEXT_CENTERED)
            return (width - line.advance) / 2;
        if (justification == VTK_TEXT_RIGHT)
            return width - line.advance;
        return 0.0;
    };

    // VTK's line layout, grown where glyphs (of a fallback font, say) reach
    // beyond it, so nothing is cut off.
    const VtkLines vtk = vtkLines(property, dpi, metrics);
    const double n = static_cast<double>(lines.size() - 1);
    double left = 0, right = width, top = vtk.ascent, bottom = vtk.descent;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRectF& ink = lines[i].ink;
        if (ink.isEmpty())
            continue;
        const double x = penX(lines[i]);
        const double y = static_cast<double>(i) * vtk.step;
        left = std::min(left, x + ink.left());
        right = std::max(right, x + ink.right());
        top = std::max(top, -(y + ink.top()));
        bottom = std::max(bottom, y + ink.bottom() - n * vtk.step);
    }
    const int imageWidth = std::max(1, static_cast<int>(std::ceil(right - left)) + 1);
    const int imageHeight = std::max(1, static_cast<int>(std::ceil(top + n * vtk.step + bottom)) + 1);
    if (imageWidth > kMaxSide || imageHeight > kMaxSide)
        return false; // no overlay is that large: a hostile text is not drawn

    // The box around the anchor, by the justifications as VTK places it.
    int x0 = 0, y0 = 0;
    switch (property->GetJustification()) {
    case VTK_TEXT_CENTERED:
        x0 = -(imageWidth / 2);
        break;
    case VTK_TEXT_RIGHT:
        x0 = -(imageWidth - 1);
        break;
    default:
        break;
    }
    switch (property->GetVerticalJustification()) {
    case VTK_TEXT_CENTERED:
        y0 = -(imageHeight / 2);
        break;
    case VTK_TEXT_TOP:
        y0 = -(imageHeight - 1);
        break;
    default:
        break;
    }
    bbox[0] = x0;
    bbox[1] = x0 + imageWidth - 1;
    bbox[2] = y0;
    bbox[3] = y0 + imageHeight - 1;
    if (!image)
        return true;

    QImage block(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
    if (block.isNull())
        return false;
    block.fill(Qt::transparent);
    {
        QPainter painter(&block);
        if (property->GetBackgroundOpacity() > 0.0) {
            double bg[3];
            property->GetBackgroundColor(bg);
            painter.fillRect(block.rect(),
                             QColor::fromRgbF(bg[0], bg[1], bg[2],
                                              std::clamp(property->GetBackgroundOpacity(), 0.0, 1.0)));
        }
        painter.setRenderHint(QPainter::TextAntialiasing);
        double c[3];
        property->GetColor(c);
        painter.setPen(QColor::fromRgbF(std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0),
                                        std::clamp(c[2], 0.0, 1.0),
                                        std::clamp(property->GetOpacity(), 0.0, 1.0)));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QTextLine line = lines[i].layout->lineAt(0);
            if (!line.isValid())
                continue;
            const double baseline = top + static_cast<double>(i) * vtk.step;
            lines[i].layout->draw(&painter, QPointF(penX(lines[i]) - left, baseline - line.ascent()));
        }
    }
    const QImage rgba = block.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return false;
    image->Initialize();
    image->SetSpacing(1, 1, 1);
    image->SetOrigin(0, 0, 0);
    image->SetExtent(0, imageWidth - 1, 0, imageHeight - 1, 0, 0);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    auto* out = static_cast<std::uint8_t*>(image->GetScalarPointer());
    if (!out)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(imageWidth) * 4;
    for (int y = 0; y < imageHeight; ++y) // VTK's rows run bottom-up
        std::memcpy(out + static_cast<std::size_t>(imageHeight - 1 - y) * rowBytes, rgba.constScanLine(y),
                    rowBytes);
    image->Modified();
    ++qtRenderCounter();
    return true;
}

quint64 qtTextRenders()
{
    return qtRenderCounter();
}

vtkStandardNewMacro(ScriptTextActor);

bool ScriptTextActor::wantsQt(vtkTextProperty* tprop)
{
    const std::string text = this->Input ? this->Input : "";
    const std::string font = fontKey(tprop);
    if (text == decidedText_ && font == decidedFont_)
        return decidedQt_;
    decidedText_ = text;
    decidedFont_ = font;
    decidedQt_ = needsQtText(tprop, text);
    return decidedQt_;
}

ScriptTextActor::TextKey ScriptTextActor::keyFor(vtkTextProperty* p, int dpi) const
{
    TextKey k;
    k.text = this->Input ? this->Input : "";
    k.fontFile = p->GetFontFile() ? p->GetFontFile() : "";
    double c[3], bg[3], fc[3];
    p->GetColor(c);
    p->GetBackgroundColor(bg);
    p->GetFrameColor(fc);
    k.numbers = {static_cast<double>(dpi),
                 static_cast<double>(p->GetFontFamily()),
                 static_cast<double>(p->GetFontSize()),
                 static_cast<double>(p->GetBold()),
                 static_cast<double>(p->GetItalic()),
                 c[0],
                 c[1],
                 c[2],
                 p->GetOpacity(),
                 static_cast<double>(p->GetJustification()),
                 static_cast<double>(p->GetVerticalJustification()),
                 p->GetOrientation(),
                 p->GetLineSpacing(),
                 p->GetLineOffset(),
                 bg[0],
                 bg[1],
                 bg[2],
                 p->GetBackgroundOpacity(),
                 static_cast<double>(p->GetFrame()),
                 static_cast<double>(p->GetFrameWidth()),
                 fc[0],
                 fc[1],
                 fc[2],
                 static_cast<double>(p->GetUseTightBoundingBox())};
    return k;
}

bool ScriptTextActor::renderText(vtkTextProperty* tprop, int dpi, vtkImageData* image)
{
    drawnByQt_ = false;
    if (!tprop || !image || !this->TextRenderer)
        return false;
    const std::string text = this->Input ? this->Input : "";
    if (!text.empty() && wantsQt(tprop)) {
        TextKey key = keyFor(tprop, dpi);
        if (image == qtImage_ && key == qtKey_ && image->GetNumberOfPoints() > 0) {
            drawnByQt_ = true;
            return true;
        }
        int box[4];
        if (renderQtText(tprop, text, dpi, image, box)) {
            drawnByQt_ = true;
            qtKey_ = std::move(key);
            qtImage_ = image;
            return true;
        }
    }
    qtImage_ = nullptr;
    return this->TextRenderer->RenderString(tprop, vtkStdString(text), image, nullptr, dpi);
}

bool ScriptTextActor::RenderImage(vtkTextProperty* tprop, vtkViewport* viewport)
{
    vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
    if (!window)
        return false;
    return renderText(tprop, window->GetDPI(), this->ImageData);
}

bool ScriptTextActor::GetImageBoundingBox(vtkTextProperty* tprop, vtkViewport* viewport, int bbox[4])
{
    vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
    const std::string text = this->Input ? this->Input : "";
    if (window && tprop && !text.empty() && wantsQt(tprop) &&
        renderQtText(tprop, text, window->GetDPI(), nullptr, bbox))
        return true;
    return vtkTextActor::GetImageBoundingBox(tprop, viewport, bbox);
}

} // namespace qd::view
