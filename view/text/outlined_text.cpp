// Outlined overlay text: the outline pixel algorithm, the outlined text actor,
// overlay font sizing, outlined Qt text, wrapping and clean window captures.
#include "view/text/outlined_text.h"

#include "view/text/screen_font.h"
#include "view/text/script_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkStdString.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkViewport.h>
#include <vtkWindow.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace qd::view {
namespace {

quint64& renderCounter()
{
    static quint64 n = 0;
    return n;
}

// The text actor with the outline; private to this file, made by
// newOutlinedTextActor. Texts in any script, as its base draws them.
class OutlinedTextActor : public ScriptTextActor
{
public:
    static OutlinedTextActor* New();
    vtkTypeMacro(OutlinedTextActor, ScriptTextActor);

    int outlineWidth() const { return cacheValid_ ? outline_ : 0; }

protected:
    OutlinedTextActor() = default;
    ~OutlinedTextActor() override = default;

    bool RenderImage(vtkTextProperty* tprop, vtkViewport* viewport) override;
    bool GetImageBoundingBox(vtkTextProperty* tprop, vtkViewport* viewport, int bbox[4]) override;

private:
    OutlinedTextActor(const OutlinedTextActor&) = delete;
    void operator=(const OutlinedTextActor&) = delete;

    vtkNew<vtkTextProperty> renderProperty_;
    vtkNew<vtkTextProperty> boxProperty_;
    vtkNew<vtkImageData> scratch_;
    TextKey key_;
    bool cacheValid_ = false;
    int outline_ = 0;
};

vtkStandardNewMacro(OutlinedTextActor);

bool OutlinedTextActor::RenderImage(vtkTextProperty* tprop, vtkViewport* viewport)
{
    vtkWindow* window = viewport ? viewport->GetVTKWindow() : nullptr;
    if (!window || !this->TextRenderer || !tprop)
        return false;
    const int dpi = window->GetDPI();
    renderProperty_->ShallowCopy(tprop);
    renderProperty_->ShadowOff(); // the outline takes the shadow's place
    TextKey key = keyFor(renderProperty_, dpi);
    if (cacheValid_ && key == key_)
        return true;
    cacheValid_ = false;
    outline_ = 0;
    ++renderCounter();
    if (key.text.empty()) {
        if (!this->TextRenderer->RenderString(renderProperty_, vtkStdString(), this->ImageData, nullptr, dpi))
            return false;
    } else {
        if (!renderText(renderProperty_, dpi, scratch_))
            return false;
        int dims[3];
        scratch_->GetDimensions(dims);
        if (scratch_->GetScalarType() == VTK_UNSIGNED_CHAR && scratch_->GetNumberOfScalarComponents() == 4) {
            const int r = std::max(static_cast<int>(std::lround(dpi / 72.0)), 1);
            const auto* src = static_cast<const std::uint8_t*>(scratch_->GetScalarPointer());
            const std::vector<std::uint8_t> out =
                outlineRgba(src, dims[0], dims[1], dims[0] * 4, r, renderProperty_->GetOpacity(), true);
            const int w = dims[0] + 2 * r, h = dims[1] + 2 * r;
            if (out.size() != static_cast<std::size_t>(w) * h * 4)
                return false;
            this->ImageData->Initialize();
            this->ImageData->SetSpacing(1, 1, 1);
            this->ImageData->SetOrigin(0, 0, 0);
            this->ImageData->SetExtent(0, w - 1, 0, h - 1, 0, 0);
            this->ImageData->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
            auto* dst = static_cast<std::uint8_t*>(this->ImageData->GetScalarPointer());
            if (!dst)
                return false;
            std::memcpy(dst, out.data(), out.size());
            this->ImageData->Modified();
            outline_ = r;
        } else {
            this->ImageData->DeepCopy(scratch_);
        }
        scratch_->Initialize();
    }
    key_ = std::move(key);
    cacheValid_ = true;
    return true;
}

bool OutlinedTextActor::GetImageBoundingBox(vtkTextProperty* tprop, vtkViewport* viewport, int bbox[4])
{
    if (!tprop)
        return false;
    boxProperty_->ShallowCopy(tprop);
    boxProperty_->ShadowOff();
    if (!ScriptTextActor::GetImageBoundingBox(boxProperty_, viewport, bbox))
        return false;
    const int r = cacheValid_ ? outline_ : 0;
    bbox[0] -= r;
    bbox[1] += r;
    bbox[2] -= r;
    bbox[3] += r;
    return true;
}

} // namespace

std::vector<std::uint8_t> outlineRgba(const std::uint8_t* pixels, int w, int h, int stride, int r,
                                      double opacity, bool bottomUp)
{
    r = std::max(r, 0);
    const int outWidth = std::max(w, 0) + 2 * r, outHeight = std::max(h, 0) + 2 * r;
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4, 0);
    if (!pixels || w < 1 || h < 1 || stride < 4 * w)
        return out;

    // Source alpha on the output grid, and the text colour: the most opaque
    // pixel, the first in row order among equals.
    std::vector<std::uint8_t> sa(static_cast<std::size_t>(outWidth) * outHeight, 0);
    std::vector<char> rowHas(static_cast<std::size_t>(outHeight), 0);
    int best = 0;
    const std::uint8_t* bestPixel = nullptr;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = row[4 * x + 3];
            if (!a)
                continue;
            sa[static_cast<std::size_t>(y + r) * outWidth + x + r] = a;
            rowHas[static_cast<std::size_t>(y + r)] = 1;
            if (a > best) {
                best = a;
                bestPixel = row + 4 * x;
            }
        }
    }
    if (!bestPixel)
        return out;

    const double o = std::clamp(opacity, 0.05, 1.0);
    const int fullAlpha = static_cast<int>(std::lround(255 * o));
    std::array<int, 256> textAlpha{}, shadowAlpha{};
    for (int a = 0; a < 256; ++a) {
        const double v = std::min(a / o, 255.0);
        textAlpha[a] = static_cast<int>(std::lround(v));
        shadowAlpha[a] = static_cast<int>(std::lround(0.85 * v));
    }
    const int text[3] = {bestPixel[0], bestPixel[1], bestPixel[2]};
    const double luma = (0.2126 * text[0] + 0.7152 * text[1] + 0.0722 * text[2]) / 255.0;
    const int edge = luma < 0.45 ? 255 : 0;

    auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= outWidth || y >= outHeight)
            return 0;
        return sa[static_cast<std::size_t>(y) * outWidth + x];
    };
    auto rowUsed = [&](int y) { return y >= 0 && y < outHeight && rowHas[static_cast<std::size_t>(y)]; };

    // Dilated alpha.
    std::vector<std::uint8_t> dilated(sa.size(), 0);
    const int up = bottomUp ? 1 : -1; // the row above on screen
    if (r == 1) {
        for (int y = 0; y < outHeight; ++y) {
            if (!rowUsed(y) && !rowUsed(y + up) && !rowUsed(y - up))
                continue;
            for (int x = 0; x < outWidth; ++x) {
                int d = std::max(at(x, y), at(x - 1, y + up));
                d = std::max(d, at(x - 1, y) * 90 / 255);
                d = std::max(d, at(x, y + up) * 90 / 255);
                d = std::max(d, at(x + 1, y) * 60 / 255);
                d = std::max(d, at(x, y - up) * 60 / 255);
                dilated[static_cast<std::size_t>(y) * outWidth + x] = static_cast<std::uint8_t>(d);
            }
        }
    } else if (r == 0) {
        dilated = sa;
    } else {
        // Row-wise maxima over radius r and r − 1, then the column walk; the
        // square's four corners stay out.
        std::vector<std::uint8_t> wide(sa.size(), 0), narrow(sa.size(), 0);
        for (int y = 0; y < outHeight; ++y) {
            if (!rowUsed(y))
                continue;
            for (int x = 0; x < outWidth; ++x) {
                int mw = 0, mn = 0;
                for (int dx = -r; dx <= r; ++dx) {
                    const int a = at(x + dx, y);
                    mw = std::max(mw, a);
                    if (dx > -r && dx < r)
                        mn = std::max(mn, a);
                }
                wide[static_cast<std::size_t>(y) * outWidth + x] = static_cast<std::uint8_t>(mw);
                narrow[static_cast<std::size_t>(y) * outWidth + x] = static_cast<std::uint8_t>(mn);
            }
        }
        for (int y = 0; y < outHeight; ++y) {
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (!rowUsed(yy))
                    continue;
                const auto& src = (dy == -r || dy == r) ? narrow : wide;
                for (int x = 0; x < outWidth; ++x) {
                    auto& d = dilated[static_cast<std::size_t>(y) * outWidth + x];
                    d = std::max(d, src[static_cast<std::size_t>(yy) * outWidth + x]);
                }
            }
        }
    }

    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * outWidth + x;
            const int g = textAlpha[sa[i]];
            const int shadow = shadowAlpha[dilated[i]];
            std::uint8_t* p = out.data() + 4 * i;
            if (g > 0) {
                const double wg = 255.0 * g, wo = static_cast<double>(shadow) * (255 - g);
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<std::uint8_t>(
                        std::min(text[k] * wg / (wg + wo) + edge * wo / (wg + wo) + 0.5, 255.0));
                p[3] = static_cast<std::uint8_t>(
                    std::min((g * fullAlpha + shadow * (255 - g) + 127) / 255, 255));
            } else if (shadow > 0) {
                int alpha = shadow;
                if (r == 1 &&
                    ((at(x - 1, y) > 0 && at(x + 1, y) > 0) || (at(x, y - 1) > 0 && at(x, y + 1) > 0)))
                    alpha = shadow * 90 / 255; // a one-pixel gap inside the text
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(edge);
                p[3] = static_cast<std::uint8_t>(alpha);
            }
        }
    }
    return out;
}

vtkSmartPointer<vtkTextActor> newOutlinedTextActor()
{
    return vtkSmartPointer<OutlinedTextActor>::New();
}

int outlineWidthOf(vtkTextActor* actor)
{
    auto* outlined = OutlinedTextActor::SafeDownCast(actor);
    return outlined ? outlined->outlineWidth() : 0;
}

quint64 outlinedTextRenders()
{
    return renderCounter();
}

int overlayPointSize(double base, double scale, double dpi)
{
    const double fontScale = screenFontSettings().sizePercent / 100.0;
    const double v = fontScale * base * (scale > 0 ? scale : 1.0) * 72.0 / (dpi > 0 ? dpi : 72.0);
    return std::max(6, static_cast<int>(std::lround(v)));
}

void styleOverlayTextProperty(vtkTextProperty* property, bool bold, double base, double scale, double dpi)
{
    if (!property)
        return;
    applyScreenFont(property, bold);
    property->SetFontSize(overlayPointSize(base, scale, dpi));
    property->SetColor(0.98, 0.98, 0.98);
    property->SetOpacity(0.7);
    property->ShadowOff();
    property->SetBackgroundOpacity(0.0);
    property->FrameOff();
}

double overlayLineSpacing(vtkTextProperty* property, vtkRenderer* renderer, double scale, double lineHeight)
{
    if (!property || !renderer || !renderer->GetVTKWindow())
        return 1.15;
    vtkNew<vtkTextActor> probe;
    probe->GetTextProperty()->ShallowCopy(property);
    probe->GetTextProperty()->SetLineSpacing(1.0);
    double one[2] = {0, 0}, two[2] = {0, 0};
    probe->SetInput("Ag");
    probe->GetSize(renderer, one);
    probe->SetInput("Ag\nAg");
    probe->GetSize(renderer, two);
    const double step = two[1] - one[1];
    if (step <= 1.0)
        return 1.15;
    const double fontScale = screenFontSettings().sizePercent / 100.0;
    return std::clamp(fontScale * lineHeight * (scale > 0 ? scale : 1.0) / step, 0.85, 3.0);
}

QImage outlineImage(const QImage& image, int outlineWidth, double opacity)
{
    if (image.isNull())
        return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    const int r = std::max(outlineWidth, 0);
    const std::vector<std::uint8_t> out =
        outlineRgba(rgba.constBits(), rgba.width(), rgba.height(), rgba.bytesPerLine(), r, opacity, false);
    QImage result(rgba.width() + 2 * r, rgba.height() + 2 * r, QImage::Format_RGBA8888);
    if (result.isNull())
        return {};
    const int rowBytes = result.width() * 4;
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(y), out.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

void drawOutlinedText(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                      const QFont& font, const QColor& colour, double lineStep, double deviceScale)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF fm(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double step = lineStep > 0 ? lineStep : fm.lineSpacing();
    double maxWidth = 0;
    for (const QString& line : lines)
        maxWidth = std::max(maxWidth, fm.horizontalAdvance(line));
    const double blockHeight = (lines.size() - 1) * step + fm.height();

    QPointF origin = rect.topLeft();
    if (alignment & Qt::AlignRight)
        origin.rx() += rect.width() - maxWidth;
    else if (alignment & Qt::AlignHCenter)
        origin.rx() += (rect.width() - maxWidth) / 2;
    if (alignment & Qt::AlignBottom)
        origin.ry() += rect.height() - blockHeight;
    else if (alignment & Qt::AlignVCenter)
        origin.ry() += (rect.height() - blockHeight) / 2;

    std::vector<QPointF> baselines;
    QRectF bounds(0, 0, maxWidth, blockHeight);
    for (int i = 0; i < lines.size(); ++i) {
        const double advance = fm.horizontalAdvance(lines[i]);
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = maxWidth - advance;
        else if (alignment & Qt::AlignHCenter)
            x = (maxWidth - advance) / 2;
        const QPointF base(x, i * step + fm.ascent());
        baselines.push_back(base);
        bounds |= fm.boundingRect(lines[i]).translated(base);
    }
    const QPointF corner(std::floor(bounds.left()), std::floor(bounds.top()));

    const double s = deviceScale > 0 ? deviceScale : 1.0;
    const int iw = std::max(1, static_cast<int>(std::ceil(s * bounds.width())) + 1);
    const int ih = std::max(1, static_cast<int>(std::ceil(s * bounds.height())) + 1);
    QImage block(iw, ih, QImage::Format_ARGB32_Premultiplied);
    if (block.isNull())
        return;
    block.fill(Qt::transparent);
    {
        QPainter p(&block);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(s, s);
        p.translate(-corner);
        p.setFont(font);
        p.setPen(colour);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(baselines[static_cast<std::size_t>(i)], lines[i]);
    }
    const int width = std::max(static_cast<int>(std::lround(s)), 1);
    QImage outlined = outlineImage(block, width, colour.alphaF());
    if (outlined.isNull())
        return;
    outlined.setDevicePixelRatio(s);
    painter.drawImage(origin + corner - QPointF(width / s, width / s), outlined);
}

QString wrapText(const QString& text, const QFont& font, int maxWidth)
{
    if (text.isEmpty() || maxWidth <= 0)
        return text;
    const QFontMetricsF fm(font);
    QStringList result;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(line) <= maxWidth) {
            result << line;
            continue;
        }
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (current.isEmpty()) {
                current = word;
                continue;
            }
            const QString joined = current + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(joined) <= maxWidth) {
                current = joined;
            } else {
                result << current;
                current = word;
            }
        }
        result << current;
    }
    return result.join(QLatin1Char('\n'));
}

QImage cropToContent(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return rgb;
    int left = rgb.width(), right = -1, top = rgb.height(), bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* p = row + 3 * x;
            if (p[0] > 10 || p[1] > 10 || p[2] > 10) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return rgb;
    return rgb.copy(left, top, right - left + 1, bottom - top + 1);
}

QImage grabWindowImage(vtkRenderWindow* window, const std::vector<vtkProp*>& keep,
                       const std::vector<vtkProp*>& hide, bool renderAgain)
{
    if (!window)
        return {};
    std::vector<vtkProp*> hidden;
    std::vector<vtkRenderer*> stopped;
    vtkRendererCollection* renderers = window->GetRenderers();
    renderers->InitTraversal();
    while (vtkRenderer* ren = renderers->GetNextItem()) {
        if (ren->GetLayer() <= 0) {
            vtkActor2DCollection* actors = ren->GetActors2D();
            actors->InitTraversal();
            while (vtkActor2D* a = actors->GetNextActor2D()) {
                if (a->GetVisibility() && std::find(keep.begin(), keep.end(), a) == keep.end()) {
                    a->VisibilityOff();
                    hidden.push_back(a);
                }
            }
        } else if (ren->GetDraw()) {
            ren->DrawOff();
            stopped.push_back(ren);
        }
    }
    for (vtkProp* p : hide) {
        if (p && p->GetVisibility()) {
            p->VisibilityOff();
            hidden.push_back(p);
        }
    }
    window->Render();
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(window);
    grab->SetInputBufferTypeToRGB();
    grab->ReadFrontBufferOff();
    grab->Update();
    QImage image;
    vtkImageData* data = grab->GetOutput();
    int dims[3] = {0, 0, 0};
    if (data)
        data->GetDimensions(dims);
    if (data && dims[0] > 0 && dims[1] > 0 && data->GetNumberOfScalarComponents() == 3 &&
        data->GetScalarType() == VTK_UNSIGNED_CHAR) {
        image = QImage(dims[0], dims[1], QImage::Format_RGB888);
        const auto* src = static_cast<const uchar*>(data->GetScalarPointer());
        for (int y = 0; y < dims[1]; ++y)
            std::memcpy(image.scanLine(dims[1] - 1 - y), src + static_cast<std::size_t>(y) * dims[0] * 3,
                        static_cast<std::size_t>(dims[0]) * 3);
    }
    for (vtkProp* p : hidden)
        p->VisibilityOn();
    for (vtkRenderer* ren : stopped)
        ren->DrawOn();
    if (renderAgain)
        window->Render();
    if (image.isNull())
        return image;
    return cropToContent(image);
}

} // namespace qd::view
