// The window's side of the tools bar: building it from the menu commands,
// the handlers of its own widgets (brand, search, layout, film, recent
// studies, settings), and the arrangement kept by app/toolsbar/.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/theme/style_builders.h"
#include "app/toolsbar/bar_buttons.h"
#include "app/toolsbar/bar_keys.h"
#include "app/toolsbar/layout_picker.h"
#include "app/toolsbar/tool_icons.h"
#include "app/toolsbar/tools_bar.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace qd::app {
namespace {

// Runs a callback on a left click of the widget it watches.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), onClick_(std::move(onClick))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && onClick_)
            onClick_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

ToolsBar* MainWindow::toolsBar() const
{
    return d_->toolsBar_;
}

LayoutPicker* MainWindow::layoutPicker() const
{
    return d_->layoutPicker_;
}

void MainWindow::arrangeToolbar()
{
    using namespace toolsbar;
    auto* outer = addToolBar(tr("Ferramentas"));
    outer->setObjectName(QStringLiteral("toolsBar"));
    outer->setMovable(false);
    outer->setIconSize(QSize(18, 18));
    outer->setStyleSheet(qd::ui::toolsBarStyleSheet());
    auto* inner = new QToolBar(tr("Ferramentas"), outer);
    inner->setObjectName(QStringLiteral("toolsBarInner"));
    inner->setMovable(false);
    inner->setFloatable(false);
    inner->setIconSize(QSize(18, 18));
    inner->setToolButtonStyle(Qt::ToolButtonIconOnly);
    inner->setStyleSheet(qd::ui::toolsBarInnerStyleSheet() + qd::ui::toolbarButtonStyleSheet());

    // Back to the list, the brand picture and the search field stand in front of the tools.
    auto* back = new QAction(tr("Lista de estudos"), outer);
    prepareBarAction(back, QStringLiteral("ArrowLeft"), QStringLiteral("open"), tr("Voltar"));
    connect(back, &QAction::triggered, this, &MainWindow::showDatabasePage);
    outer->addAction(back);
    if (QPixmap brand(QStringLiteral(":/marca/marca-pelmark.png")); !brand.isNull()) {
        auto* label = new QLabel(outer);
        label->setObjectName(QStringLiteral("marcaPelmark"));
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = brand.scaledToHeight(qRound(20 * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        label->setPixmap(scaled);
        label->setContentsMargins(2, 0, 8, 0);
        label->setToolTip(tr("Lista de estudos"));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(new ClickFilter(label, [this] { showDatabasePage(); }));
        outer->addWidget(label);
    }
    auto* search = new QLineEdit(outer);
    search->setObjectName(QStringLiteral("buscaBarra"));
    search->setPlaceholderText(tr("🔍 Buscar"));
    search->setFixedWidth(78);
    search->setToolTip(
        tr("Ache qualquer função escrevendo o nome ou o que quer fazer (ex.: coração, brilho, "
           "imprimir, baixar)  (%1)")
            .arg(QKeySequence(QStringLiteral("Ctrl+Shift+P")).toString(QKeySequence::NativeText)));
    search->setStyleSheet(qd::ui::toolbarFieldStyleSheet());
    const auto openPalette = [this, search](const QString& text) {
        search->clear();
        search->clearFocus();
        openCommandPalette(text, search);
    };
    connect(search, &QLineEdit::textEdited, this, [openPalette](const QString& text) {
        if (!text.isEmpty())
            openPalette(text);
    });
    search->installEventFilter(new ClickFilter(search, [openPalette] { openPalette(QString()); }));
    outer->addWidget(search);

    auto* scroll = new QScrollArea(outer);
    scroll->setObjectName(QStringLiteral("toolbarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#toolbarScroll, QWidget#qt_scrollarea_viewport { "
                                         "background: transparent; border: none; }"));
    scroll->setWidget(inner);
    outer->addWidget(scroll);

    // The tools, found by their menu commands; a missing command leaves its button out.
    QActionGroup* tools = d_->mouseTools_;
    const auto tool = [tools](int id) { return toolActionById(tools, id); };
    const auto byText = [this](const QString& text) { return findActionByText(this, text); };
    const auto byName = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    const auto button = [inner](QAction* a, const char* picture, const char* glyph, const QString& label) {
        addBarButton(inner, a, QString::fromLatin1(picture), QString::fromLatin1(glyph), label);
    };
    const auto split = [inner](QAction* main, const QList<QAction*>& entries, const char* picture,
                               const char* glyph, const QString& label) {
        if (!main)
            return static_cast<QToolButton*>(nullptr);
        prepareBarAction(main, QString::fromLatin1(picture), QString::fromLatin1(glyph), label);
        return addBarMenuButton(inner, main, entries);
    };
    const auto textButton = [inner](QAction* a, const QString& text, const QString& tip) {
        if (!a)
            return;
        auto* b = new QToolButton(inner);
        b->setText(text);
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 6px; }"));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setProperty("qdBarraChave", tip + QLatin1Char('|') + text);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        inner->addWidget(b);
    };

    auto* layoutButton = new QToolButton(inner);
    layoutButton->setObjectName(QStringLiteral("layoutQuadros"));
    layoutButton->setIcon(barIcon(QStringLiteral("layout"), QStringLiteral("layout4")));
    layoutButton->setToolTip(tr("Layout dos quadros"));
    layoutButton->setAutoRaise(true);
    layoutButton->setFocusPolicy(Qt::NoFocus);
    layoutButton->setIconSize(inner->iconSize());
    connect(layoutButton, &QToolButton::clicked, this,
            [this, layoutButton] { showLayoutPicker(layoutButton); });
    inner->addWidget(layoutButton);

    button(byText(tr("Sincronizar fatias do mesmo estudo")), "link", "sync", tr("Sincronizar rolagem"));
    button(tool(15), "tool-stack-scroll", "scroll", tr("Rolar"));
    button(tool(2), "tool-zoom", "zoom", tr("Zoom"));
    button(tool(0), "tool-window-level", "wl", tr("Janela"));
    button(tool(1), "tool-pan-hand", "pan", tr("Arrastar"));
    button(tool(7), "tool-crosshair", "crosshair", tr("Localizador"));
    button(tool(16), "tool-interactive-rotate", "rotate", tr("Girar"));
    button(byText(tr("Espelhar na horizontal")), "tool-flip-horizontal", "flip", tr("Espelhar"));
    button(byText(tr("Inverter cores")), "tool-invert", "invert", tr("Inverter"));
    // The looks the measurement split buttons show for their entries.
    prepareBarAction(tool(10), QStringLiteral("tool-freehand-polygon"), QStringLiteral("polygon"), QString());
    prepareBarAction(tool(5), QStringLiteral("tool-rectangle"), QStringLiteral("rectangle"), QString());
    prepareBarAction(tool(18), QStringLiteral("tool-circle"), QStringLiteral("circle"), QString());
    prepareBarAction(tool(27), QStringLiteral("icon-tool-freehand-roi"), QStringLiteral("freelength"),
                     QString());
    prepareBarAction(tool(4), QStringLiteral("tool-angle"), QStringLiteral("angle"), tr("Ângulo"));
    prepareBarAction(tool(23), QStringLiteral("icon-tool-cobb-angle"), QStringLiteral("angle"),
                     tr("Ângulo de Cobb"));
    split(tool(3), {tool(4), tool(23), tool(27)}, "tool-length", "distance", tr("Tamanho"));
    QToolButton* measures = split(
        tool(24), {tool(10), tool(5), tool(18), nullptr, tool(14), tool(25), tool(9), tool(27), tool(28)},
        "tool-bidirectional", "distance", tr("Bidirecional"));
    if (measures && measures->menu())
        if (QAction* smart = byName("medidaInteligenteLiga")) {
            prepareBarAction(tool(28), QStringLiteral("tool-length"), QStringLiteral("distance"),
                             tr("Medir"));
            measures->menu()->addSeparator();
            measures->menu()->addAction(smart);
        }
    button(tool(12), "tool-annotate", "arrow", tr("Seta direta"));
    button(tool(13), "tool-simple-a", "text", tr("Anotação"));
    button(tool(4), "tool-angle", "angle", tr("Ângulo"));
    button(tool(11), "icon-tool-freehand-roi", "freehand", tr("ROI livre"));
    button(tool(6), "tool-ellipse", "ellipse", tr("Elipse"));
    button(tool(19), "tool-elliptical-angle-roi", "ellipse", tr("Ellipse Angle ROI"));
    button(byText(tr("Apagar todas as medidas")), "tool-clear-measurements", "trash", tr("Limpar medidas"));
    textButton(byName("modoMpr"), QStringLiteral("MPR"), tr("MPR: axial, coronal e sagital"));
    if (d_->thicknessHook_) {
        auto* mip = new QToolButton(inner);
        mip->setText(QStringLiteral("MIP"));
        mip->setToolTip(tr("Ajustar espessura"));
        mip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        mip->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 6px; }"));
        mip->setFocusPolicy(Qt::NoFocus);
        mip->setAutoRaise(true);
        connect(mip, &QToolButton::clicked, this, [this, mip] {
            if (d_->thicknessHook_)
                d_->thicknessHook_(mip);
        });
        inner->addWidget(mip);
    }
    button(byName("modoVolume3d"), "Icon3d", "vr", QStringLiteral("3D"));
    button(byName("modoMpr3d"), "", "mpr3d", QStringLiteral("MPR+3D"));
    button(tool(26), "", "tilt", tr("Giro 3D"));
    textButton(
        byName("estacao-coronarias"), QStringLiteral("CardZ"),
        tr("Coronárias: árvore coronária em 3D, vaso esticado, coração 3D sem osso e escore de cálcio"));
    button(tool(22), "tool-vessel-centerline", "curve", tr("Linha do vaso"));
    button(tool(17), "tool-ta-gt", "distance", tr("TA-GT"));
    button(tool(21), "tool-spine-labeling", "distance", tr("Coluna"));
    button(tool(23), "icon-tool-cobb-angle", "angle", tr("Ângulo de Cobb"));
    button(byText(tr("Imagem atual (PNG ou JPEG)...")), "tool-capture", "export", tr("Download da imagem"));
    button(byText(tr("Laudo do estudo aberto...")), "FileText", "report", tr("Laudo"));
    if (QAction* film = byText(tr("Filme: imprimir ou salvar PDF..."))) {
        auto* b = new QToolButton(inner);
        b->setIcon(paintedToolIcon(QStringLiteral("print")));
        b->setText(QStringLiteral("PDF"));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(inner->iconSize());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        syncFilmButton(b, film);
        b->setProperty("qdBarraChave", b->toolTip() + QStringLiteral("|PDF"));
        connect(film, &QAction::changed, b, [b, film] { syncFilmButton(b, film); });
        connect(b, &QToolButton::clicked, film, &QAction::trigger);
        b->setObjectName(QStringLiteral("filmeBarra"));
        inner->addWidget(b);
    }
    if (QAction* reset = byText(tr("Restaurar quadro"))) {
        const auto quiet = [this](const QString& text) { return findActionByText(this, text, false); };
        QList<QAction*> more;
        for (const QString& text :
             {tr("Restaurar quadro"), tr("Laudo PI-RADS (próstata)..."), tr("Laudo do fígado (Couinaud)..."),
              tr("Enviar imagem para o laudo (RIS)"), tr("Estudo para CD ou pendrive (DICOMDIR)..."),
              tr("Filme: imprimir ou salvar PDF..."), tr("Anonimizar estudo selecionado..."),
              tr("Linhas de referência"), tr("Mostrar overlay DICOM (60xx)"), tr("Criar nova série..."),
              tr("Tags DICOM da imagem..."), QString(),
              tr("Subtração: quadro ativo (pós) − outro quadro (pré)"), tr("Painel de medidas"), QString()})
            more.append(text.isEmpty() ? nullptr : quiet(text));
        more.append(byName("sovraChat"));
        more.append(quiet(tr("Relatório da IA...")));
        prepareBarAction(reset, QStringLiteral("tool-reset"), QStringLiteral("reset"), tr("Restaurar"));
        if (QToolButton* b = addBarMenuButton(inner, reset, more, QStringLiteral("plus"))) {
            b->setToolTip(tr("Mais ferramentas"));
            b->setProperty("qdBarraRotulo", tr("Mais ferramentas"));
        }
    }

    // The user's arrangement over the factory bar.
    ToolsBar::Host host;
    host.window = this;
    host.showText = [this](const QString& text) {
        if (d_->statusLabel_)
            d_->statusLabel_->showText(text);
    };
    host.mouseTools = [this] { return d_->mouseTools_; };
    // While the bar is edited the panes move down below its panel, which
    // would otherwise cover their tab row and top orientation letter.
    host.setEditing = [this](bool on) {
        QTimer::singleShot(0, this, [this, on, grid = QPointer<QWidget>(d_->viewerGrid_)] {
            if (!grid)
                return;
            int reserve = 0;
            auto* panel = findChild<QFrame*>(QStringLiteral("barEditPanel"));
            if (on && panel && panel->isVisible())
                reserve = panel->geometry().bottom() + 7 - grid->mapTo(this, QPoint(0, 0)).y();
            grid->setContentsMargins(0, std::max(0, reserve), 0, 0);
        });
    };
    d_->toolsBar_ = new ToolsBar(std::move(host), this);
    d_->toolsBar_->applySavedArrangement(inner);

    // After the tools: recent studies and the settings.
    auto* recent = new QToolButton(outer);
    recent->setObjectName(QStringLiteral("recentStudies"));
    recent->setIcon(toolIcon(QStringLiteral("clock")));
    recent->setIconSize(QSize(18, 18));
    recent->setText(tr("Recentes"));
    recent->setToolTip(tr("Exames abertos recentemente"));
    recent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    recent->setStyleSheet(qd::ui::toolbarIconButtonStyleSheet(QStringLiteral("recentStudies")));
    connect(recent, &QToolButton::clicked, this, [this, recent] { showRecentStudies(recent); });
    outer->addWidget(recent);
    auto* settings = new QToolButton(outer);
    settings->setObjectName(QStringLiteral("configuracoesBarra"));
    settings->setToolTip(tr("Abrir, PACS e configurações"));
    settings->setText(QStringLiteral("⚙"));
    settings->setProperty("qdBarra", QStringLiteral("icone"));
    settings->setPopupMode(QToolButton::InstantPopup);
    auto* settingsMenu = new QMenu(settings);
    for (const QString& text :
         {tr("Abrir exame (.zip, DICOMDIR ou arquivos)..."), tr("Buscar no PACS..."), QString(),
          tr("Preferências..."), tr("Configurar rede DICOM..."), tr("Rotinas de encaminhamento DICOM...")}) {
        QAction* a = text.isEmpty() ? nullptr : byText(text);
        if (a)
            settingsMenu->addAction(a);
        else
            settingsMenu->addSeparator();
    }
    settings->setMenu(settingsMenu);
    outer->addWidget(settings);
}

void MainWindow::openCommandPalette(const QString& text, QWidget* anchor)
{
    Q_UNUSED(anchor);
    Q_UNUSED(text);
    // The palette over the menus is the Tools menu's "Buscar qualquer função...".
    if (QAction* palette = findChild<QAction*>(QStringLiteral("buscaFuncoes")))
        palette->trigger();
}

void MainWindow::showLayoutPicker(QWidget* anchor)
{
    if (!d_->layoutPicker_) {
        d_->layoutPicker_ = new LayoutPicker(this);
        QStringList names;
        QStringList descriptions;
        for (QAction* a : d_->layoutGroup_->actions())
            if (a->objectName().startsWith(QStringLiteral("layout-")) && !a->data().canConvert<QPoint>()) {
                names.append(a->objectName().mid(7));
                descriptions.append(a->text());
            }
        d_->layoutPicker_->setPresets(names, descriptions);
        d_->layoutPicker_->onGrid = [this](int rows, int columns) {
            for (QAction* a : d_->layoutGroup_->actions())
                if (a->data().toPoint() == QPoint(columns, rows) && a->data().canConvert<QPoint>())
                    a->trigger();
        };
        d_->layoutPicker_->onPreset = [this](const QString& name) {
            for (QAction* a : d_->layoutGroup_->actions())
                if (a->objectName() == QStringLiteral("layout-") + name && !a->data().canConvert<QPoint>())
                    a->trigger();
        };
        // The hanging-protocol editor is not in this build yet.
        d_->layoutPicker_->onEditProtocols = [this] { sayNotAvailable(); };
    }
    const qd::view::ViewerGrid* grid = viewerGrid();
    QString current;
    if (!grid->mprMode() && !grid->volumePaneInUse() && !grid->cinematicMode())
        current = grid->presetName().isEmpty()
                      ? QStringLiteral("%1x%2").arg(grid->rows()).arg(grid->columns())
                      : grid->presetName();
    d_->layoutPicker_->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)), current);
}

} // namespace qd::app
