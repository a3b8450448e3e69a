// 3D view: corner texts, standard views, camera moves and capture.
#include "view/overlay/presentation.h"
#include "view/text/outlined_text.h"
#include "view/text/screen_font.h"
#include "view/volume/volume_view_p.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QVariant>

#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qd::view {
namespace {

// Screen font settings are read once per process: one generation.
constexpr int kOverlayFontGeneration = 1;

// The decimal separator of the interface: the first character of the
// application property "qdSeparadorDecimal", a comma without one.
QChar decimalSeparator()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QString s = app->property("qdSeparadorDecimal").toString();
        if (!s.isEmpty())
            return s.front();
    }
    return QLatin1Char(',');
}

struct StandardView
{
    double position[3];
    double viewUp[3];
};

// Patient coordinates: x to the patient's left, y to the back, z to the head.
constexpr StandardView kStandardViews[6] = {
    {{0, -1, 0}, {0, 0, 1}}, // anterior
    {{0, 1, 0}, {0, 0, 1}},  // posterior
    {{1, 0, 0}, {0, 0, 1}},  // left
    {{-1, 0, 0}, {0, 0, 1}}, // right
    {{0, 0, 1}, {0, -1, 0}}, // superior
    {{0, 0, -1}, {0, -1, 0}} // inferior
};

QFont overlayQFont(double pointSize)
{
    QFont font;
    applyScreenFont(font, pointSize, false);
    return font;
}

} // namespace

QString VolumeView::cornerText(int corner) const
{
    if (corner < 0 || corner > 3)
        return {};
    return d->cornerStrings[static_cast<std::size_t>(corner)];
}

vtkTextActor* VolumeView::cornerTextActor(int corner) const
{
    if (corner < 0 || corner > 3)
        return nullptr;
    return d->cornerTexts[static_cast<std::size_t>(corner)];
}

double VolumeView::cornerFontSize() const
{
    return d->layoutFontSize;
}

QString VolumeView::notice() const
{
    return d->notice;
}

void VolumeView::refreshOverlay()
{
    QString name = d->seriesName;
    if (presentationMode()) {
        const QStringList all = name.split(QLatin1Char('\n'));
        name = all.isEmpty() ? QString() : all.back();
    }
    QStringList series = name.split(QLatin1Char('\n'));
    const QString lastLine = series.isEmpty() ? QString() : series.takeLast();

    const RenderPreset& preset = renderPreset(d->presetIndex);
    QString status = QStringLiteral("3D: ") + preset.name;
    if (d->cinematicActive && !preset.cinematic)
        status += tr(" · cinematográfico");
    if (d->clipPlane.enabled)
        status += tr(" · corte");
    if (d->volume.modality == "US" && d->smoothUsGrain)
        status += tr(" · granulado suavizado");
    if (!d->customPoints.empty())
        status += tr(" (editado)");
    const int phases = static_cast<int>(d->volume.phaseImages.size());
    if (phases >= 2)
        status += tr("  Fase %1 / %2").arg(d->phaseIndex + 1).arg(phases);
    if (d->downsampleFactor > 1.0)
        status += tr("  (resolução ÷%1)")
                      .arg(QString::number(d->downsampleFactor, 'f', 1)
                               .replace(QLatin1Char('.'), decimalSeparator()));
    if (d->usNot3D)
        status +=
            QLatin1Char('\n') +
            tr("Este ultrassom não tem volume 3D: são imagens 2D separadas. Para a reconstrução do feto, o "
               "aparelho precisa enviar o volume 3D/4D (sonda volumétrica, exportar volume em DICOM).");
    if (!d->notice.isEmpty())
        status += QLatin1Char('\n') + d->notice;
    if (d->labelMask)
        status += QLatin1Char('\n') + tr("Só a região 3D");
    if (d->cutMask)
        status += QLatin1Char('\n') + tr("Volume recortado (tesoura)");
    if (d->scissors)
        status += QLatin1Char('\n') + tr("Tesoura 3D ligada (Shift ao soltar: fica o de dentro)");
    else if (d->cinematicActive && d->presetIndex >= kFirstFetalPreset)
        status += QLatin1Char('\n') + tr("Ctrl+arrastar: mover a luz · Tesoura 3D tira o que cobre o rosto");
    if (!lastLine.isEmpty())
        status += QLatin1Char('\n') + lastLine;

    d->cornerStrings[0] = series.join(QLatin1Char('\n'));
    d->cornerStrings[1].clear();
    d->cornerStrings[2] = hasVolume() ? status : QString();
    d->cornerStrings[3].clear();
    d->layoutWidth = -1;
    layoutCornerTexts();
}

void VolumeView::layoutCornerTexts()
{
    if (!d->window || !d->cornerTexts[0])
        return;
    const int* size = d->window->GetSize();
    const int w = size[0];
    const int h = size[1];
    if (w < 1 || h < 1)
        return;
    double r = devicePixelRatioF();
    if (r <= 0)
        r = 1.0;
    double dpi = d->window->GetDPI();
    if (dpi < 1)
        dpi = 72.0;
    const double W = w / r;
    const double H = h / r;
    const int budget = static_cast<int>(std::lround(W - 8 - 18));
    const int height = static_cast<int>(std::lround(H));
    const bool forced =
        r != d->layoutPixelRatio || dpi != d->layoutDpi || kOverlayFontGeneration != d->layoutFontSerial;
    if (forced || budget != d->layoutWidth || height != d->layoutHeight) {
        d->layoutWidth = budget;
        d->layoutHeight = height;
        const double fontScale = screenFontSettings().sizePercent / 100.0;
        std::array<QString, 4> wrapped;
        double chosen = 13.0;
        for (double a = 13.0;; a -= 1.0) {
            const QFont font = overlayQFont(a);
            const QFontMetricsF fm(font);
            const double lineHeight = fontScale * a * 18.0 / 13.0;
            double area = 0.0;
            std::array<double, 4> blocks{};
            for (std::size_t i = 0; i < 4; ++i) {
                wrapped[i] = wrapText(d->cornerStrings[i], font, static_cast<int>(0.92 * budget));
                if (wrapped[i].isEmpty())
                    continue;
                const QStringList lines = wrapped[i].split(QLatin1Char('\n'));
                double widest = 0.0;
                for (const QString& line : lines)
                    widest = std::max(widest, fm.horizontalAdvance(line));
                blocks[i] = (lines.size() - 1) * lineHeight + fm.height();
                area += std::min<double>(budget, widest) * blocks[i];
            }
            const double column = std::max(blocks[0] + blocks[2], blocks[1] + blocks[3]) + 8.0;
            chosen = a;
            if (a <= 10.0 || (area <= 0.35 * W * H && column <= H - 76.0))
                break;
        }
        if (forced || chosen != d->layoutFontSize) {
            d->layoutPixelRatio = r;
            d->layoutDpi = dpi;
            d->layoutFontSerial = kOverlayFontGeneration;
            d->layoutFontSize = chosen;
            for (std::size_t i = 0; i < 4; ++i) {
                vtkTextProperty* p = d->cornerTexts[i]->GetTextProperty();
                styleOverlayTextProperty(p, false, chosen, r, dpi);
                p->SetJustification(i % 2 == 0 ? VTK_TEXT_LEFT : VTK_TEXT_RIGHT);
                p->SetVerticalJustification(i < 2 ? VTK_TEXT_TOP : VTK_TEXT_BOTTOM);
                p->SetLineSpacing(overlayLineSpacing(p, d->renderer, r, chosen * 18.0 / 13.0));
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            d->cornerTexts[i]->SetInput(wrapped[i].toUtf8().constData());
            d->cornerTexts[i]->SetVisibility(!wrapped[i].isEmpty());
        }
    }
    d->cornerTexts[0]->SetPosition(8 * r, h - 38 * r);
    d->cornerTexts[1]->SetPosition(w - 18 * r, h - 38 * r);
    d->cornerTexts[2]->SetPosition(8 * r, 38 * r);
    d->cornerTexts[3]->SetPosition(w - 18 * r, 31 * r);
}

void VolumeView::renderNow()
{
    refreshOverlay();
    renderImmediately();
}

void VolumeView::setStandardView(int index)
{
    if (!hasVolume())
        return;
    const StandardView& v = kStandardViews[std::clamp(index, 0, 5)];
    vtkCamera* camera = d->renderer->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(v.position[0], v.position[1], v.position[2]);
    camera->SetViewUp(0, v.viewUp[1], v.viewUp[2]);
    d->renderer->ResetCamera();
    camera->Zoom(1.3);
    d->renderer->ResetCameraClippingRange();
    render();
}

void VolumeView::rotateCamera(double azimuthDegrees, double elevationDegrees)
{
    vtkCamera* camera = d->renderer->GetActiveCamera();
    camera->Azimuth(azimuthDegrees);
    camera->Elevation(elevationDegrees);
    camera->OrthogonalizeViewUp();
    d->renderer->ResetCameraClippingRange();
    render();
}

void VolumeView::fitToBox(int viewIndex, int x0, int x1, int y0, int y1, int z0, int z1)
{
    if (!hasVolume() || x1 < x0)
        return;
    setStandardView(viewIndex);
    vtkImageData* image = d->volume.image;
    double origin[3];
    double spacing[3];
    image->GetOrigin(origin);
    image->GetSpacing(spacing);
    double bounds[6] = {1e300, -1e300, 1e300, -1e300, 1e300, -1e300};
    vtkMatrix4x4* m = d->volumeProp->GetUserMatrix();
    for (int c = 0; c < 8; ++c) {
        double p[4] = {origin[0] + spacing[0] * ((c & 1) ? x1 : x0),
                       origin[1] + spacing[1] * ((c & 2) ? y1 : y0),
                       origin[2] + spacing[2] * ((c & 4) ? z1 : z0), 1.0};
        if (m)
            m->MultiplyPoint(p, p);
        for (int a = 0; a < 3; ++a) {
            bounds[2 * a] = std::min(bounds[2 * a], p[a]);
            bounds[2 * a + 1] = std::max(bounds[2 * a + 1], p[a]);
        }
    }
    d->renderer->ResetCamera(bounds);
    d->renderer->GetActiveCamera()->Zoom(1.15);
    d->renderer->ResetCameraClippingRange();
    render();
}

QImage VolumeView::grabImage()
{
    restoreAfterRelease();
    if (!isValid() || !openGlUsable())
        return {};
    // Corner texts and the lasso stay out of the picture; pins, measurements
    // and tubes stay in.
    std::vector<vtkProp*> hidden;
    for (auto& text : d->cornerTexts)
        if (text->GetVisibility()) {
            text->VisibilityOff();
            hidden.push_back(text);
        }
    if (d->lassoActor->GetVisibility()) {
        d->lassoActor->VisibilityOff();
        hidden.push_back(d->lassoActor);
    }
    drawFrame();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(d->window);
    filter->SetInputBufferTypeToRGB();
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOff();
    filter->Update();
    for (vtkProp* p : hidden)
        p->VisibilityOn();
    vtkImageData* out = filter->GetOutput();
    int dims[3];
    out->GetDimensions(dims);
    auto* pixels = static_cast<const unsigned char*>(out->GetScalarPointer());
    if (!pixels || dims[0] < 1 || dims[1] < 1)
        return {};
    QImage image(dims[0], dims[1], QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < dims[1]; ++y)
        std::memcpy(image.scanLine(dims[1] - 1 - y), pixels + static_cast<std::size_t>(y) * dims[0] * 3,
                    static_cast<std::size_t>(dims[0]) * 3);
    // The screen gets its texts back with the next paint.
    d->renderRequested = true;
    update();
    return image;
}

} // namespace qd::view
