// The slice view's on-image Qt controls (scroll bar, series, Zura, plane,
// curve, information, layers, LUT and close buttons, mini-localizer), the
// sizing of its overlay texts, the crosshair handle look and the notice box.
#include "view/controls/mini_localizer.h"
#include "view/controls/pane_icon.h"
#include "view/render/label_layout.h"
#include "view/slice_view.h"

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
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setInvertedAppearance(false);
    scrollBar_->setCursor(Qt::ArrowCursor);
    scrollBar_->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    scrollBar_->installEventFilter(this);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { setSlice(value); });

    prevSeries_ = toolButton(this);
    prevSeries_->setText(QStringLiteral("‹"));
    prevSeries_->setToolTip(tr("Série anterior"));
    nextSeries_ = toolButton(this);
    nextSeries_->setText(QStringLiteral("›"));
    nextSeries_->setToolTip(tr("Próxima série"));
    for (QToolButton* b : {prevSeries_, nextSeries_}) {
        b->setFixedSize(28, 28);
        b->setStyleSheet(QString::fromLatin1(kSeriesStyle));
    }
    connect(prevSeries_, &QToolButton::clicked, this, [this] { emit seriesStepRequested(-1); });
    connect(nextSeries_, &QToolButton::clicked, this, [this] { emit seriesStepRequested(1); });

    metalZBadge_ = new QLabel(QStringLiteral("MetalZ"), this);
    metalZBadge_->setObjectName(QStringLiteral("metalZSelo"));
    metalZBadge_->setToolTip(tr("Série com o MetalZ (redução de artefato metálico): perto do "
                                "metal a imagem é estimada. Confira os achados "
                                "na série original e não meça HU na região corrigida."));
    metalZBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    metalZBadge_->setStyleSheet(QString::fromLatin1(kMetalZStyle));
    metalZBadge_->hide();

    glowBadge_ = toolButton(this);
    glowBadge_->setStyleSheet(QString::fromLatin1(kGlowButtonStyle));
    connect(glowBadge_, &QToolButton::clicked, this, [this] {
        glowPanelOpen_ = !glowPanelOpen_;
        layoutOverlay();
    });
    glowOff_ = toolButton(this);
    glowOff_->setText(QStringLiteral("✕"));
    glowOff_->setToolTip(tr("Desligar o Zura neste quadro"));
    glowOff_->setStyleSheet(QString::fromLatin1(kGlowButtonStyle));
    connect(glowOff_, &QToolButton::clicked, this, [this] {
        GlowSettings s = glow_;
        s.on = false;
        setGlow(s);
    });

    glowPanel_ = new QFrame(this);
    glowPanel_->setObjectName(QStringLiteral("glowPanel"));
    glowPanel_->setStyleSheet(QString::fromLatin1(kGlowPanelStyle));
    auto* column = new QVBoxLayout(glowPanel_);
    column->setContentsMargins(6, 5, 6, 5);
    column->setSpacing(4);
    const int labelWidth = QFontMetrics(glowPanel_->font()).horizontalAdvance(tr("Parênquima")) + 6;
    const QString levelNames[5] = {tr("Desl."), tr("Suave"), tr("Média", "intensidade do realce"),
                                   tr("Forte"), tr("Extra forte")};
    const QString rowNames[2] = {tr("Vasos"), tr("Parênquima")};
    for (int row = 0; row < 2; ++row) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        auto* name = new QLabel(rowNames[row], glowPanel_);
        name->setFixedWidth(labelWidth);
        line->addWidget(name);
        for (int level = 0; level < 5; ++level) {
            auto* b = new QToolButton(glowPanel_);
            b->setText(levelNames[level]);
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, row, level] {
                GlowSettings s = glow_;
                if (row == 0)
                    applyVesselLevel(s, level);
                else
                    applyParenchymaLevel(s, level);
                setGlow(s);
            });
            glowLevelButtons_[static_cast<std::size_t>(row)].push_back(b);
            line->addWidget(b);
        }
        line->addStretch();
        column->addLayout(line);
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    auto* note = new QLabel(tr("Não cria nem apaga dados."), glowPanel_);
    note->setStyleSheet(QString::fromLatin1(kGlowNoteStyle));
    footer->addWidget(note);
    footer->addStretch();
    auto* minimise = new QToolButton(glowPanel_);
    minimise->setText(tr("Minimizar"));
    minimise->setCursor(Qt::PointingHandCursor);
    minimise->setFocusPolicy(Qt::NoFocus);
    connect(minimise, &QToolButton::clicked, this, [this] {
        glowPanelOpen_ = false;
        layoutOverlay();
    });
    footer->addWidget(minimise);
    column->addLayout(footer);
    glowPanel_->hide();

    miniLocalizer_ = new MiniLocalizer(this);
    miniLocalizer_->setObjectName(QStringLiteral("miniLocalizador"));
    miniLocalizer_->setAttribute(Qt::WA_NoSystemBackground);
    miniLocalizer_->setCursor(Qt::SizeAllCursor);
    miniLocalizer_->setToolTip(tr("Clique ou arraste para levar o corte até a linha"));
    miniLocalizer_->setPositionCallback([this](double f) { miniLocalizerClicked(f); });
    miniLocalizer_->hide();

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
            paneHeaderKey_.clear();
            rebuildPaneHeader();
        });
        planeButtons_[static_cast<std::size_t>(i)] = b;
    }
    curveButton_ = toolButton(this);
    curveButton_->setText(tr("Curvo"));
    curveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    curveButton_->setFixedHeight(20);
    curveButton_->setStyleSheet(base);
    curveButton_->setToolTip(
        tr("MPR curvo com cortes A, B e C: clique quantos pontos quiser ao longo da estrutura; a "
           "reconstrução se alinha a cada ponto. Duplo clique ou Enter termina (Alt+C)."));
    connect(curveButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit crossSectionsRequested();
    });
    infoButton_ = toolButton(this);
    infoButton_->setIconSize(QSize(16, 16));
    infoButton_->setFixedSize(24, 20);
    infoButton_->setStyleSheet(base);
    connect(infoButton_, &QToolButton::clicked, this, [this] { emit overlayToggleRequested(); });
    layersButton_ = toolButton(this);
    layersButton_->setIcon(paneIcon(6, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    layersButton_->setIconSize(QSize(16, 16));
    layersButton_->setFixedSize(24, 20);
    layersButton_->setToolTip(tr("Arraste uma série para fazer fusão/subtração"));
    layersButton_->setAcceptDrops(true);
    layersButton_->setStyleSheet(base + QString::fromLatin1(kLayersExtra));
    connect(layersButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit layersRequested();
    });
    lutButton_ = toolButton(this);
    lutButton_->setIcon(paneIcon(7, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    lutButton_->setIconSize(QSize(12, 12));
    lutButton_->setText(QStringLiteral("LUT"));
    lutButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lutButton_->setFixedHeight(20);
    lutButton_->setToolTip(tr("LUT e predefinições de janela"));
    lutButton_->setStyleSheet(QString::fromLatin1(kLutStyle));
    lutButton_->adjustSize();
    connect(lutButton_, &QToolButton::clicked, this, [this] {
        emit activated();
        emit windowMenuRequested();
    });
    closeButton_ = toolButton(this);
    closeButton_->setIcon(paneIcon(5, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa)));
    closeButton_->setIconSize(QSize(16, 16));
    closeButton_->setFixedSize(24, 20);
    closeButton_->setToolTip(tr("Fechar imagem"));
    closeButton_->setStyleSheet(base + QString::fromLatin1(kCloseExtra));
    connect(closeButton_, &QToolButton::clicked, this, [this] { emit closeRequested(); });
}

void SliceView::miniLocalizerClicked(double fraction)
{
    if (!hasVolume() || miniAxis_ < 0 || !std::isfinite(fraction))
        return;
    const int count = sliceCount();
    if (count < 2)
        return;
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int index = std::clamp(static_cast<int>(count * (miniMirror_ ? 1.0 - f : f)), 0, count - 1);
    if (index != slice_)
        setSlice(index);
}

void SliceView::applyOverlayFontSizes()
{
    const double r = devicePixelRatioValue();
    const double dpi = window_->GetDPI() >= 1 ? window_->GetDPI() : 72.0;
    const int revision = 0;
    if (r == fontDpr_ && dpi == fontDpi_ && revision == fontRevision_)
        return;
    fontDpr_ = r;
    fontDpi_ = dpi;
    fontRevision_ = revision;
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
    scratch->GetBoundingBox(renderer_, one);
    scratch->SetInput("Ag\nAg");
    scratch->GetBoundingBox(renderer_, two);
    const double advance = (two[3] - two[2]) - (one[3] - one[2]);
    double spacing = 1.15;
    linePitch_ = 0.0;
    if (advance > 1.0) {
        spacing = std::clamp(14.0 * s * r / advance, 0.85, 3.0);
        linePitch_ = advance * spacing;
    }

    const auto style = [](vtkTextActor* t, int size, double grey, double opacity) {
        auto* p = t->GetTextProperty();
        p->SetFontSize(size);
        p->SetColor(grey, grey, grey);
        p->SetOpacity(opacity);
        p->ShadowOff();
    };
    for (std::size_t i = 0; i < cornerTexts_.size(); ++i) {
        style(cornerTexts_[i], base, 0.98, 0.7);
        auto* p = cornerTexts_[i]->GetTextProperty();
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
    if (noticeText_) {
        style(noticeText_, large, 0, 1.0);
        noticeText_->GetTextProperty()->SetColor(250 / 255.0, 204 / 255.0, 21 / 255.0);
        noticeText_->GetTextProperty()->BoldOn();
        noticeText_->GetTextProperty()->SetJustificationToCentered();
        noticeText_->GetTextProperty()->SetVerticalJustificationToCentered();
    }
    if (durationText_) {
        auto* p = durationText_->GetTextProperty();
        p->SetFontSize(base);
        p->ShadowOff();
        p->SetLineSpacing(spacing);
        p->SetJustificationToRight();
        p->SetVerticalJustificationToBottom();
    }
    if (detachedText_) {
        style(detachedText_, base, 0.98, 0.7);
        detachedText_->GetTextProperty()->SetLineSpacing(spacing);
        detachedText_->GetTextProperty()->SetVerticalJustificationToTop();
    }
    if (badgeText_) {
        badgeText_->GetTextProperty()->SetFontSize(base);
        badgeText_->GetTextProperty()->SetOpacity(1.0);
        badgeText_->GetTextProperty()->ShadowOff();
    }
    for (auto& t : barLabels_)
        if (t)
            style(t, base, 0.98, 0.75);
    for (auto& t : edgeLabels_)
        style(t, large, 0.98, 0.7);
    // Backing outlines follow the pixel ratio.
    for (std::size_t i : {1u, 4u, 6u, 10u})
        backings_[i]->GetProperty()->SetLineWidth(static_cast<float>(r));
    backings_[2]->GetProperty()->SetLineWidth(static_cast<float>(2 * r));
}

void SliceView::styleCrosshairHandles()
{
    const double r = devicePixelRatioValue();
    for (int i = 0; i < 4; ++i) {
        double g = 43 / 255.0, glyph = 194 / 255.0, width = 1.0;
        if (i == hoveredHandle_) {
            g = 52 / 255.0;
            glyph = 1.0;
            width = 1.5;
        } else if (i == selectedHandle_) {
            g = 46 / 255.0;
            glyph = 224 / 255.0;
            width = 1.35;
        }
        crosshairHandleActors_[2 * i]->GetProperty()->SetColor(g, g + 0.02, g + 0.03);
        crosshairHandleActors_[2 * i + 1]->GetProperty()->SetColor(glyph, glyph, glyph);
        crosshairHandleActors_[2 * i + 1]->GetProperty()->SetLineWidth(static_cast<float>(width * r));
    }
}

void SliceView::setNotice(const QString& text)
{
    if (!noticeText_)
        return;
    noticeText_->SetInput(text.toUtf8().constData());
    noticeText_->SetVisibility(!text.isEmpty());
    placeNotice();
    requestRender();
}

void SliceView::placeNotice()
{
    if (!noticeText_)
        return;
    const char* text = noticeText_->GetInput();
    const bool shown = noticeText_->GetVisibility() && text && *text;
    backings_[9]->SetVisibility(shown);
    backings_[10]->SetVisibility(shown);
    if (!shown || !window_)
        return;
    applyOverlayFontSizes();
    const int* size = window_->GetSize();
    const double w = size[0], h = size[1];
    if (w < 1 || h < 1)
        return;
    const double f = fontDpr_ > 0 ? fontDpr_ : 1.0;
    const double t = 37.6; // no state text on this view yet
    noticeText_->SetDisplayPosition(static_cast<int>(std::lround(w / 2)),
                                    static_cast<int>(std::lround(h - (t + 11) * f)));
    double box[4] = {0, 0, 0, 0};
    noticeText_->GetBoundingBox(renderer_, box);
    const double bw = (box[1] - box[0]) + 18 * f;
    const LabelBox fill{(w - bw) / 2, h - (t + 22) * f, bw, 22 * f};
    const LabelBox outline{fill.x + 0.5 * f, fill.y + 0.5 * f, fill.w - f, fill.h - f};
    setRoundedShape(backings_[9], fill, 6 * f, true);
    setRoundedShape(backings_[10], outline, 6 * f, false);
}

} // namespace qd::view
