// The 3D bar over the viewer grid, its cinematic controls and the cut bar.
#include "app/volume3d/bar_glyphs.h"
#include "app/volume3d/cinematic_panel.h"
#include "app/volume3d/volume3d_actions.h"
#include "view/text/screen_font.h"
#include "view/viewer_grid.h"
#include "view/volume_view.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace qd::app {
namespace {

const QString kBarBackground = QStringLiteral(
    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #333333, stop:0.52 #2A2A2A, stop:1 #1E1E1E); "
    "border: none; border-radius: 18px;");

// The interface font declaration, empty when no family is found.
QString fontDeclaration()
{
    const QString family = qd::view::resourceFontFamily(QStringLiteral("Inter-Medium.ttf"));
    return family.isEmpty() ? QString() : QStringLiteral("font-family: '%1';").arg(family);
}

QFrame* barSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedSize(1, 16);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.10); border: none;"));
    return line;
}

QToolButton* plainButton(QWidget* parent, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

QToolButton* Volume3dActions::barButton(const QString& text) const
{
    for (QToolButton* b : barButtons_)
        if (b->text() == text)
            return b;
    return nullptr;
}

QToolButton* Volume3dActions::cutBarButton(const QString& text) const
{
    for (QToolButton* b : cutButtons_)
        if (b->text() == text)
            return b;
    return nullptr;
}

void Volume3dActions::setCutHint(const QString& text)
{
    if (cutHint_)
        cutHint_->setText(cutHintPrefix_ + text.toHtmlEscaped());
}

void Volume3dActions::buildBars()
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!grid || vrBar_)
        return;
    const QString font = fontDeclaration();
    const QColor teal(0x5c, 0xe1, 0xdc);

    // ---- the 3D bar
    vrBar_ = new QFrame(grid);
    vrBar_->setObjectName(QStringLiteral("vrBar"));
    vrBar_->setStyleSheet(
        QStringLiteral("QFrame#vrBar { %1 }").arg(kBarBackground) +
        QStringLiteral(
            "QToolButton { color: #F4F4F4; background: transparent; border: none; border-radius: 14px; "
            "min-height: 28px; max-height: 28px; padding: 0 10px; font-size: 12px; font-weight: 600; "
            "%1 }QToolButton:hover { color: #fff; background: rgba(255,255,255,0.10); }"
            "QToolButton:checked { color: #0f0f0f; background: #29AEAA; }"
            "QToolButton:disabled { color: rgba(255,255,255,0.34); }")
            .arg(font));
    auto* bar = new QHBoxLayout(vrBar_);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->setSpacing(4);
    const auto makeBarButton = [&](const QString& text, const QString& tip, const QIcon& icon) {
        QToolButton* b = plainButton(vrBar_, text);
        b->setToolTip(tip);
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(18, 18));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        bar->addWidget(b);
        barButtons_.push_back(b);
        return b;
    };
    const struct
    {
        const char* glyph;
        const char* text;
        const char* tip;
        int tool;
    } tools[] = {
        {"tool-3d-rotate", QT_TR_NOOP("Girar"), QT_TR_NOOP("Voltar para girar o 3D"), 0},
        {"tool-pan-hand", QT_TR_NOOP("Mover"), QT_TR_NOOP("Mover o 3D"), 1},
        {"tool-zoom", QT_TR_NOOP("Zoom"),
         QT_TR_NOOP("Zoom no 3D: arraste com o botão apertado (para cima aproxima)"), 4},
        {"tool-window-level", QT_TR_NOOP("Janela"), QT_TR_NOOP("Janelamento"), 2},
    };
    for (const auto& t : tools) {
        QToolButton* b =
            makeBarButton(tr(t.text), tr(t.tip), tintedIcon(toolGlyph(QString::fromLatin1(t.glyph)), teal));
        const int tool = t.tool;
        connect(b, &QToolButton::clicked, this, [this, tool] { selectVolumeTool(tool); });
    }
    QToolButton* pin = makeBarButton(
        tr("Fixar ponto"),
        tr("Clique numa estrutura do 3D para fixar uma bolinha verde nela: ela continua à vista ao trocar o "
           "preset, "
           "a janela ou os cortes (ex.: marcar a lesão no osso e vê-la nas partes moles). Apagar um ponto: "
           "botão "
           "direito, Ctrl/⌘ + clique ou Ctrl/⌘+X em cima dele. Apagar todos: Menu › Apagar pontos fixados."),
        greenDotIcon());
    connect(pin, &QToolButton::clicked, this, &Volume3dActions::startPinTool);
    QToolButton* length = makeBarButton(tr("Medir"),
                                        tr("Comprimento no 3D (D): arraste de um ponto ao outro sobre a "
                                           "estrutura (mm do paciente). Apagar: botão "
                                           "direito num dos pontos; todas: Ctrl/⌘+D."),
                                        tintedIcon(toolGlyph(QStringLiteral("tool-length")), teal));
    connect(length, &QToolButton::clicked, this, [this] {
        selectVolumeMeasureTool(
            5, tr("Comprimento no 3D: arraste de um ponto ao outro. Para voltar a girar, use "
                  "Girar."));
    });
    QToolButton* angle = makeBarButton(tr("Ângulo"),
                                       tr("Ângulo no 3D: arraste do início até o vértice e clique no fim. "
                                          "Apagar: botão direito num dos pontos; "
                                          "todas: Ctrl/⌘+D."),
                                       tintedIcon(toolGlyph(QStringLiteral("tool-angle")), teal));
    connect(angle, &QToolButton::clicked, this, [this] {
        selectVolumeMeasureTool(
            6, tr("Ângulo no 3D: arraste do início até o vértice e clique no fim. Para voltar a "
                  "girar, use Girar."));
    });
    QIcon scissors = tintedIcon(drawScissorsGlyph, teal);
    for (int side : {14, 28, 42})
        scissors.addPixmap(tintedPixmap(drawScissorsGlyph, QColor(0x10, 0x12, 0x13), side), QIcon::Normal,
                           QIcon::On);
    cutButton_ = makeBarButton(tr("Recortar"), tr("Recortar"), scissors);
    cutButton_->setCheckable(true);
    connect(cutButton_, &QToolButton::clicked, this, [this](bool on) {
        if (qd::view::VolumeView* v = view())
            v->setScissors(on);
    });
    bar->addWidget(barSeparator(vrBar_));
    const char* const views[] = {QT_TR_NOOP("Ant"), QT_TR_NOOP("Post"), QT_TR_NOOP("LE"),
                                 QT_TR_NOOP("LD"),  QT_TR_NOOP("Sup"),  QT_TR_NOOP("Inf")};
    const char* const viewTips[] = {
        QT_TR_NOOP("Vista frontal (anterior)"), QT_TR_NOOP("Vista posterior"),
        QT_TR_NOOP("Vista lateral esquerda"),   QT_TR_NOOP("Vista lateral direita"),
        QT_TR_NOOP("Vista superior"),           QT_TR_NOOP("Vista inferior")};
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = makeBarButton(tr(views[i]), tr(viewTips[i]), QIcon());
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 5px; }"));
        b->setProperty("qdVista", true);
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (qd::view::VolumeView* v = view())
                v->setStandardView(i);
        });
    }
    bar->addWidget(barSeparator(vrBar_));
    menuButton_ = makeBarButton(tr("Menu"), tr("Abrir menu de renderização"), QIcon());
    menuButton_->setCheckable(true);
    menuButton_->setStyleSheet(QStringLiteral("QToolButton { padding: 0 12px; }"));
    connect(menuButton_, &QToolButton::clicked, this, [this] { popupMenu3d(menuButton_); });
    bar->addWidget(barSeparator(vrBar_));
    QToolButton* leave = makeBarButton(tr("Sair"), tr("Sair da reconstrução atual"),
                                       tintedIcon(drawExitGlyph, QColor(255, 255, 255, 166)));
    leave->setIconSize(QSize(12, 12));
    connect(leave, &QToolButton::clicked, this, [this] {
        if (host_.leaveReconstruction)
            host_.leaveReconstruction();
    });
    vrBar_->hide();

    // ---- the quick cinematic button and its menu
    cineQuick_ = plainButton(grid, tr("Cinematic"));
    cineQuick_->setObjectName(QStringLiteral("cineQuick"));
    cineQuick_->setToolTip(tr("Opções cinematográficas do 3D"));
    cineQuick_->setStyleSheet(
        QStringLiteral("QToolButton#cineQuick { %1 color: #F4F4F4; border-radius: 12px; "
                       "min-height: 24px; max-height: 24px; padding: 0 10px; font-size: 11px; "
                       "font-weight: 600; %2 }QToolButton#cineQuick:hover { color: #fff; }")
            .arg(kBarBackground, font));
    cineQuick_->hide();
    panelAction_ = new QAction(tr("Painel de ajustes (luz, sombras, material)"), this);
    panelAction_->setCheckable(true);
    panelAction_->setChecked(cinematicPanelEnabled());
    connect(panelAction_, &QAction::toggled, this, [this](bool on) {
        setCinematicPanelEnabled(on);
        updateCinematicPanel();
    });
    cineQuickMenu_ = new QMenu(cineQuick_);
    cineQuickMenu_->addAction(lighting_);
    cineQuickMenu_->addSection(tr("Presets cinematográficos"));
    for (QAction* a : presetActions_)
        if (a->data().toInt() >= 5)
            cineQuickMenu_->addAction(a);
    cineQuickMenu_->addSeparator();
    if (QAction* cinematic = host_.cinematicAction ? host_.cinematicAction() : nullptr)
        cineQuickMenu_->addAction(cinematic);
    cineQuickMenu_->addSeparator();
    cineQuickMenu_->addAction(panelAction_);
    connect(cineQuickMenu_, &QMenu::aboutToShow, this, [this] { syncCineMenu(cineQuickMenu_, false); });
    connect(cineQuick_, &QToolButton::clicked, this,
            [this] { cineQuickMenu_->exec(cineQuick_->mapToGlobal(QPoint(0, cineQuick_->height() + 8))); });

    // ---- the overlay buttons of the MPR + 3D layout
    const QString overlayStyle =
        QStringLiteral(
            "QToolButton { background: rgba(16,16,16,0.72); color: #fafafa; border: none; "
            "border-radius: 4px; padding: 0 6px; font-size: 12px; %1 }QToolButton:hover { background: "
            "rgba(90,90,90,0.85); }QToolButton:checked { background: rgba(41,174,170,0.85); color: "
            "#c2dbe8; }QToolButton:checked:hover { background: rgb(41,174,170); }QToolButton:disabled { "
            "color: rgba(250,250,250,0.4); }QToolButton::menu-indicator { image: none; width: 0; }")
            .arg(font);
    const auto makeOverlayButton = [&](const QString& text) {
        QToolButton* b = plainButton(grid, text);
        b->setFixedHeight(20);
        b->setStyleSheet(overlayStyle);
        b->hide();
        return b;
    };
    cineToggle_ = makeOverlayButton(tr("Cinematic"));
    cineToggle_->setCheckable(true);
    connect(cineToggle_, &QToolButton::clicked, this, [this] {
        if (qd::view::VolumeView* v = view()) {
            const QSignalBlocker block(lighting_);
            lighting_->setChecked(v->cinematicSettings().enabled);
        }
        lighting_->trigger();
        updateCinematicToggle();
    });
    cineSettings_ = makeOverlayButton(tr("Ajustes ▾"));
    cineSettings_->setToolTip(
        tr("Ajustes do 3D: cinematográfico, painel de luz e sombras, predefinições, janela e o "
           "menu 3D completo"));
    cineSettingsMenu_ = new QMenu(cineSettings_);
    cineSettingsMenu_->addAction(lighting_);
    cineSettingsMenu_->addAction(panelAction_);
    cineSettingsMenu_->addSection(tr("Predefinições"));
    for (QAction* a : presetActions_)
        cineSettingsMenu_->addAction(a);
    cineSettingsMenu_->addSection(tr("Arrastar com o mouse"));
    auto* drags = new QActionGroup(this);
    const std::pair<const char*, int> dragTools[] = {{QT_TR_NOOP("Girar"), 0},
                                                     {QT_TR_NOOP("Mover"), 1},
                                                     {QT_TR_NOOP("Zoom"), 4},
                                                     {QT_TR_NOOP("Janela (janelamento)"), 2}};
    for (const auto& [text, tool] : dragTools) {
        QAction* a = cineSettingsMenu_->addAction(tr(text));
        a->setCheckable(true);
        a->setData(tool);
        drags->addAction(a);
        dragTools_.push_back(a);
        const int number = tool;
        connect(a, &QAction::triggered, this, [this, number] {
            if (qd::view::VolumeView* v = view())
                v->setTool(number);
        });
    }
    cineSettingsMenu_->addSeparator();
    cineSettingsMenu_->addMenu(menu_);
    QMenu* pacs = cineSettingsMenu_->addMenu(tr("Enviar ao PACS"));
    QAction* pacsImage = pacs->addAction(tr("Imagem do 3D"));
    pacsImage->setProperty("qdIndisponivel", true);
    connect(pacsImage, &QAction::triggered, this, [this] {
        if (host_.sayNotAvailable)
            host_.sayNotAvailable();
    });
    connect(cineSettingsMenu_, &QMenu::aboutToShow, this, [this] { syncCineMenu(cineSettingsMenu_, true); });
    connect(cineSettings_, &QToolButton::clicked, this, [this] {
        cineSettingsMenu_->exec(cineSettings_->mapToGlobal(QPoint(0, cineSettings_->height() + 4)));
    });

    // ---- the cinematic panel
    cinePanel_ = new CinematicPanel(view(), grid);
    cinePanel_->onChanged = [this] { updateCinematicPanel(); };
    cinePanel_->hide();

    // ---- the cut bar
    cutBar_ = new QFrame(grid);
    cutBar_->setObjectName(QStringLiteral("cutBar"));
    cutBar_->setStyleSheet(
        QStringLiteral("QFrame#cutBar { %1 }").arg(kBarBackground) +
        QStringLiteral(
            "QLabel#cutHint { color: rgba(255,255,255,0.75); background: rgba(0,0,0,0.20); border-radius: "
            "14px; "
            "min-height: 28px; max-height: 28px; padding: 0 10px; font-size: 12px; font-weight: 600; %1 }"
            "QFrame#cutModes { background: rgba(0,0,0,0.25); border-radius: 14px; }QToolButton { color: "
            "rgba(255,255,255,0.85); background: rgba(255,255,255,0.10); border: none; border-radius: 14px; "
            "min-height: 28px; max-height: 28px; padding: 0 10px; font-size: 12px; font-weight: 600; %1 }"
            "QToolButton:hover { background: rgba(255,255,255,0.16); }QToolButton:disabled { color: "
            "rgba(255,255,255,0.34); background: rgba(255,255,255,0.04); }QToolButton[papel=\"modo\"] { "
            "color: "
            "rgba(255,255,255,0.75); background: transparent; border-radius: 12px; min-height: 24px; "
            "max-height: "
            "24px; }QToolButton[papel=\"modo\"]:checked { color: #0f0f0f; background: #29AEAA; }"
            "QToolButton[papel=\"salvar\"] { color: #0f0f0f; background: #29AEAA; padding: 0 12px; }"
            "QToolButton[papel=\"salvar\"]:hover { background: #33c2be; }")
            .arg(font));
    auto* cut = new QHBoxLayout(cutBar_);
    cut->setContentsMargins(6, 4, 6, 4);
    cut->setSpacing(6);
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tintedPixmap(drawScissorsGlyph, teal, 28).save(&buffer, "PNG");
        cutHintPrefix_ = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"14\" height=\"14\" "
                                        "style=\"vertical-align: middle;\">&nbsp;&nbsp;")
                             .arg(QString::fromLatin1(png.toBase64()));
    }
    auto* hintFrame = new QFrame(cutBar_);
    auto* hintLayout = new QHBoxLayout(hintFrame);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    cutHint_ = new QLabel(hintFrame);
    cutHint_->setObjectName(QStringLiteral("cutHint"));
    cutHint_->setMinimumWidth(150);
    cutHint_->setTextFormat(Qt::RichText);
    hintLayout->addWidget(cutHint_);
    setCutHint(tr("Desenhe o recorte"));
    cut->addWidget(hintFrame);
    auto* modes = new QFrame(cutBar_);
    modes->setObjectName(QStringLiteral("cutModes"));
    auto* modesLayout = new QHBoxLayout(modes);
    modesLayout->setContentsMargins(2, 2, 2, 2);
    modesLayout->setSpacing(0);
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    const std::pair<const char*, const char*> modeTexts[] = {
        {QT_TR_NOOP("Cortar dentro"), QT_TR_NOOP("Remove a área desenhada")},
        {QT_TR_NOOP("Cortar fora"), QT_TR_NOOP("Preserva a área desenhada e remove o restante")}};
    for (int mode = 0; mode < 2; ++mode) {
        QToolButton* b = plainButton(modes, tr(modeTexts[mode].first));
        b->setToolTip(tr(modeTexts[mode].second));
        b->setCheckable(true);
        b->setProperty("papel", QStringLiteral("modo"));
        modeGroup->addButton(b);
        modesLayout->addWidget(b);
        cutButtons_.push_back(b);
        b->setChecked(view() && view()->keepInsideDefault() == (mode == 1));
        connect(b, &QToolButton::toggled, this, [this, mode](bool on) {
            if (on && view())
                view()->setKeepInsideDefault(mode == 1);
        });
    }
    cut->addWidget(modes);
    cut->addWidget(barSeparator(cutBar_));
    const auto addCutBarButton = [&](const QString& text, const char* role) {
        QToolButton* b = plainButton(cutBar_, text);
        if (role)
            b->setProperty("papel", QString::fromLatin1(role));
        cut->addWidget(b);
        cutButtons_.push_back(b);
        return b;
    };
    QToolButton* undo = addCutBarButton(tr("Desfazer"), nullptr);
    connect(undo, &QToolButton::clicked, this, [this] {
        qd::view::VolumeView* v = view();
        if (v && session_.canUndo(v->appliedCutCount()))
            v->undoCut();
    });
    QToolButton* redo = addCutBarButton(tr("Refazer"), nullptr);
    connect(redo, &QToolButton::clicked, this, [this] {
        if (view())
            view()->redoCut();
    });
    QToolButton* restore = addCutBarButton(tr("Restaurar"), nullptr);
    connect(restore, &QToolButton::clicked, this, [this] {
        if (view())
            view()->truncateCuts(session_.baseline());
    });
    cut->addWidget(barSeparator(cutBar_));
    QToolButton* cancel = addCutBarButton(tr("Cancelar"), nullptr);
    connect(cancel, &QToolButton::clicked, this, [this] {
        if (!view())
            return;
        view()->truncateCuts(session_.baseline());
        view()->setScissors(false);
    });
    QToolButton* save = addCutBarButton(tr("Salvar"), "salvar");
    connect(save, &QToolButton::clicked, this, [this] {
        if (view())
            view()->setScissors(false);
    });
    cutBar_->hide();

    // The bars follow the grid's size and the 3D pane's layout.
    grid->installEventFilter(this);
    if (grid->volumeFrame())
        grid->volumeFrame()->installEventFilter(this);
    if (qd::view::VolumeView* v = view()) {
        v->setProperty("qdCineToggleAnchor", true);
        v->installEventFilter(this);
        if (QWidget* parent = v->parentWidget()) {
            parent->setProperty("qdCineToggleAnchor", true);
            parent->installEventFilter(this);
        }
    }
    connectView(view());
}

bool Volume3dActions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched != vrBar_ && watched != cutBar_)
            refreshViewBar();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Volume3dActions::syncCineMenu(QMenu*, bool withTools)
{
    qd::view::VolumeView* v = view();
    {
        const QSignalBlocker block(lighting_);
        lighting_->setChecked(v && v->cinematicSettings().enabled);
    }
    {
        const QSignalBlocker block(panelAction_);
        panelAction_->setChecked(cinematicPanelEnabled());
    }
    if (!v)
        return;
    if (QAction* p = presetAction(v->preset())) {
        const QSignalBlocker block(p);
        p->setChecked(true);
    }
    if (withTools)
        for (QAction* a : dragTools_)
            a->setChecked(a->data().toInt() == v->tool());
}

void Volume3dActions::popupMenu3d(QToolButton* button)
{
    if (!menu_)
        return;
    button->setChecked(true);
    menu_->adjustSize();
    const QPoint at = button->mapToGlobal(QPoint(button->width() / 2, button->height() + 8));
    menu_->exec(at - QPoint(menu_->sizeHint().width() / 2, 0));
    button->setChecked(false);
}

void Volume3dActions::updateCinematicToggle()
{
    qd::view::VolumeView* v = view();
    if (!cineToggle_ || !v)
        return;
    {
        const QSignalBlocker block(cineToggle_);
        cineToggle_->setChecked(v->cinematicSettings().enabled);
    }
    cineToggle_->setEnabled(v->hasVolume());
    if (!v->hasVolume())
        cineToggle_->setToolTip(tr("3D cinematográfico: indisponível sem volume no 3D."));
    else if (v->preset() == 4)
        cineToggle_->setToolTip(
            tr("3D cinematográfico (sombras e luz global). No MIP não tem efeito: vale ao trocar "
               "de predefinição."));
    else
        cineToggle_->setToolTip(
            tr("3D cinematográfico: liga e desliga a iluminação cinematográfica (sombras e luz "
               "global)."));
}

void Volume3dActions::updateCinematicPanel()
{
    if (!cinePanel_)
        return;
    qd::view::VolumeView* v = view();
    QToolButton* anchor = cineQuick_ && cineQuick_->isVisible()
                              ? cineQuick_
                              : (cineToggle_ && cineToggle_->isVisible() ? cineToggle_ : nullptr);
    const bool wanted = cinematicPanelEnabled() && v && v->cinematicActive() && anchor;
    if (!wanted) {
        cinePanel_->hide();
        return;
    }
    cinePanel_->syncFromView();
    cinePanel_->placeBelow(anchor);
    cinePanel_->show();
    cinePanel_->raise();
}

void Volume3dActions::refreshViewBar()
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!grid || !vrBar_)
        return;
    qd::view::VolumeView* v = view();
    const bool alone = grid->volumePaneInUse() && !grid->mprMode() && !grid->cinematicMode() &&
                       grid->stationName().isEmpty();
    if (!alone && v && v->scissorsOn() && grid->stationName().isEmpty())
        v->setScissors(false);

    // The bar: text beside the icons, then icons only, then without the
    // view buttons, as room runs out.
    vrBar_->setVisible(alone);
    if (alone) {
        const auto setCompact = [&](bool iconsOnly, bool hideViews) {
            for (QToolButton* b : barButtons_) {
                if (b->property("qdVista").toBool())
                    b->setVisible(!hideViews);
                else if (!b->icon().isNull() && b != barButtons_.back())
                    b->setToolButtonStyle(iconsOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            }
            vrBar_->adjustSize();
        };
        setCompact(false, false);
        if (vrBar_->sizeHint().width() >= grid->width() - 15)
            setCompact(true, false);
        if (vrBar_->sizeHint().width() >= grid->width() - 15)
            setCompact(true, true);
        vrBar_->resize(vrBar_->sizeHint());
        vrBar_->move(std::max(0, (grid->width() - vrBar_->width()) / 2), 10);
        vrBar_->raise();
    }
    cineQuick_->setVisible(alone);
    if (alone) {
        cineQuick_->adjustSize();
        cineQuick_->move(grid->width() - cineQuick_->width() - 12, vrBar_->y() + vrBar_->height() - 1 + 8);
        cineQuick_->raise();
    }

    // The overlay buttons of the MPR + 3D layout, at the 3D pane's top right.
    const bool mpr3d = grid->mprMode() && grid->volumePaneInUse() && v && v->isVisible();
    if (mpr3d) {
        updateCinematicToggle();
        cineSettings_->adjustSize();
        cineToggle_->adjustSize();
        const QPoint corner = v->mapTo(grid, QPoint(v->width(), 0));
        cineSettings_->move(corner.x() - 8 - cineSettings_->width(), corner.y() + 8);
        cineToggle_->move(cineSettings_->x() - 4 - cineToggle_->width(), corner.y() + 8);
        cineSettings_->raise();
        cineToggle_->raise();
    }
    cineSettings_->setVisible(mpr3d);
    cineToggle_->setVisible(mpr3d);

    const bool cutting = alone && v && v->scissorsOn();
    cutBar_->setVisible(cutting);
    if (cutting) {
        cutBar_->adjustSize();
        cutBar_->move(std::max(0, (grid->width() - cutBar_->width()) / 2),
                      grid->height() - 20 - cutBar_->height());
        cutBar_->raise();
    }
    updateCinematicPanel();
}

} // namespace qd::app
