// The slice view's on-image Qt controls (scroll bar, series, Zura, plane,
// curve, information, layers, LUT and close buttons, mini-localizer), the
// sizing of its overlay texts, the crosshair handle look and the notice box.
#include "view/controls/mini_localizer.h"
#include "view/controls/pane_icon.h"
#include "view/render/label_layout.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

const char* const kScrollBarStyle =
    "QScrollBar:vertical { background: rgba(47,47,47,0.7); width: 10px; margin: 0; border: none; }"
    "QScrollBar::handle:vertical { background: rgba(140,140,140,0.85); min-height: 18px; border-radius: 4px; "
    "}"
    "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";
const char* const kSeriesStyle =
    "QToolButton { background: rgba(64,64,64,0.66); color: rgba(255,255,255,0.9); border: none; "
    "border-radius: 14px; padding: 0 0 3px 0; font-size: 20px; font-weight: 600; }"
    "QToolButton:hover { background: rgba(82,82,82,0.92); color: #fff; }";
const char* const kMetalZStyle = "QLabel#metalZSelo { background: rgba(250,204,21,0.95); color: #1a1a1a; "
                                 "border: none; border-radius: 7px; "
                                 "padding: 0px 6px; font-size: 10px; font-weight: 700; }";
const char* const kGlowButtonStyle =
    "QToolButton { background: rgba(250,204,21,0.95); color: #1a1a1a; border: none; border-radius: 10px; "
    "padding: 2px 9px; font-size: 12px; font-weight: 700; }"
    "QToolButton:hover { background: rgba(253,224,71,1.0); }";
const char* const kGlowPanelStyle =
    "QFrame#glowPanel { background: rgba(24,26,29,0.92); border: 1px solid rgba(250,204,21,0.55); "
    "border-radius: 9px; }"
    "QLabel { color: #d1d5db; font-size: 11px; background: transparent; border: none; padding: 0; }"
    "QToolButton { background: rgba(55,59,64,0.95); color: #f2f4f7; border: none; border-radius: 6px; "
    "padding: 3px 8px; font-size: 11px; }"
    "QToolButton:hover { background: rgba(75,80,87,0.95); }"
    "QToolButton:checked { background: rgba(250,204,21,0.95); color: #1a1a1a; font-weight: 700; }";
const char* const kGlowNoteStyle = "color: #9ca3af; font-size: 10px;";
const char* const kPaneButtonStyle =
    "QToolButton { background: rgba(16,16,16,0.72); color: #fafafa; border: none; border-radius: 4px; "
    "padding: 0 6px 0 4px; font-size: 12px; %1 }"
    "QToolButton:hover { background: rgba(90,90,90,0.85); }"
    "QToolButton:checked { background: rgba(41,174,170,0.85); color: #c2dbe8; }"
    "QToolButton:checked:hover { background: rgb(41,174,170); }";
const char* const kLayersExtra = "QToolButton[alvo=\"true\"] { background: rgba(41,174,170,0.45); }";
const char* const kCloseExtra = "QToolButton:hover { background: rgba(239,68,68,0.55); }";
const char* const kLutStyle =
    "QToolButton { background: rgba(32,32,32,0.92); border: none; border-radius: 10px; color: #e5e7eb; "
    "font-size: 10px; font-weight: 700; padding: 0 6px 0 4px; }"
    "QToolButton:hover { background: rgba(60,60,60,0.95); }";

// The family of the bundled Inter face, registered once; empty without it.
QString paneButtonFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fontes/Inter-Regular.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

QString paneButtonStyle()
{
    const QString family = paneButtonFamily();
    return QString::fromLatin1(kPaneButtonStyle)
        .arg(family.isEmpty() ? QString() : QStringLiteral("font-family: '%1';").arg(family));
}

QToolButton* toolButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

// The overlay font scale ("tela/fonte/tamanho", percent), read once.
double overlayFontScale()
{
    static const double scale =
        std::clamp(QSettings().value(QStringLiteral("tela/fonte/tamanho"), 100).toInt(), 60, 250) / 100.0;
    return scale;
}

// Zura rows: what choosing a vessel or parenchyma level does to the settings.
void applyVesselLevel(GlowSettings& s, int level)
{
    const bool parenchyma = s.on && s.tissues != 0;
    if (level <= 0) {
        s.on = parenchyma;
        if (parenchyma)
            s.tissues = 1;
        return;
    }
    s.vesselLevel = level;
    s.on = true;
    s.tissues = parenchyma ? 2 : 0;
}

void applyParenchymaLevel(GlowSettings& s, int level)
{
    const bool vessels = s.on && s.tissues != 1;
    if (level <= 0) {
        s.on = vessels;
        if (vessels)
            s.tissues = 0;
        return;
    }
    s.parenchymaLevel = level;
    s.on = true;
    s.tissues = vessels ? 2 : 1;
}

} // namespace

void SliceView::buildControls()
{
    d_->scrollBar_ = new QScrollBar(Qt::Vertical, this);
    d_->scrollBar_->setInvertedAppearance(false);
    d_->scrollBar_->setCursor(Qt::ArrowCursor);
    d_->scrollBar_->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    d_->scrollBar_->installEventFilter(this);
    d_->scrollBar_->hide();
    connect(d_->scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { setSlice(value); });

    d_->prevSeries_ = toolButton(this);
    d_->prevSeries_->setText(QStringLiteral("‹"));
    d_->prevSeries_->setToolTip(tr("Série anterior"));
    d_->nextSeries_ = toolButton(this);
    d_->nextSeries_->setText(QStringLiteral("›"));
    d_->nextSeries_->setToolTip(tr("Próxima série"));
    for (QToolButton* b : {d_->prevSeries_, d_->nextSeries_}) {
        b->setFixedSize(28, 28);
        b->setStyleSheet(QString::fromLatin1(kSeriesStyle));
    }
    connect(d_->prevSeries_, &QToolButton::clicked, this, [this] { emit seriesStepRequested(-1); });
    connect(d_->nextSeries_, &QToolButton::clicked, this, [this] { emit seriesStepRequested(1); });

    d_->metalZBadge_ = new QLabel(QStringLiteral("MetalZ"), this);
    d_->metalZBadge_->setObjectName(QStringLiteral("metalZSelo"));
    d_->metalZBadge_->setToolTip(tr("Série com o MetalZ (redução de artefato metálico): perto do "
                                    "metal a imagem é estimada. Confira os achados "
                                    "na série original e não meça HU na região corrigida."));
    d_->metalZBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    d_->metalZBadge_->setStyleSheet(QString::fromLatin1(kMetalZStyle));
    d_->metalZBadge_->hide();

    d_->glowBadge_ = toolButton(this);
    d_->glowBadge_->setStyleSheet(QString::fromLatin1(kGlowButtonStyle));
    connect(d_->glowBadge_, &QToolButton::clicked, this, [this] {
        d_->glowPanelOpen_ = !d_->glowPanelOpen_;
        layoutOverlay();
    });
    d_->glowOff_ = toolButton(this);
    d_->glowOff_->setText(QStringLiteral("✕"));
    d_->glowOff_->setToolTip(tr("Desligar o Zura neste quadro"));
    d_->glowOff_->setStyleSheet(QString::fromLatin1(kGlowButtonStyle));
    connect(d_->glowOff_, &QToolButton::clicked, this, [this] {
        GlowSettings s = d_->glow_;
        s.on = false;
        setGlow(s);
    });

    d_->glowPanel_ = new QFrame(this);
    d_->glowPanel_->setObjectName(QStringLiteral("glowPanel"));
    d_->glowPanel_->setStyleSheet(QString::fromLatin1(kGlowPanelStyle));
    auto* column = new QVBoxLayout(d_->glowPanel_);
    column->setContentsMargins(6, 5, 6, 5);
    column->setSpacing(4);
    const int labelWidth = QFontMetrics(d_->glowPanel_->font()).horizontalAdvance(tr("Parênquima")) + 6;
    const QString levelNames[5] = {tr("Desl."), tr("Suave"), tr("Média", "intensidade do realce"),
                                   tr("Forte"), tr("Extra forte")};
    const QString rowNames[2] = {tr("Vasos"), tr("Parênquima")};
    for (int row = 0; row < 2; ++row) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        auto* name = new QLabel(rowNames[row], d_->glowPanel_);
        name->setFixedWidth(labelWidth);
        line->addWidget(name);
        for (int level = 0; level < 5; ++level) {
            auto* b = new QToolButton(d_->glowPanel_);
            b->setText(levelNames[level]);
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, row, level] {
                GlowSettings s = d_->glow_;
                if (row == 0)
                    applyVesselLevel(s, level);
                else
                    applyParenchymaLevel(s, level);
                setGlow(s);
            });
            d_->glowLevelButtons_[static_cast<std::size_t>(row)].push_back(b);
            line->addWidget(b);
        }
        line->addStretch();
        column->addLayout(line);
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    auto* note = new QLabel(tr("Não cria nem apaga dados."), d_->glowPanel_);
    note->setStyleSheet(QString::fromLatin1(kGlowNoteStyle));
    footer->addWidget(note);
    footer->addStretch();
    auto* minimise = new QToolButton(d_->glowPanel_);
    minimise->setText(tr("Minimizar"));
    minimise->setCursor(Qt::PointingHandCursor);
    minimise->setFocusPolicy(Qt::NoFocus);
    connect(minimise, &QToolButton::clicked, this, [this] {
        d_->glowPanelOpen_ = false;
        layoutOverlay();
    });
    footer->addWidget(minimise);
    column->addLayout(footer);
    d_->glowPanel_->hide();

    d_->miniLocalizer_ = new MiniLocalizer(this);
    d_->miniLocalizer_->setObjectName(QStringLiteral("miniLocalizador"));
    d_->miniLocalizer_->setAttribute(Qt::WA_NoSystemBackground);
    d_->miniLocalizer_->setCursor(Qt::SizeAllCursor);
    d_->miniLocalizer_->setToolTip(tr("Clique ou arraste para levar o corte até a linha"));
    d_->miniLocalizer_->setPositionCallback([this](double f) { miniLocalizerClicked(f); });
    d_->miniLocalizer_->hide();

    const QString base = paneButtonStyle();
    const QString planeNames[3] = {tr("Axial"), tr("Sagital"), tr("Coronal")};
    const int planeAxes[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        auto* b = toolButton(this);
        b->setText(planeNames[i]);
        b->setIcon(paneIcon(i, QColor(0xfa, 0xfa, 0xfa), QColor(0xc2, 0xdb, 0xe8)));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setFixedHeight(20);
        b->setStyleSheet(base);
        const int axis = planeAxes[i];
        connect(b, &QToolButton::clicked, this, [this, axis] {
            emit activated();
            emit orientationRequested(axis);
            // The check mark follows the plane shown, not the click.
            d_->paneHeaderKey_.clear();
            rebuildPaneHeader();
        });
        d_->planeButtons_[static_cast<std::size_t>(i)] = b;
    }
    d_->curveButton_ = toolButton(this);
    d_->curveButton_->setText(tr("Curvo"));
    d_->curveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    d_->curveButton_->setFixedHeight(20);
    d_->curveButton_->setStyleSheet(base);
    d_->curveButton_->setToolTip(
        tr("MPR curvo com cortes A, B e C: clique quantos pontos quiser ao longo da estrutura; a "
           "reconstrução se alinha a cada ponto. Duplo clique ou Enter termina (Alt+C)."));
    connect(d_->curveButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit crossSectionsRequested();
    });
    d_->infoButton_ = toolButton(this);
    d_->infoButton_->setIconSize(QSize(16, 16));
    d_->infoButton_->setFixedSize(24, 20);
    d_->infoButton_->setStyleSheet(base);
    connect(d_->infoButton_, &QToolButton::clicked, this, [this] { emit overlayToggleRequested(); });
    d_->layersButton_ = toolButton(this);
    d_->layersButton_->setIcon(paneIcon(6, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    d_->layersButton_->setIconSize(QSize(16, 16));
    d_->layersButton_->setFixedSize(24, 20);
    d_->layersButton_->setToolTip(tr("Arraste uma série para fazer fusão/subtração"));
    d_->layersButton_->setAcceptDrops(true);
    d_->layersButton_->setStyleSheet(base + QString::fromLatin1(kLayersExtra));
    connect(d_->layersButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit layersRequested();
    });
    d_->lutButton_ = toolButton(this);
    d_->lutButton_->setIcon(paneIcon(7, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    d_->lutButton_->setIconSize(QSize(12, 12));
    d_->lutButton_->setText(QStringLiteral("LUT"));
    d_->lutButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d_->lutButton_->setFixedHeight(20);
    d_->lutButton_->setToolTip(tr("LUT e predefinições de janela"));
    d_->lutButton_->setStyleSheet(QString::fromLatin1(kLutStyle));
    d_->lutButton_->adjustSize();
    connect(d_->lutButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit windowMenuRequested();
    });
    d_->closeButton_ = toolButton(this);
    d_->closeButton_->setIcon(paneIcon(5, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    d_->closeButton_->setIconSize(QSize(16, 16));
    d_->closeButton_->setFixedSize(24, 20);
    d_->closeButton_->setToolTip(tr("Fechar imagem"));
    d_->closeButton_->setStyleSheet(base + QString::fromLatin1(kCloseExtra));
    connect(d_->closeButton_, &QToolButton::clicked, this, [this] { emit closeRequested(); });
}

void SliceView::miniLocalizerClicked(double fraction)
{
    if (!hasVolume() || d_->miniAxis_ < 0 || !std::isfinite(fraction))
        return;
    const int count = sliceCount();
    if (count < 2)
        return;
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int index = std::clamp(static_cast<int>(count * (d_->miniMirror_ ? 1.0 - f : f)), 0, count - 1);
    if (index != d_->slice_)
        setSlice(index);
}

void SliceView::applyOverlayFontSizes()
{
    const double r = devicePixelRatioValue();
    const double dpi = d_->window_->GetDPI() >= 1 ? d_->window_->GetDPI() : 72.0;
    const int revision = 0;
    if (r == d_->fontDpr_ && dpi == d_->fontDpi_ && revision == d_->fontRevision_)
        return;
    d_->fontDpr_ = r;
    d_->fontDpi_ = dpi;
    d_->fontRevision_ = revision;
    const double s = overlayFontScale();
    const int base = std::max(6, static_cast<int>(std::lround(10.0 * s * r * 72.0 / dpi)));
    const int large = std::max(6, static_cast<int>(std::lround(13.0 * s * r * 72.0 / dpi)));

    // Line pitch from the rendered font: "Ag" against two lines of it.
    auto scratch = vtkSmartPointer<vtkTextActor>::New();
    scratch->GetTextProperty()->SetFontFamilyToArial();
    scratch->GetTextProperty()->SetFontSize(base);
    scratch->GetTextProperty()->ShadowOff();
    double one[4] = {0, 0, 0, 0}, two[4] = {0, 0, 0, 0};
    scratch->SetInput("Ag");
    scratch->GetBoundingBox(d_->renderer_, one);
    scratch->SetInput("Ag\nAg");
    scratch->GetBoundingBox(d_->renderer_, two);
    const double advance = (two[3] - two[2]) - (one[3] - one[2]);
    double spacing = 1.15;
    d_->linePitch_ = 0.0;
    if (advance > 1.0) {
        spacing = std::clamp(14.0 * s * r / advance, 0.85, 3.0);
        d_->linePitch_ = advance * spacing;
    }

    const auto style = [](vtkTextActor* t, int size, double grey, double opacity) {
        auto* p = t->GetTextProperty();
        p->SetFontSize(size);
        p->SetColor(grey, grey, grey);
        p->SetOpacity(opacity);
        p->ShadowOff();
    };
    for (std::size_t i = 0; i < d_->cornerTexts_.size(); ++i) {
        style(d_->cornerTexts_[i], base, 0.98, 0.7);
        auto* p = d_->cornerTexts_[i]->GetTextProperty();
        p->SetLineSpacing(spacing);
        if (i % 2 == 0)
            p->SetJustificationToLeft();
        else
            p->SetJustificationToRight();
        if (i < 2)
            p->SetVerticalJustificationToTop();
        else
            p->SetVerticalJustificationToBottom();
    }
    if (d_->noticeText_) {
        style(d_->noticeText_, large, 0, 1.0);
        d_->noticeText_->GetTextProperty()->SetColor(250 / 255.0, 204 / 255.0, 21 / 255.0);
        d_->noticeText_->GetTextProperty()->BoldOn();
        d_->noticeText_->GetTextProperty()->SetJustificationToCentered();
        d_->noticeText_->GetTextProperty()->SetVerticalJustificationToCentered();
    }
    if (d_->durationText_) {
        auto* p = d_->durationText_->GetTextProperty();
        p->SetFontSize(base);
        p->ShadowOff();
        p->SetLineSpacing(spacing);
        p->SetJustificationToRight();
        p->SetVerticalJustificationToBottom();
    }
    if (d_->detachedText_) {
        style(d_->detachedText_, base, 0.98, 0.7);
        d_->detachedText_->GetTextProperty()->SetLineSpacing(spacing);
        d_->detachedText_->GetTextProperty()->SetVerticalJustificationToTop();
    }
    if (d_->badgeText_) {
        d_->badgeText_->GetTextProperty()->SetFontSize(base);
        d_->badgeText_->GetTextProperty()->SetOpacity(1.0);
        d_->badgeText_->GetTextProperty()->ShadowOff();
    }
    for (auto& t : d_->barLabels_)
        if (t)
            style(t, base, 0.98, 0.75);
    for (auto& t : d_->edgeLabels_)
        style(t, large, 0.98, 0.7);
    // Backing outlines follow the pixel ratio.
    for (std::size_t i : {1u, 4u, 6u, 10u})
        d_->backings_[i]->GetProperty()->SetLineWidth(static_cast<float>(r));
    d_->backings_[2]->GetProperty()->SetLineWidth(static_cast<float>(2 * r));
}

void SliceView::styleCrosshairHandles()
{
    const double r = devicePixelRatioValue();
    for (int i = 0; i < 4; ++i) {
        double g = 43 / 255.0, glyph = 194 / 255.0, width = 1.0;
        if (i == d_->hoveredHandle_) {
            g = 52 / 255.0;
            glyph = 1.0;
            width = 1.5;
        } else if (i == d_->selectedHandle_) {
            g = 46 / 255.0;
            glyph = 224 / 255.0;
            width = 1.35;
        }
        d_->crosshairHandleActors_[2 * i]->GetProperty()->SetColor(g, g + 0.02, g + 0.03);
        d_->crosshairHandleActors_[2 * i + 1]->GetProperty()->SetColor(glyph, glyph, glyph);
        d_->crosshairHandleActors_[2 * i + 1]->GetProperty()->SetLineWidth(static_cast<float>(width * r));
    }
}

void SliceView::setNotice(const QString& text)
{
    if (!d_->noticeText_)
        return;
    d_->noticeText_->SetInput(text.toUtf8().constData());
    d_->noticeText_->SetVisibility(!text.isEmpty());
    placeNotice();
    requestRender();
}

void SliceView::placeNotice()
{
    if (!d_->noticeText_)
        return;
    const char* text = d_->noticeText_->GetInput();
    const bool shown = d_->noticeText_->GetVisibility() && text && *text;
    d_->backings_[9]->SetVisibility(shown);
    d_->backings_[10]->SetVisibility(shown);
    if (!shown || !d_->window_)
        return;
    applyOverlayFontSizes();
    const int* size = d_->window_->GetSize();
    const double w = size[0], h = size[1];
    if (w < 1 || h < 1)
        return;
    const double f = d_->fontDpr_ > 0 ? d_->fontDpr_ : 1.0;
    const double t = 37.6; // no state text on this view yet
    d_->noticeText_->SetDisplayPosition(static_cast<int>(std::lround(w / 2)),
                                        static_cast<int>(std::lround(h - (t + 11) * f)));
    double box[4] = {0, 0, 0, 0};
    d_->noticeText_->GetBoundingBox(d_->renderer_, box);
    const double bw = (box[1] - box[0]) + 18 * f;
    const LabelBox fill{(w - bw) / 2, h - (t + 22) * f, bw, 22 * f};
    const LabelBox outline{fill.x + 0.5 * f, fill.y + 0.5 * f, fill.w - f, fill.h - f};
    setRoundedShape(d_->backings_[9], fill, 6 * f, true);
    setRoundedShape(d_->backings_[10], outline, 6 * f, false);
}

} // namespace qd::view
