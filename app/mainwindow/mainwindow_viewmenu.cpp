// The View menu ("&Exibir"): commands on the active pane, series stepping,
// docks, the one exclusive group of grid layouts, special layouts and modes,
// and the switches of the window.
#include "app/database/database_panel.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/theme/theme_mode.h"
#include "app/volume3d/volume3d_actions.h"
#include "dicom/geometry/volume_geometry.h"
#include "view/overlay/overlay_events.h"
#include "view/overlay/overlay_layout.h"
#include "view/overlay/presentation.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

namespace qd::app {
namespace {

struct GridRow
{
    int rows;
    int columns;
};
constexpr GridRow kGridLayouts[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}, {3, 1},
                                    {2, 3}, {3, 2}, {1, 4}, {2, 4}, {3, 3}, {3, 4}};

} // namespace

bool MainWindow::modeOn() const
{
    // The MPR, the 3D pane (alone or beside the MPR), the cinematic scene and
    // a station all replace the plain grid.
    return d_->viewerGrid_ && (d_->viewerGrid_->mprMode() || d_->viewerGrid_->volumePaneInUse() ||
                               d_->viewerGrid_->cinematicMode() || !d_->viewerGrid_->stationName().isEmpty());
}

void MainWindow::runOnActiveView(const std::function<void(qd::view::SliceView*)>& command)
{
    qd::view::SliceView* view = activeView();
    if (view && view->hasVolume())
        command(view);
}

void MainWindow::buildViewMenu()
{
    d_->viewMenu_ = menuBar()->addMenu(tr("&Exibir"));
    d_->viewMenu_->setObjectName(QStringLiteral("menuExibir"));
    QMenu* m = d_->viewMenu_;
    const auto withKeys = [this](QAction* a, const QList<QKeySequence>& keys) {
        a->setShortcuts(keys);
        // Single keys must not steal the study list's navigation on the home
        // page: they act on the viewer only.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        d_->viewerGrid_->addAction(a);
        return a;
    };

    QAction* reset = m->addAction(tr("Restaurar quadro"));
    reset->setObjectName(QStringLiteral("restaurarQuadro"));
    withKeys(reset, {QKeySequence(Qt::Key_Space)});
    connect(reset, &QAction::triggered, this, [this] { runOnActiveView([](auto* v) { v->resetView(); }); });
    m->addSeparator();

    struct Command
    {
        const char* text;
        const char* key;
        std::function<void(qd::view::SliceView*)> run;
    };
    const Command commands[] = {
        {QT_TR_NOOP("Inverter cores"), "I", [](qd::view::SliceView* v) { v->toggleInvert(); }},
        {QT_TR_NOOP("Espelhar na horizontal"), "H", [](qd::view::SliceView* v) { v->flipHorizontal(); }},
        {QT_TR_NOOP("Espelhar na vertical"), "V", [](qd::view::SliceView* v) { v->flipVertical(); }},
        {QT_TR_NOOP("Girar 90° à esquerda"), "L", [](qd::view::SliceView* v) { v->rotateQuarterTurns(-1); }},
        {QT_TR_NOOP("Girar 90° à direita"), "Shift+L",
         [](qd::view::SliceView* v) { v->rotateQuarterTurns(1); }},
    };
    for (const Command& c : commands) {
        QAction* a = m->addAction(tr(c.text));
        withKeys(a, {QKeySequence(QString::fromLatin1(c.key))});
        auto run = c.run;
        connect(a, &QAction::triggered, this, [this, run] { runOnActiveView(run); });
    }
    const struct
    {
        const char* name;
        const char* key;
        int value;
    } orientations[] = {
        {QT_TR_NOOP("Axial"), "A", 2}, {QT_TR_NOOP("Sagital"), "X", 0}, {QT_TR_NOOP("Coronal"), "C", 1}};
    for (const auto& o : orientations) {
        QAction* a = m->addAction(tr("Orientação: %1").arg(tr(o.name)));
        a->setObjectName(QStringLiteral("orientacao-%1").arg(o.value));
        withKeys(a, {QKeySequence(QString::fromLatin1(o.key))});
        const int value = o.value;
        connect(a, &QAction::triggered, this, [this, value] { setActiveOrientation(value); });
    }
    m->addSeparator();
    QAction* previous = m->addAction(tr("Série anterior"));
    previous->setObjectName(QStringLiteral("serieAnterior"));
    withKeys(previous, {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)});
    connect(previous, &QAction::triggered, this, &MainWindow::showPreviousSeries);
    QAction* next = m->addAction(tr("Próxima série"));
    next->setObjectName(QStringLiteral("proximaSerie"));
    withKeys(next, {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)});
    connect(next, &QAction::triggered, this, &MainWindow::showNextSeries);
    addPendingEntry(m, tr("Buscar série na coluna"), QStringLiteral("buscarSerie"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    addPendingEntry(m, tr("Copiar imagem"), QStringLiteral("copiarImagem"))->setShortcut(QKeySequence::Copy);
    QAction* overlay = m->addAction(tr("Mostrar informações na imagem"));
    overlay->setObjectName(QStringLiteral("mostrar-informacoes"));
    overlay->setCheckable(true);
    overlay->setChecked(qd::view::processOverlayVisible());
    withKeys(overlay, {QKeySequence(QStringLiteral("Shift+I"))});
    connect(overlay, &QAction::toggled, this, &MainWindow::setOverlayVisible);
    QAction* seriesToggle = d_->seriesDock_->toggleViewAction();
    seriesToggle->setText(tr("Séries"));
    m->addAction(seriesToggle);
    QAction* list = m->addAction(tr("Lista de estudos"));
    list->setObjectName(QStringLiteral("listaEstudos"));
    connect(list, &QAction::triggered, this, &MainWindow::showDatabasePage);
    addPendingEntry(m, tr("Exames com achado crítico primeiro"), QStringLiteral("achadosCriticosPrimeiro"));
    addPendingEntry(m, tr("Exames por prioridade e prazo primeiro"),
                    QStringLiteral("prioridadePrazoPrimeiro"));
    addPendingEntry(m, tr("Só exames atrasados e vencendo"), QStringLiteral("filaUrgentesAtrasados"));
    QAction* focusList = m->addAction(tr("Ir para a lista de exames"));
    focusList->setObjectName(QStringLiteral("filaFocarLista"));
    withKeys(focusList, {QKeySequence(QStringLiteral("Ctrl+Alt+Shift+B"))});
    connect(focusList, &QAction::triggered, this, [this] {
        showDatabasePage();
        if (d_->databasePanel_)
            d_->databasePanel_->focusList();
    });
    installReadingQueueActions(m);
    QAction* pacsToggle = d_->pacsDock_->toggleViewAction();
    pacsToggle->setText(tr("Rede DICOM (PACS)"));
    m->addAction(pacsToggle);
    connect(pacsToggle, &QAction::toggled, this, [this](bool on) { d_->pacsDockWanted_ = on; });
    m->addSeparator();

    d_->layoutGroup_ = new QActionGroup(this);
    d_->layoutGroup_->setExclusive(true);
    int position = 0;
    for (const GridRow& g : kGridLayouts) {
        ++position;
        QAction* a = m->addAction(tr("Layout %1 × %2").arg(g.rows).arg(g.columns));
        a->setCheckable(true);
        a->setData(QPoint(g.columns, g.rows));
        d_->layoutGroup_->addAction(a);
        addAction(a);
        if (position <= 4)
            a->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(position)));
        if (position == 1) {
            a->setObjectName(QStringLiteral("layout-1x1"));
            a->setChecked(true);
            d_->layout1x1_ = a;
            d_->currentLayoutAction_ = a;
        }
        const int rows = g.rows;
        const int columns = g.columns;
        connect(a, &QAction::triggered, this, [this, a, rows, columns] {
            setGridLayout(rows, columns);
            d_->currentLayoutAction_ = a;
        });
    }
    const struct
    {
        const char* id;
        const char* text;
    } specials[] = {{"1+2", QT_TR_NOOP("Layout 1 grande + 2 à direita")},
                    {"2+1", QT_TR_NOOP("Layout 2 à esquerda + 1 grande")},
                    {"1+3", QT_TR_NOOP("Layout 1 grande em cima + 3 embaixo")},
                    {"1+3v", QT_TR_NOOP("Layout 1 grande + 3 à direita")},
                    {"1/2", QT_TR_NOOP("Layout 1 grande em cima + 2 embaixo")},
                    {"2/1", QT_TR_NOOP("Layout 2 em cima + 1 grande embaixo")},
                    {"2x2+", QT_TR_NOOP("Layout 2×2 com a coluna da esquerda larga")},
                    {"2x2r", QT_TR_NOOP("Layout 2×2 com a coluna da direita larga")}};
    for (const auto& special : specials) {
        QAction* a = m->addAction(tr(special.text));
        a->setObjectName(QStringLiteral("layout-%1").arg(QString::fromLatin1(special.id)));
        a->setCheckable(true);
        d_->layoutGroup_->addAction(a);
        const QString id = QString::fromLatin1(special.id);
        connect(a, &QAction::triggered, this, [this, a, id] {
            setSpecialLayout(id);
            d_->currentLayoutAction_ = a;
        });
    }
    const struct
    {
        const char* text;
        const char* key;
        const char* name;
    } modes[] = {{QT_TR_NOOP("MPR: axial, coronal e sagital"), "Alt+5", "modoMpr"},
                 {QT_TR_NOOP("MPR + 3D"), "Alt+6", "modoMpr3d"},
                 {QT_TR_NOOP("3D (volume rendering)"), "Alt+7", "modoVolume3d"},
                 {QT_TR_NOOP("3D cinematográfico (TC)"), "Alt+8", "modoCinematico3d"}};
    for (const auto& mode : modes) {
        QAction* a = m->addAction(tr(mode.text));
        a->setObjectName(QString::fromLatin1(mode.name));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(QString::fromLatin1(mode.key)));
        d_->layoutGroup_->addAction(a);
        addAction(a);
        const QString name = QString::fromLatin1(mode.name);
        if (name == QLatin1String("modoCinematico3d"))
            a->setProperty("qdIndisponivel", true);
        connect(a, &QAction::triggered, this, [this, a, name] {
            triggerModeEntry(a, [this, name] {
                if (name == QLatin1String("modoVolume3d"))
                    return enter3d();
                if (name == QLatin1String("modoMpr") || name == QLatin1String("modoMpr3d"))
                    return enterMpr(name == QLatin1String("modoMpr3d"));
                sayNotAvailable();
                return false;
            });
        });
    }
    for (QAction* a : d_->layoutGroup_->actions())
        connect(a, &QAction::triggered, this, [this] {
            QTimer::singleShot(0, this, [this] {
                // The floating view controls follow the layout.
                refreshViewBar();
            });
        });
    QAction* orthogonal = m->addAction(tr("Voltar aos planos ortogonais (desfaz o oblíquo)"));
    orthogonal->setObjectName(QStringLiteral("planosOrtogonais"));
    orthogonal->setShortcut(QKeySequence(QStringLiteral("Alt+0")));
    addAction(orthogonal);
    connect(orthogonal, &QAction::triggered, this, [this] { d_->viewerGrid_->resetToOrthogonalPlanes(); });
    QAction* sync = m->addAction(tr("Sincronizar fatias do mesmo estudo"));
    sync->setObjectName(QStringLiteral("sincronizarFatias"));
    sync->setCheckable(true);
    sync->setChecked(true);
    withKeys(sync, {QKeySequence(QStringLiteral("T"))});
    d_->viewerGrid_->setLinkedScrolling(true);
    connect(sync, &QAction::toggled, this, [this](bool on) { d_->viewerGrid_->setLinkedScrolling(on); });
    connect(sync, &QAction::triggered, this, &MainWindow::applySliceSync);
    QAction* lines = m->addAction(tr("Linhas de referência"));
    lines->setObjectName(QStringLiteral("linhasReferencia"));
    lines->setCheckable(true);
    lines->setChecked(true);
    d_->viewerGrid_->setReferenceLinesEnabled(true);
    connect(lines, &QAction::toggled, this,
            [this](bool on) { d_->viewerGrid_->setReferenceLinesVisible(on); });
    QAction* syncWl = m->addAction(tr("Sincronizar janela/nível entre os quadros"));
    syncWl->setObjectName(QStringLiteral("sincronizarJanela"));
    syncWl->setCheckable(true);
    syncWl->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+J")));
    addAction(syncWl);
    d_->syncWindowLevel_ = syncWl;
    QAction* propagate = m->addAction(tr("Propagar ajustes entre séries"));
    propagate->setObjectName(QStringLiteral("propagarAjustes"));
    propagate->setCheckable(true);
    propagate->setChecked(QSettings().value(QStringLiteral("propagar/ajustes"), true).toBool());
    propagate->setShortcuts({QKeySequence(QStringLiteral("Ctrl+G")), QKeySequence(QStringLiteral("Meta+G"))});
    addAction(propagate);
    // Every open window takes the new state; loading blocks this signal.
    connect(propagate, &QAction::toggled, this, &MainWindow::storePropagation);
    loadPropagationSettings();
    // An adjustment that crosses screens reaches the other windows' grids.
    connect(d_->viewerGrid_, &qd::view::ViewerGrid::propagated, this,
            [this](const std::function<void(qd::view::ViewerGrid*)>& applyElsewhere) {
                for (MainWindow* w : openWindows())
                    if (w != this && w->viewerGrid())
                        applyElsewhere(w->viewerGrid());
            });
    connect(propagate, &QAction::triggered, this, [this, sync](bool on) {
        sync->setChecked(on);
        applySliceSync(on);
    });
    connect(sync, &QAction::triggered, propagate, [propagate](bool on) {
        if (propagate->isChecked() != on)
            propagate->setChecked(on);
    });
    addPendingEntry(m, tr("Comparar com o exame anterior"), QStringLiteral("comparar-anterior"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    addPendingEntry(m, tr("Medir no anterior (medida do exame atual)"), QStringLiteral("medir-anterior"));
    QAction* anonymous = m->addAction(tr("Modo anônimo (anonimização dos dados dos pacientes)"));
    anonymous->setObjectName(QStringLiteral("modoApresentacao"));
    anonymous->setCheckable(true);
    anonymous->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    anonymous->setToolTip(
        tr("Modo anônimo: nome fictício no lugar do paciente e clínica genérica, em todos os exames "
           "abertos até desligar. Os dados do exame não mudam."));
    addAction(anonymous);
    if (QSettings().value(QStringLiteral("apresentacao/ativo"), false).toBool()) {
        // The mode left on comes back on, without running the switch's body
        // at start.
        const QSignalBlocker block(anonymous);
        qd::view::setPresentationMode(true);
    }
    {
        // The entry shows the mode in force, whichever stored key switched it
        // on at start, so the first Ctrl+Alt+A always turns it off.
        const QSignalBlocker block(anonymous);
        anonymous->setChecked(qd::view::presentationMode());
    }
    // Whichever window or setting switches the mode, the card, the other
    // exams' rows and the study list of this window follow it at once.
    connect(qd::view::overlayEvents(), &qd::view::OverlayEvents::presentationModeChanged, this,
            [this] { refreshPresentationTexts(); });
    connect(anonymous, &QAction::toggled, this, [this](bool on) {
        // The flag's change reaches every slice and 3D view through the
        // overlay notifier; they redraw their texts at once.
        qd::view::setPresentationMode(on);
        QSettings().setValue(QStringLiteral("apresentacao/ativo"), on);
        if (on)
            showStatusText(tr("Modo anônimo ligado: paciente e clínica fictícios em todos os exames."));
        else
            showStatusText(QString());
    });
    ThemeMode::instance()->addLightThemeAction(this, m);
    // The study list recolours its row marks for the new theme.
    connect(ThemeMode::instance(), &ThemeMode::changed, this, [this] {
        if (d_->databasePanel_)
            d_->databasePanel_->updateRowMarks();
    });
    QAction* overlay60 = m->addAction(tr("Mostrar overlay DICOM (60xx)"));
    overlay60->setObjectName(QStringLiteral("overlayDicom60xx"));
    overlay60->setCheckable(true);
    overlay60->setChecked(QSettings().value(QStringLiteral("overlay/dicom60xx"), true).toBool());
    qd::view::setShowDicomOverlayPlanes(overlay60->isChecked());
    connect(overlay60, &QAction::toggled, this, [this](bool on) {
        QSettings().setValue(QStringLiteral("overlay/dicom60xx"), on);
        qd::view::setShowDicomOverlayPlanes(on);
        for (int i = 0; i < kPanes; ++i)
            if (auto* v = d_->viewerGrid_->pane(i); v && v->hasVolume())
                v->refreshDicomOverlayPlanes();
    });
    m->addSeparator();
    addPendingEntry(m, tr("Abrir janela em outro monitor"), QStringLiteral("abrirOutroMonitor"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    addPendingEntry(m, tr("Enviar série selecionada para a outra tela"),
                    QStringLiteral("enviarSerieOutraTela"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    addPendingEntry(m, tr("Enviar estudo para a outra tela"), QStringLiteral("enviarEstudoOutraTela"));
    addPendingEntry(m->addMenu(tr("Enviar série para o monitor")), tr("Nenhum outro monitor"), QString());
    addPendingEntry(m, tr("Lista local numa janela própria (para outra tela)"),
                    QStringLiteral("listaJanelaPropria"));
    m->addSeparator();
    addPendingEntry(m, tr("Tags DICOM da imagem..."), QStringLiteral("tagsDicom"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
}

void MainWindow::triggerModeEntry(QAction* entry, const std::function<bool()>& enter)
{
    // A mode entry that triggers a layout entry must never trigger itself
    // again from its own handler.
    if (d_->modeEntryRunning_)
        return;
    d_->modeEntryRunning_ = true;
    leaveCurvedLayout();
    if (entry == d_->currentLayoutAction_ && modeOn()) {
        QAction* target =
            d_->layoutBeforeMode_ && d_->layoutBeforeMode_ != entry ? d_->layoutBeforeMode_ : d_->layout1x1_;
        target->setChecked(true);
        target->trigger();
        d_->modeEntryRunning_ = false;
        return;
    }
    QAction* remember = modeOn() ? d_->layoutBeforeMode_ : d_->currentLayoutAction_;
    // Only a layout entry is remembered: a mode entry there would bring the
    // user back into the mode.
    if (remember && !remember->data().isValid())
        remember = d_->layout1x1_;
    if (enter()) {
        d_->layoutBeforeMode_ = remember;
        d_->currentLayoutAction_ = entry;
    } else if (d_->currentLayoutAction_) {
        d_->currentLayoutAction_->setChecked(true);
    }
    d_->modeEntryRunning_ = false;
}

void MainWindow::setGridLayout(int rows, int columns)
{
    chooseGridLayout(rows, columns);
}

void MainWindow::setSpecialLayout(const QString& id)
{
    leaveCurvedLayout();
    if (!d_->viewerGrid_->applyLayoutPreset(id))
        return;
    fillEmptyPanes();
}

void MainWindow::fillEmptyPanes()
{
    // Empty panes of the new layout get the series not yet in view; panes
    // left over from another study are emptied first.
    clearForeignPanes();
    if (d_->viewerGrid_->mprMode() || d_->viewerGrid_->volumePaneInUse() || d_->viewerGrid_->cinematicMode())
        return;
    std::vector<bool> used(d_->seriesList_.size(), false);
    const int panes = std::min(d_->viewerGrid_->paneCount(), static_cast<int>(kPanes));
    for (int i = 0; i < panes; ++i)
        if (d_->paneSeries_[i] >= 0 && d_->paneSeries_[i] < static_cast<int>(used.size()))
            used[d_->paneSeries_[i]] = true;
    std::size_t next = 0;
    for (int i = 0; i < panes; ++i) {
        if (d_->paneSeries_[i] >= 0)
            continue;
        while (next < used.size() && used[next])
            ++next;
        if (next >= used.size())
            break;
        used[next] = true;
        loadSeries(static_cast<int>(next), {}, i);
    }
}

void MainWindow::setActiveOrientation(int value)
{
    qd::view::SliceView* view = activeView();
    if (d_->viewerGrid_->mprMode() || !view || !view->hasVolume() || view->sliceCount() < 2) {
        showStatusText(tr("A orientação precisa de uma série com várias imagens (fora do MPR)."));
        return;
    }
    // The value is the patient axis the plane's normal runs along (0 left-
    // right, 1 front-back, 2 head-foot); the view axis is the volume axis
    // whose direction runs most along it, so a coronal or sagittal
    // acquisition shows the plane named too.
    const qd::dicom::Volume& volume = view->volume();
    int axis = 2 - value;
    if (volume.hasGeometry && value >= 0 && value <= 2) {
        const std::array<double, 3>* directions[3] = {&volume.rowDirection, &volume.columnDirection,
                                                      &volume.normal};
        double best = -1.0;
        for (int a = 0; a < 3; ++a) {
            const double c = std::abs((*directions[a])[static_cast<std::size_t>(value)]);
            if (c > best) {
                best = c;
                axis = a;
            }
        }
    }
    const int blocks = qd::dicom::inclinationBlockCount(volume);
    if (blocks == 0 || axis == 2) {
        view->setOrientation(axis);
        d_->viewerGrid_->syncFromPane(d_->viewerGrid_->activePane());
        return;
    }
    showStatusText(
        tr("%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia distorcido).")
            .arg(tr("Reconstrução"))
            .arg(blocks));
}

void MainWindow::setOverlayVisible(bool visible)
{
    qd::view::OverlayLayout layout = qd::view::processOverlayLayout();
    if (layout.visible == visible)
        return;
    layout.visible = visible;
    qd::view::saveOverlaySettings(layout);
    // Installing the layout redraws every view's corner texts at once.
    qd::view::setProcessOverlayLayout(layout);
}

void MainWindow::applySliceSync(bool on)
{
    if (QAction* propagate = findChild<QAction*>(QStringLiteral("propagarAjustes"));
        propagate && propagate->isChecked() != on)
        propagate->setChecked(on);
    qd::view::SliceView* view = activeView();
    if (on && !d_->viewerGrid_->mprMode() && view && view->hasVolume()) {
        d_->viewerGrid_->alignPanesTo(d_->viewerGrid_->activePane());
        d_->viewerGrid_->syncFromPane(d_->viewerGrid_->activePane());
    }
    if (d_->statusLabel_)
        d_->statusLabel_->showNote(on ? tr("Sincronização ligada (rolagem e zoom)")
                                      : tr("Sincronização desligada (rolagem e zoom)"));
}

void MainWindow::copyWindowLevel(int pane, double width, double center)
{
    if (!d_->syncWindowLevel_ || !d_->syncWindowLevel_->isChecked() || modeOn() || d_->syncingWindowLevel_)
        return;
    qd::view::SliceView* source = d_->viewerGrid_->pane(pane);
    if (!source || source->applyingDefaultWindow())
        return;
    d_->syncingWindowLevel_ = true;
    for (int i = 0; i < d_->viewerGrid_->paneCount() && i < kPanes; ++i)
        if (auto* v = d_->viewerGrid_->pane(i); i != pane && v && v->hasVolume())
            v->setWindowLevel(width, center);
    d_->syncingWindowLevel_ = false;
}

void MainWindow::closePane(int pane)
{
    leaveCurvedLayout();
    if (pane < 0 || pane >= kPanes)
        return;
    cancelPaneLoad(pane);
    d_->paneSeries_[pane] = -1;
    if (auto* v = d_->viewerGrid_->pane(pane))
        v->clear();
}

void MainWindow::showPreviousSeries()
{
    if (d_->seriesList_.empty() || modeOn())
        return;
    const int active = d_->viewerGrid_->activePane();
    const int current = active >= 0 && active < kPanes ? d_->paneSeries_[active] : -1;
    const int last = static_cast<int>(d_->seriesList_.size()) - 1;
    const int target = current < 1 ? 0 : std::min(current - 1, last);
    if (target != current)
        runWithBusyFlag([this, target, active] { loadSeries(target, {}, active); });
}

void MainWindow::showNextSeries()
{
    if (d_->seriesList_.empty() || modeOn())
        return;
    const int active = d_->viewerGrid_->activePane();
    const int current = active >= 0 && active < kPanes ? d_->paneSeries_[active] : -1;
    const int last = static_cast<int>(d_->seriesList_.size()) - 1;
    const int target = std::min(current + 1, last);
    if (target != current)
        runWithBusyFlag([this, target, active] { loadSeries(target, {}, active); });
}

} // namespace qd::app
