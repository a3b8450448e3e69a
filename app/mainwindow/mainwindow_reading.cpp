// The reading controls of the window: the Window menu (presets, front-layer
// windowing, colour tables), the Cine and Fusion menus, the propagation
// settings, and the measurement edit entries of the Tools menu (copy, paste,
// last measurement to the report, undo and redo over the drawing editors).
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/viewmodes/view_modes.h"
#include "app/mainwindow/status_label.h"
#include "app/reading/reading_rules.h"
#include "app/report/report_room.h"
#include "dicom/header/read_tags.h"
#include "measure/engine/measure_math.h"
#include "measure/engine/spine_levels.h"
#include "view/lut/colour_maps.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qd::app {
namespace {

QString numberText(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

// ------------------------------------------------------------ the menus

bool MainWindow::fillReadingMenu(QMenu* menu)
{
    const QString name = menu->objectName();
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (name == QLatin1String("menuJanela")) {
        QAction* standard = menu->addAction(tr("Padrão do exame"));
        standard->setObjectName(QStringLiteral("janelaPadrao"));
        standard->setShortcut(QKeySequence(Qt::Key_0));
        connect(standard, &QAction::triggered, this, &MainWindow::resetActiveWindow);
        menu->addSeparator();
        int key = 1;
        for (const WindowPreset& preset : windowPresets()) {
            QAction* a = menu->addAction(windowPresetText(preset));
            a->setObjectName(QStringLiteral("janelaPreset%1").arg(key));
            a->setProperty("qdNomeProprio", true); // preset names stay as they are in every language
            a->setShortcut(QKeySequence(Qt::Key_0 + key));
            const double width = preset.width, center = preset.center;
            connect(a, &QAction::triggered, this,
                    [this, width, center] { applyWindowPreset(width, center); });
            ++key;
        }
        menu->addSeparator();
        d_->frontLayerAction_ = menu->addAction(tr("Janelar a camada da frente (fusão ou subtração)"));
        d_->frontLayerAction_->setObjectName(QStringLiteral("janelarCamadaFrente"));
        d_->frontLayerAction_->setCheckable(true);
        d_->frontLayerAction_->setShortcut(QKeySequence(QStringLiteral("Alt+W")));
        addAction(d_->frontLayerAction_);
        connect(d_->frontLayerAction_, &QAction::triggered, this, &MainWindow::toggleFrontLayerWindowing);
        menu->addSeparator();
        d_->colorMapMenu_ = menu->addMenu(tr("LUT de cores"));
        d_->colorMapMenu_->setObjectName(QStringLiteral("menuLutCores"));
        auto* group = new QActionGroup(d_->colorMapMenu_);
        group->setExclusive(true);
        QAction* grey = d_->colorMapMenu_->addAction(tr("Escala de cinza"));
        grey->setObjectName(QStringLiteral("lutCinza"));
        grey->setCheckable(true);
        group->addAction(grey);
        connect(grey, &QAction::triggered, this, [this] { applyColorMap(-1); });
        d_->colorMapMenu_->addSeparator();
        for (int i = 0; i < qd::view::kColourMapCount; ++i) {
            QAction* a = d_->colorMapMenu_->addAction(QIcon(QPixmap::fromImage(colorMapIcon(i))),
                                                      qd::view::colourMapName(i));
            a->setObjectName(QStringLiteral("lutCores%1").arg(i));
            a->setProperty("qdNomeProprio", true);
            a->setCheckable(true);
            a->setIconVisibleInMenu(true);
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, i] { applyColorMap(i); });
        }
        // Check marks follow the active pane each time the menus open.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            qd::view::SliceView* v = activeView();
            const bool front = v && v->hasVolume() && v->hasFrontLayer();
            const QSignalBlocker block(d_->frontLayerAction_);
            d_->frontLayerAction_->setEnabled(front);
            d_->frontLayerAction_->setChecked(front && v->windowingLayer() == 1);
        });
        connect(d_->colorMapMenu_, &QMenu::aboutToShow, this, [this] {
            qd::view::SliceView* v = activeView();
            const bool usable = v && v->hasVolume() && !v->volume().colourImage;
            int number = 0;
            for (QAction* a : d_->colorMapMenu_->actions()) {
                if (a->isSeparator())
                    continue;
                a->setEnabled(usable);
                a->setChecked(usable && number == v->colorMap() + 1);
                ++number;
            }
        });
        // The panes' window buttons open this menu where they stand.
        for (int i = 0; i < kPanes; ++i)
            if (qd::view::SliceView* v = grid->pane(i)) {
                disconnect(v, &qd::view::SliceView::windowMenuRequested, this, &MainWindow::sayNotAvailable);
                connect(v, &qd::view::SliceView::windowMenuRequested, this, [this, menu, i] {
                    d_->viewerGrid_->setActivePane(i);
                    menu->popup(QCursor::pos());
                });
            }
        return true;
    }
    if (name == QLatin1String("menuCine")) {
        // The entries drive the view controls' cine (the floating bar, the
        // MPR trio, the 3D phases); the keys live there, on the viewer.
        QAction* play = menu->addAction(tr("Reproduzir / pausar"));
        play->setObjectName(QStringLiteral("cineReproduzir"));
        play->setCheckable(true);
        play->setShortcut(QKeySequence(Qt::Key_M));
        play->setShortcutContext(Qt::WidgetShortcut); // shown here; M itself belongs to the viewer
        play->setIconText(tr("Cine"));
        play->setToolTip(tr("Cine: reproduzir / pausar  (M)"));
        connect(play, &QAction::triggered, this, [this, play] {
            play->setChecked(cinePlaying());
            toggleCine();
            play->setChecked(cinePlaying());
        });
        connect(menu, &QMenu::aboutToShow, play, [this, play] { play->setChecked(cinePlaying()); });
        QAction* next = menu->addAction(tr("Próxima fase / quadro"));
        next->setObjectName(QStringLiteral("cineProximo"));
        next->setShortcut(QKeySequence(QStringLiteral("Ctrl+Right")));
        addAction(next);
        connect(next, &QAction::triggered, this, [this] { cineStep(1); });
        QAction* previous = menu->addAction(tr("Fase / quadro anterior"));
        previous->setObjectName(QStringLiteral("cineAnterior"));
        previous->setShortcut(QKeySequence(QStringLiteral("Ctrl+Left")));
        addAction(previous);
        connect(previous, &QAction::triggered, this, [this] { cineStep(-1); });
        menu->addSeparator();
        auto* rates = new QActionGroup(menu);
        rates->setExclusive(true);
        for (int fps : {5, 10, 15, 25, 40}) {
            QAction* a = menu->addAction(tr("%1 quadros por segundo").arg(fps));
            a->setObjectName(QStringLiteral("cineFps%1").arg(fps));
            a->setCheckable(true);
            rates->addAction(a);
            connect(a, &QAction::triggered, this, [this, fps] { setCineFps(fps); });
        }
        connect(menu, &QMenu::aboutToShow, rates, [this, rates] {
            for (QAction* a : rates->actions())
                a->setChecked(a->objectName() == QStringLiteral("cineFps%1").arg(cineFps()));
        });
        return true;
    }
    if (name == QLatin1String("menuFusao")) {
        const auto entry = [this, menu](const QString& text, const char* object, const QString& key,
                                        bool onWindow, QMenu* into = nullptr) {
            QAction* a = (into ? into : menu)->addAction(text);
            a->setObjectName(QString::fromLatin1(object));
            if (!key.isEmpty())
                a->setShortcut(QKeySequence(key));
            if (onWindow)
                addAction(a);
            return a;
        };
        connect(entry(tr("Fundir com outra série..."), "fundirSerie", QStringLiteral("Ctrl+Shift+U"), false),
                &QAction::triggered, this, &MainWindow::pickFusionSeries);
        connect(entry(tr("Remover fusão"), "removerFusao", {}, false), &QAction::triggered, this,
                &MainWindow::removeFusion);
        menu->addSeparator();
        connect(entry(tr("Fusão mais opaca"), "fusaoMaisOpaca", QStringLiteral("Ctrl+]"), true),
                &QAction::triggered, this, [this] { changeFusionOpacity(0.1); });
        connect(entry(tr("Fusão mais transparente"), "fusaoMaisTransparente", QStringLiteral("Ctrl+["), true),
                &QAction::triggered, this, [this] { changeFusionOpacity(-0.1); });
        menu->addSeparator();
        auto* colours = new QActionGroup(menu);
        colours->setExclusive(true);
        const char* colourTexts[] = {QT_TR_NOOP("Cores: ferro quente"), QT_TR_NOOP("Cores: arco-íris"),
                                     QT_TR_NOOP("Cores: cinza")};
        for (int mode = 0; mode < 3; ++mode) {
            QAction* a = menu->addAction(tr(colourTexts[mode]));
            a->setObjectName(QStringLiteral("fusaoCores%1").arg(mode));
            a->setCheckable(true);
            a->setChecked(mode == 0);
            colours->addAction(a);
            connect(a, &QAction::triggered, this, [this, mode] { setFusionColorMap(mode); });
        }
        QMenu* registration = menu->addMenu(tr("Ajustar registro"));
        registration->setObjectName(QStringLiteral("menuAjustarRegistro"));
        const struct
        {
            const char* text;
            const char* object;
            const char* key;
            double right, up, out;
        } moves[] = {
            {QT_TR_NOOP("Mover para a esquerda"), "fusaoEsquerda", "Alt+Shift+Left", -1, 0, 0},
            {QT_TR_NOOP("Mover para a direita"), "fusaoDireita", "Alt+Shift+Right", 1, 0, 0},
            {QT_TR_NOOP("Mover para cima"), "fusaoCima", "Alt+Shift+Up", 0, 1, 0},
            {QT_TR_NOOP("Mover para baixo"), "fusaoBaixo", "Alt+Shift+Down", 0, -1, 0},
            {QT_TR_NOOP("Mover para a frente da tela"), "fusaoFrente", "Alt+Shift+PgUp", 0, 0, 1},
            {QT_TR_NOOP("Mover para trás da tela"), "fusaoTras", "Alt+Shift+PgDown", 0, 0, -1},
        };
        for (const auto& m : moves) {
            const double r = m.right, u = m.up, o = m.out;
            connect(entry(tr(m.text), m.object, QString::fromLatin1(m.key), true, registration),
                    &QAction::triggered, this, [this, r, u, o] { nudgeFusion(r, u, o); });
        }
        connect(entry(tr("Girar 1° no sentido anti-horário"), "fusaoGiroAnti", QStringLiteral("Alt+Shift+Q"),
                      true, registration),
                &QAction::triggered, this, [this] { rotateFusion(1.0); });
        connect(entry(tr("Girar 1° no sentido horário"), "fusaoGiroHorario", QStringLiteral("Alt+Shift+E"),
                      true, registration),
                &QAction::triggered, this, [this] { rotateFusion(-1.0); });
        registration->addSeparator();
        connect(entry(tr("Voltar ao alinhamento automático"), "fusaoAlinhamentoAutomatico", {}, false,
                      registration),
                &QAction::triggered, this, &MainWindow::resetFusionRegistration);
        menu->addSeparator();
        for (double bound : {3.0, 5.0, 8.0, 15.0}) {
            QAction* a = menu->addAction(tr("Faixa SUV 0–%1").arg(numberText(bound)));
            a->setObjectName(QStringLiteral("fusaoSuv%1").arg(numberText(bound)));
            connect(a, &QAction::triggered, this, [this, bound] { setFusionSuvRange(bound); });
        }
        menu->addSeparator();
        connect(entry(tr("Layout PET-CT"), "layoutPetCt", {}, false), &QAction::triggered, this,
                &MainWindow::openPetCtLayout);
        return true;
    }
    return false;
}

// ------------------------------------------------------------ window

void MainWindow::resetActiveWindow()
{
    runOnActiveView([](qd::view::SliceView* v) { v->resetWindowLevel(); });
}

void MainWindow::applyWindowPreset(double width, double center)
{
    runOnActiveView([width, center](qd::view::SliceView* v) {
        if (v->windowingLayer() == 1 && v->hasFrontLayer())
            v->setFusionRange(center - width / 2, center + width / 2);
        else
            v->setWindowLevel(width, center);
    });
}

void MainWindow::toggleFrontLayerWindowing()
{
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume() || !v->hasFrontLayer()) {
        if (d_->frontLayerAction_) {
            const QSignalBlocker block(d_->frontLayerAction_);
            d_->frontLayerAction_->setChecked(false);
        }
        showStatusText(tr("Este quadro não tem fusão nem subtração."));
        return;
    }
    v->setWindowingLayer(v->windowingLayer() == 1 ? 0 : 1);
    showStatusText(v->windowingLayer() == 1 ? tr("Janelando a camada da frente (fusão/subtração).")
                                            : tr("Janelando a série de fundo."));
}

void MainWindow::applyColorMap(int index)
{
    runOnActiveView([index](qd::view::SliceView* v) {
        v->setColorMap(index < 0 ? 0xFFFFFFFFu : static_cast<unsigned>(index));
    });
}

// ------------------------------------------------------------ cine

int MainWindow::cineFps() const
{
    return d_->modes_ ? d_->modes_->cineFps : 15;
}

// ------------------------------------------------------------ propagation

void MainWindow::loadPropagationSettings()
{
    QSettings settings;
    const bool on = settings.value(QStringLiteral("propagar/ajustes"), true).toBool();
    const bool all = settings.value(QStringLiteral("propagar/modo")).toString() == QLatin1String("todas");
    const bool windowLevel = settings.value(QStringLiteral("propagar/janela"), false).toBool();
    d_->viewerGrid_->setPropagation(on, windowLevel, !all);
    d_->viewerGrid_->setExcludedModalities(
        settings.value(QStringLiteral("propagar/semModalidades")).toStringList());
    d_->viewerGrid_->setZoomAcrossScreens(
        settings.value(QStringLiteral("propagar/zoomTelas"), true).toBool());
    if (QAction* entry = findChild<QAction*>(QStringLiteral("propagarAjustes"));
        entry && entry->isChecked() != on) {
        const QSignalBlocker block(entry);
        entry->setChecked(on);
    }
}

void MainWindow::storePropagation(bool on)
{
    QSettings().setValue(QStringLiteral("propagar/ajustes"), on);
    for (MainWindow* w : openWindows())
        w->loadPropagationSettings();
}

// ------------------------------------------------------------ measurement edits

void MainWindow::buildMeasureEditEntries(QMenu* tools)
{
    tools->addSeparator();
    QAction* copy = tools->addAction(tr("Copiar medida"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    addAction(copy);
    connect(copy, &QAction::triggered, this, &MainWindow::copyMeasurement);
    QAction* paste = tools->addAction(tr("Colar medida"));
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+V")));
    addAction(paste);
    connect(paste, &QAction::triggered, this, &MainWindow::pasteMeasurement);
    QAction* report = tools->addAction(tr("Enviar a última medida para o laudo"));
    report->setObjectName(QStringLiteral("medida-para-laudo"));
    const QString tip =
        tr("Abre o laudo com a última medida como frase para conferir e inserir em \"Achados:\"");
    report->setToolTip(tip);
    report->setStatusTip(tip);
    report->setProperty("qdBuscaPrincipal", QStringList{tr("medida para o laudo"), tr("enviar medida"),
                                                        tr("medida no laudo"), tr("frase da medida")});
    addAction(report);
    connect(report, &QAction::triggered, this, &MainWindow::sendLastMeasureToReport);
    QAction* undo = tools->addAction(tr("Desfazer medida"));
    undo->setShortcut(QKeySequence(QKeySequence::Undo));
    addAction(undo);
    connect(undo, &QAction::triggered, this, &MainWindow::undoMeasureEdit);
    QAction* redo = tools->addAction(tr("Refazer medida"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    addAction(redo);
    connect(redo, &QAction::triggered, this, &MainWindow::redoMeasureEdit);

    // The report bridge remembers each pane's last finished measurement by
    // its identity: its place in the list moves with deletes, undo and paste.
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* v = d_->viewerGrid_->pane(i);
        if (!v)
            continue;
        connect(v, &qd::view::SliceView::measurementFinished, this, [this, v](int index) {
            const auto& list = v->measurements();
            if (index < 0 || index >= static_cast<int>(list.size()))
                return;
            d_->lastMeasureView_ = v;
            d_->lastMeasureId_ = list[static_cast<std::size_t>(index)].ownerTag;
        });
        connect(v, &qd::view::SliceView::reportPlusClicked, this, [this, v](int index) {
            const auto& list = v->measurements();
            if (index < 0 || index >= static_cast<int>(list.size()))
                return;
            d_->lastMeasureView_ = v;
            d_->lastMeasureId_ = list[static_cast<std::size_t>(index)].ownerTag;
            sendLastMeasureToReport();
        });
    }
}

void MainWindow::copyMeasurement()
{
    qd::view::SliceView* v = activeView();
    if (v && v->hasVolume() && v->copyMeasurement())
        d_->statusLabel_->showNote(tr("Medida copiada: cole em outra imagem"));
    else
        d_->statusLabel_->showNote(tr("Clique numa medida para copiar"));
}

void MainWindow::pasteMeasurement()
{
    if (!qd::view::SliceView::hasCopiedMeasurement()) {
        d_->statusLabel_->showNote(tr("Nenhuma medida copiada"));
        return;
    }
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume() || !v->pasteMeasurement())
        d_->statusLabel_->showNote(tr("A medida só cola em série do mesmo exame"));
}

std::pair<qd::view::SliceView*, int> MainWindow::lastMeasureForReport() const
{
    if (qd::view::SliceView* v = d_->lastMeasureView_; v && v->hasVolume() && !d_->lastMeasureId_.empty()) {
        const auto& list = v->measurements();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].ownerTag == d_->lastMeasureId_)
                return {v, static_cast<int>(i)};
    }
    qd::view::SliceView* active = activeView();
    if (active && active->hasVolume() && active->activeMeasurement() >= 0 &&
        active->activeMeasurement() < static_cast<int>(active->measurements().size()))
        return {active, active->activeMeasurement()};
    return {nullptr, -1};
}

void MainWindow::sendLastMeasureToReport()
{
    const auto [view, index] = lastMeasureForReport();
    if (!view) {
        showStatusText(tr("Faça uma medida para enviar ao laudo."));
        return;
    }
    const qd::measure::Measurement& m = view->measurements()[static_cast<std::size_t>(index)];
    const QString sentence = QString::fromStdString(m.label).simplified();
    const QString study = QString::fromStdString(view->volume().studyUid);
    if (!ReportRoom::of(this)->openForStudy(study))
        return;
    showStatusText(
        tr("Medida para o laudo (confira e insira em \"Achados:\"): %1").arg(sentence.toHtmlEscaped()));
}

void MainWindow::undoMeasureEdit()
{
    qd::view::SliceView* v = activeView();
    EditorStates states;
    states.brushMode = v && v->hasActiveBrush();
    states.curveOwnsUndo =
        reconstructionLayout() && d_->viewerGrid_->activePane() == 0 && v && !v->curvePoints().empty();
    // The dental, aortic, colonography and vessel-line editors are not in
    // this build: none of them is editing, so none takes the key.
    switch (undoHandler(states, false)) {
    case UndoHandler::Brush:
        if (!v->undoBrush())
            d_->statusLabel_->showNote(tr("Nada para desfazer no pincel"));
        return;
    case UndoHandler::Curve:
        v->removeLastCurvePoint();
        d_->statusLabel_->showNote(tr("Último ponto da curva desfeito"));
        return;
    case UndoHandler::Measurements: {
        // Right after "Apagar todas as medidas" the undo brings back every
        // pane it emptied, as its sentence promised.
        const auto cleared = std::exchange(d_->clearedPanes_, {});
        bool untouched = !cleared.empty();
        for (const auto& [pane, depth] : cleared)
            untouched = untouched && pane && pane->undoDepth() == depth;
        if (untouched) {
            for (const auto& [pane, depth] : cleared)
                pane->undoMask();
            return;
        }
        if (!v || !v->hasVolume() || !v->undoMask())
            d_->statusLabel_->showNote(tr("Nada para desfazer nesta série"));
        return;
    }
    default:
        return;
    }
}

void MainWindow::redoMeasureEdit()
{
    qd::view::SliceView* v = activeView();
    EditorStates states;
    states.brushMode = v && v->hasActiveBrush();
    switch (undoHandler(states, true)) {
    case UndoHandler::Brush:
        v->redoBrush();
        return;
    case UndoHandler::Measurements:
        if (v && v->hasVolume())
            v->redoMask();
        return;
    default:
        return;
    }
}

void MainWindow::deleteAllMeasurements()
{
    int count = 0;
    d_->clearedPanes_.clear();
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (reconstructionLayout())
        if (qd::view::SliceView* first = grid->pane(0); first && !first->curvePoints().empty()) {
            first->clearCurve();
            count = 1;
        }
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* v = grid->pane(i); v && v->hasVolume() && !v->measurements().empty()) {
            count += static_cast<int>(v->measurements().size());
            // Undoable: the key named in the sentence brings them back.
            v->replaceMeasurements({});
            d_->clearedPanes_.emplace_back(v, v->undoDepth());
        }
    if (count <= 0)
        showStatusText(tr("Nenhuma medida para apagar"));
    else
        showStatusText(tr("Medidas apagadas · %1 desfaz")
                           .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
}

// ------------------------------------------------------------ spine labelling

namespace {

// The view's spine labelling: the selected one, else the last of the plane shown.
int spineLabelling(const qd::view::SliceView* v)
{
    if (!v || !v->hasVolume())
        return -1;
    const auto& list = v->measurements();
    const int selected = v->activeMeasurement();
    if (selected >= 0 && selected < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(selected)].type == qd::measure::kSpineLevels)
        return selected;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)].type == qd::measure::kSpineLevels &&
            list[static_cast<std::size_t>(i)].axis == v->axis())
            return i;
    return -1;
}

// Replaces labelling `index` of the view (undoable) with new names and points.
void replaceLabelling(qd::view::SliceView* v, int index, const QStringList& names,
                      std::vector<qd::measure::Point2> points)
{
    auto list = v->measurements();
    auto& m = list[static_cast<std::size_t>(index)];
    m.label = qd::measure::joinCodeList(names).toStdString();
    m.points = std::move(points);
    v->replaceMeasurements(std::move(list));
}

} // namespace

void MainWindow::buildSpineEntries(QMenu* spine)
{
    // The automatic labeller, and the insert, remove and restore rules that
    // renumber the side without an anatomical reference, come with the spine
    // station: their entries say so until then.
    for (const char* text : {QT_TR_NOOP("Coluna: marcar os níveis sozinho (sagital)"),
                             QT_TR_NOOP("Coluna: marcar os níveis como lombar"),
                             QT_TR_NOOP("Coluna: marcar os níveis como torácica"),
                             QT_TR_NOOP("Coluna: marcar os níveis como cervical")})
        addPendingEntry(spine, tr(text));
    connect(spine->addAction(tr("Coluna: fixar o nível de um ponto (renumera os demais)...")),
            &QAction::triggered, this, &MainWindow::fixSpineLevel);
    const QString shiftRefusal =
        tr("Nenhuma rotulagem da coluna nesta imagem, ou os nomes já estão no fim da lista (C1 a S1).");
    const QString trimRefusal = tr("Nenhuma rotulagem da coluna com mais de 2 níveis nesta imagem.");
    for (const int delta : {-1, 1}) {
        QAction* a = spine->addAction(delta < 0 ? tr("Coluna: subir os nomes um nível (L4 vira L3)")
                                                : tr("Coluna: descer os nomes um nível (L4 vira L5)"));
        connect(a, &QAction::triggered, this, [this, delta, shiftRefusal] {
            runSpineEdit(
                [delta](qd::view::SliceView* v, int index) {
                    const auto& m = v->measurements()[static_cast<std::size_t>(index)];
                    const auto names =
                        shiftSpineNames(qd::measure::splitCodeList(QString::fromStdString(m.label)), delta);
                    if (!names)
                        return false;
                    replaceLabelling(v, index, *names, m.points);
                    return true;
                },
                shiftRefusal);
        });
    }
    for (const bool first : {true, false}) {
        QAction* a = spine->addAction(first ? tr("Coluna: tirar o primeiro nível")
                                            : tr("Coluna: tirar o último nível"));
        connect(a, &QAction::triggered, this, [this, first, trimRefusal] {
            runSpineEdit(
                [first](qd::view::SliceView* v, int index) {
                    const auto& m = v->measurements()[static_cast<std::size_t>(index)];
                    QStringList names = qd::measure::splitCodeList(QString::fromStdString(m.label));
                    auto points = m.points;
                    if (names.size() <= 2 || points.size() != static_cast<std::size_t>(names.size()))
                        return false;
                    names.removeAt(first ? 0 : names.size() - 1);
                    points.erase(first ? points.begin() : points.end() - 1);
                    replaceLabelling(v, index, names, std::move(points));
                    return true;
                },
                trimRefusal);
        });
    }
    QAction* insert = addPendingEntry(spine, tr("Coluna: pôr um nível no meio (vértebra a mais)..."));
    insert->setToolTip(
        tr("Põe uma vértebra entre dois níveis; os nomes do lado sem referência são renumerados com "
           "\"?\" (sugestão — conferir)"));
    QAction* remove = addPendingEntry(spine, tr("Coluna: tirar um nível do meio (vértebra a menos)..."));
    remove->setToolTip(
        tr("Tira um ponto que não é vértebra; os nomes do lado sem referência são renumerados com "
           "\"?\" (sugestão — conferir)"));
    QAction* restore = addPendingEntry(spine, tr("Coluna: restaurar a marcação automática"));
    restore->setToolTip(
        tr("Volta os níveis à marcação automática deste quadro (Desfazer traz a edição de volta)"));
    connect(spine->addAction(tr("Inverter ordem da coluna")), &QAction::triggered, this, [this] {
        runSpineEdit(
            [](qd::view::SliceView* v, int index) {
                const auto& m = v->measurements()[static_cast<std::size_t>(index)];
                QStringList names = qd::measure::splitCodeList(QString::fromStdString(m.label));
                if (names.size() < 2)
                    return false;
                std::reverse(names.begin(), names.end());
                replaceLabelling(v, index, names, m.points);
                return true;
            },
            tr("Nenhuma rotulagem da coluna nesta imagem."));
    });
}

void MainWindow::runSpineEdit(const std::function<bool(qd::view::SliceView*, int)>& edit,
                              const QString& refusal)
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    qd::view::SliceView* active = activeView();
    const int own = spineLabelling(active);
    if (own >= 0) {
        // The active pane's own labelling is the one meant: a refusal there
        // never edits an unseen labelling elsewhere.
        if (!edit(active, own))
            showStatusText(refusal);
        return;
    }
    for (int i = 0; i < grid->paneCount() && i < kPanes; ++i) {
        qd::view::SliceView* v = grid->pane(i);
        const int index = v == active ? -1 : spineLabelling(v);
        if (index >= 0 && v->isVisible() && edit(v, index))
            return;
    }
    showStatusText(refusal);
}

void MainWindow::fixSpineLevel()
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    qd::view::SliceView* view = activeView();
    int index = spineLabelling(view);
    for (int i = 0; index < 0 && i < grid->paneCount() && i < kPanes; ++i) {
        view = grid->pane(i);
        index = view->isVisible() ? spineLabelling(view) : -1;
    }
    if (index < 0) {
        showStatusText(tr("Nenhuma rotulagem da coluna nesta imagem."));
        return;
    }
    const QStringList names = qd::measure::splitCodeList(
        QString::fromStdString(view->measurements()[static_cast<std::size_t>(index)].label));
    QStringList items;
    for (int k = 0; k < names.size(); ++k)
        items << tr("%1º ponto de cima: %2").arg(k + 1).arg(names[k]);
    bool ok = false;
    const QString item = QInputDialog::getItem(
        this, tr("Fixar o nível"), tr("Qual ponto você conferiu no localizador?"), items, 0, false, &ok);
    const int point = static_cast<int>(items.indexOf(item));
    if (!ok || point < 0)
        return;
    QString current = names[point];
    if (current.endsWith(QLatin1Char('?')))
        current.chop(1);
    const QString answer =
        QInputDialog::getText(this, tr("Fixar o nível"), tr("Nome certo deste ponto (ex.: L4, D12, C3):"),
                              QLineEdit::Normal, current, &ok)
            .trimmed();
    if (!ok || answer.isEmpty())
        return;
    const auto fixed = fixSpineNames(names, point, answer);
    if (!fixed) {
        showStatusText(tr("\"%1\" não é um nível de C1 a S1, ou a sequência sairia dessa lista.")
                           .arg(answer.toHtmlEscaped()));
        return;
    }
    replaceLabelling(view, index, *fixed, view->measurements()[static_cast<std::size_t>(index)].points);
    showStatusText(tr("Níveis renumerados a partir de %1 (conferido pelo médico).")
                       .arg(answer.toUpper().toHtmlEscaped()));
}

} // namespace qd::app
