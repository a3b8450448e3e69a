// The Tools menu ("&Ferramentas"): the 28 mouse tools, the smart-measure
// switch, the mouse bindings, and the menus of later subsystems.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/keyimages/key_image_room.h"
#include "app/report/measure_bridge.h"
#include "app/series/spine_options_dialog.h" // spine labelling options
#include "measure/engine/station_catalog.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace qd::app {
namespace {

struct MouseToolRow
{
    int id;
    const char* text;
    const char* extra;
    const char* numbered;
};

const MouseToolRow kMouseTools[] = {
    {15, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Rolar fatias (arrastar)"), "S", "Ctrl+1"},
    {0, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Janela/Nível"), "W", "Ctrl+2"},
    {1, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Mover"), "P", "Ctrl+3"},
    {2, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Zoom"), "Z", "Ctrl+4"},
    {3, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Distância"), "D", "Ctrl+5"},
    {4, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Ângulo"), "", "Ctrl+6"},
    {5, QT_TRANSLATE_NOOP("qd::app::MainWindow", "ROI retângulo"), "", "Ctrl+7"},
    {6, QT_TRANSLATE_NOOP("qd::app::MainWindow", "ROI elipse"), "E", "Ctrl+8"},
    {7, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Cruz (MPR)"), "", "Ctrl+9"},
    {8, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Girar (oblíquo)"), "", "Ctrl+0"},
    {26,
     QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Giro 3D: arraste para inclinar o corte (do axial para o sagital ou o coronal)"),
     "", "Ctrl+Shift+1"},
    {9, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Curva (MPR curvo)"), "", "Ctrl+Shift+2"},
    {22,
     QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Centro do vaso (CPR vascular: clique nos planos do MPR, Enter conclui)"),
     "Shift+V", "Ctrl+Shift+3"},
    {10, QT_TRANSLATE_NOOP("qd::app::MainWindow", "ROI polígono (duplo clique ou Enter fecha)"), "Shift+P",
     "Ctrl+Shift+4"},
    {11, QT_TRANSLATE_NOOP("qd::app::MainWindow", "ROI à mão livre"), "Shift+H", "Ctrl+Shift+5"},
    {12, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Seta"), "Q", "Ctrl+Shift+6"},
    {13, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Texto na imagem"), "", "Ctrl+Shift+7"},
    {14, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Região 3D (volume em cm³)"), "", "Ctrl+Shift+8"},
    {25,
     QT_TRANSLATE_NOOP("qd::app::MainWindow",
                       "Nódulo pulmonar com 1 clique (eixos, volume, tipo e Lung-RADS)"),
     "", "Ctrl+Shift+9"},
    {16, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Girar a imagem (arrastar)"), "R", "Ctrl+Shift+0"},
    {17, QT_TRANSLATE_NOOP("qd::app::MainWindow", "TA-GT (perpendiculares B e C sobre a base A)"), "", ""},
    {18, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Círculo (centro e borda, com diâmetro)"), "", ""},
    {19,
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Elipse com ângulo (arraste as pontas dos braços pela borda)"),
     "", ""},
    {21,
     QT_TRANSLATE_NOOP("qd::app::MainWindow", "Rotulagem da coluna (arraste do primeiro ao último nível)"),
     "", ""},
    {23, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Ângulo de Cobb (arraste uma linha, depois a outra)"), "",
     ""},
    {24, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Bidirecional (eixo longo e eixo curto perpendicular)"), "",
     ""},
    {27, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Comprimento livre (desenhe a linha ou curva)"), "", ""},
    {28, QT_TRANSLATE_NOOP("qd::app::MainWindow", "Medir (medida inteligente)"), "", ""},
};

bool& toolSyncGuard()
{
    static bool guard = false;
    return guard;
}

QAction* toolAction(QActionGroup* group, int id)
{
    if (!group)
        return nullptr;
    for (QAction* a : group->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

void MainWindow::buildToolsMenu()
{
    d_->toolsMenu_ = menuBar()->addMenu(tr("&Ferramentas"));
    d_->toolsMenu_->setObjectName(QStringLiteral("menuFerramentas"));
    QMenu* m = d_->toolsMenu_;

    QSettings settings;
    const int storedLeft = settings.value(QStringLiteral("mouse/esquerdo"), 15).toInt();
    const bool smart = settings.value(QStringLiteral("mouse/medidaInteligente"), false).toBool();
    d_->mouseTools_ = new QActionGroup(this);
    d_->mouseTools_->setObjectName(QStringLiteral("ferramentasMouse"));
    d_->mouseTools_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const MouseToolRow& row : kMouseTools) {
        QAction* a = m->addAction(tr(row.text));
        d_->mouseTools_->addAction(a);
        a->setCheckable(true);
        a->setData(row.id);
        a->setChecked(row.id == storedLeft);
        QList<QKeySequence> keys;
        if (*row.extra)
            keys << QKeySequence(QString::fromLatin1(row.extra));
        if (*row.numbered)
            keys << QKeySequence(QString::fromLatin1(row.numbered));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        d_->viewerGrid_->addAction(a);
        const int id = row.id;
        connect(a, &QAction::toggled, this,
                [this, id, a](bool checked) { onMouseToolToggled(id, a, checked); });
    }
    if (QAction* measure = toolAction(d_->mouseTools_, 28)) {
        measure->setObjectName(QStringLiteral("ferramentaMedir"));
        measure->setProperty("qdAtalhoMesmoOculto", true);
        measure->setVisible(smart);
        measure->setEnabled(smart);
    }
    QAction* smartToggle = m->addAction(tr("Medida inteligente"));
    smartToggle->setObjectName(QStringLiteral("medidaInteligenteLiga"));
    smartToggle->setCheckable(true);
    smartToggle->setChecked(smart);
    connect(smartToggle, &QAction::triggered, this, [this](bool on) {
        QSettings().setValue(QStringLiteral("mouse/medidaInteligente"), on);
        applySmartMeasureSetting(this, true);
    });
    const int startTool = storedLeft == 28 && !smart ? 15 : storedLeft;
    for (int i = 0; i < kPanes; ++i) {
        if (auto* v = d_->viewerGrid_->pane(i)) {
            v->setTool(startTool);
            connect(v, &qd::view::SliceView::smartHint, this, [this](const QString& text) {
                if (text.isEmpty())
                    statusBar()->clearMessage();
                else
                    statusBar()->showMessage(text);
            });
        }
    }
    d_->currentToolAction_ = d_->mouseTools_->checkedAction();

    qd::view::MouseSettings bindings;
    bindings.rightButtonTool = settings.value(QStringLiteral("mouse/direito"), 3).toInt();
    bindings.middleButtonTool = settings.value(QStringLiteral("mouse/meio"), 4).toInt();
    bindings.wheelAction = settings.value(QStringLiteral("mouse/roda"), 2).toInt();
    bindings.scrollLoops = settings.value(QStringLiteral("mouse/rolagemLoop"), false).toBool();
    bindings.scrollSpeed =
        std::clamp(settings.value(QStringLiteral("mouse/rolagemVelocidade"), 100).toInt(), 25, 300);
    bindings.invertedScroll = settings.value(QStringLiteral("mouse/rolagemInvertida"), false).toBool();
    bindings.dragToScroll =
        std::clamp(settings.value(QStringLiteral("mouse/arrastarRolagem"), 0).toInt(), 0, 2);
    qd::view::setMouseSettings(bindings);

    m->addSeparator();
    addPendingEntry(m->addMenu(tr("Zura CT/RM")), tr("Ligar Zura"), QStringLiteral("zuraLigar"));
    m->addSeparator();
    addPendingEntry(m, tr("Apagar medida selecionada (ou a última da imagem)"),
                    QStringLiteral("apagarMedida"));
    MeasureBridge::of(this)->setupMeasureToReport(m->addAction(tr("Enviar a última medida para o laudo")));
    addPendingEntry(m, tr("Criar nova série..."), QStringLiteral("criarNovaSerie"));
    addPendingEntry(m, tr("Tolerância da região 3D..."), QStringLiteral("toleranciaRegiao"));
    addPendingEntry(m, tr("Limpar região 3D"), QStringLiteral("limparRegiao"));
    addPendingEntry(m, tr("Corrigir a região 3D (pincel e borracha)"), QStringLiteral("corrigirRegiao"));
    m->addSeparator();
    QAction* markKey = m->addMenu(tr("Imagens-chave"))->addAction(tr("Marcar imagem-chave"));
    markKey->setObjectName(QStringLiteral("marcarChave"));
    markKey->setShortcut(QKeySequence(Qt::Key_K));
    addAction(markKey);
    connect(markKey, &QAction::triggered, KeyImageRoom::of(this), &KeyImageRoom::toggleKeyImage);
    m->addSeparator();
    QAction* clearAll = m->addAction(tr("Apagar todas as medidas"));
    clearAll->setObjectName(QStringLiteral("apagarTodasMedidas"));
    clearAll->setShortcuts({QKeySequence(QStringLiteral("Ctrl+D")), QKeySequence(QStringLiteral("Meta+D"))});
    addAction(clearAll);
    connect(clearAll, &QAction::triggered, this, &MainWindow::deleteAllMeasurements);
    m->addSeparator();
    buildStationEntries(m);
    addPendingEntry(m, tr("Referências pediátricas de órgãos..."), QStringLiteral("referenciasPediatricas"));
    QAction* palette = addPendingEntry(m, tr("Buscar qualquer função..."), QStringLiteral("buscaFuncoes"));
    palette->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    palette->setShortcutContext(Qt::ApplicationShortcut);
    addAction(palette);
    buildMeasureEditEntries(m); // reading controls: copy, paste, report, undo, redo
}

void MainWindow::buildStationEntries(QMenu* tools)
{
    // The group submenus in their order: the five of the tool areas are always
    // there; the others appear once a station of the catalogue names them,
    // and a group no one lists here follows the rest.
    QStringList order = {QStringLiteral("RADS"),
                         QStringLiteral("Coração e vasos"),
                         QStringLiteral(QT_TR_NOOP("Abdome")),
                         QStringLiteral(QT_TR_NOOP("Neuro e PET")),
                         QStringLiteral(QT_TR_NOOP("Osteoarticular")),
                         QStringLiteral(QT_TR_NOOP("Oncologia e radioterapia")),
                         QStringLiteral(QT_TR_NOOP("Imagem e reconstrução")),
                         QStringLiteral("Análises automáticas")};
    const QStringList always = order.mid(2, 5);
    QHash<QString, QList<const qd::measure::Station*>> byGroup;
    for (const qd::measure::Station& station : qd::measure::stations()) {
        if (!station.menuGroup || !station.menuText)
            continue;
        const QString group = QString::fromUtf8(station.menuGroup);
        if (!order.contains(group))
            order.append(group);
        byGroup[group].append(&station);
    }
    for (const QString& group : order) {
        const auto entries = byGroup.value(group);
        if (entries.isEmpty() && !always.contains(group))
            continue;
        QMenu* sub = tools->addMenu(tr(group.toUtf8().constData()));
        sub->setProperty("qdGrupoFerramentas", true);
        for (const qd::measure::Station* station : entries) {
            QAction* entry = sub->addAction(tr(station->menuText));
            entry->setObjectName(station->objectName);
            entry->setMenuRole(QAction::NoRole);
            if (!station->searchPhrases.isEmpty())
                entry->setProperty("qdBuscaPrincipal", station->searchPhrases);
            if (!station->available)
                entry->setProperty("qdIndisponivel", true);
            const QString key = station->key;
            connect(entry, &QAction::triggered, this, [this, key] { openStation(key, false); });
        }
        if (entries.isEmpty())
            addPendingEntry(sub, tr("Estações desta área"), QString());
        // spine labelling options: the "Coluna" submenu of the bone and joint group
        if (group == QLatin1String("Osteoarticular")) {
            QMenu* spineMenu = sub->addMenu(tr("Coluna"));
            QAction* spine = spineMenu->addAction(tr("Opções da rotulagem da coluna..."));
            spine->setObjectName(QStringLiteral("opcoesRotulagemColuna"));
            spine->setMenuRole(QAction::NoRole);
            connect(spine, &QAction::triggered, this, [this] { showSpineLabelingOptions(this); });
            buildSpineEntries(spineMenu); // reading controls: the spine labelling commands
        }
    }
}

void MainWindow::buildLaterMenus()
{
    const struct
    {
        const char* title;
        const char* name;
    } menus[] = {
        {QT_TR_NOOP("&Janela"), "menuJanela"}, {QT_TR_NOOP("&Projeção"), "menuProjecao"},
        {QT_TR_NOOP("3D"), "menu3d"},          {QT_TR_NOOP("C&ine"), "menuCine"},
        {QT_TR_NOOP("F&usão"), "menuFusao"},   {QT_TR_NOOP("Protocolos de exibição"), "menuProtocolos"}};
    for (const auto& entry : menus) {
        QMenu* menu = menuBar()->addMenu(tr(entry.title));
        menu->setObjectName(QString::fromLatin1(entry.name));
        if (fillReadingMenu(menu)) // reading controls: Janela, Cine, Fusão
            continue;
        addPendingEntry(menu, tr("Em breve nesta versão"), QString());
    }
    d_->helpMenu_ = menuBar()->addMenu(tr("Aju&da"));
    d_->helpMenu_->setObjectName(QStringLiteral("menuAjuda"));
    // The Help menu's own entries; their windows are not in this build yet.
    // Other features add their entries to this menu as they come.
    addPendingEntry(d_->helpMenu_, tr("Procurar atualizações..."), QStringLiteral("procurarAtualizacoes"));
    addPendingEntry(d_->helpMenu_, tr("Atalhos de teclado e mouse"), QStringLiteral("atalhos-teclado-mouse"));
    addPendingEntry(d_->helpMenu_, tr("Termo de uso do Sovra"), QStringLiteral("termo-uso-sovra"));
    addPendingEntry(d_->helpMenu_, tr("Sobre o %1").arg(QStringLiteral("Orvane Pro")),
                    QStringLiteral("sobre"))
        ->setMenuRole(QAction::AboutRole);
}

void MainWindow::onMouseToolToggled(int id, QAction* action, bool checked)
{
    if (checked) {
        if (d_->currentToolAction_ != action) {
            d_->previousToolAction_ = d_->currentToolAction_;
            d_->currentToolAction_ = action;
        }
        for (int i = 0; i < kPanes; ++i)
            if (auto* v = d_->viewerGrid_->pane(i))
                v->setTool(id);
        if (!toolSyncGuard()) {
            toolSyncGuard() = true;
            for (MainWindow* other : windowGroup())
                if (QAction* a = toolAction(other->d_->mouseTools_, id); a && !a->isChecked())
                    a->setChecked(true);
            toolSyncGuard() = false;
        }
        return;
    }
    QPointer<QAction> leaving(action);
    QTimer::singleShot(0, this, [this, leaving] {
        if (d_->mouseTools_->checkedAction() == nullptr)
            selectMouseTool(leaving);
    });
}

void MainWindow::selectMouseTool(QAction* leaving)
{
    // The tool used before, unless it is the leaving one or the MPR cross; a
    // disabled tool (the smart measure switched off) is never picked.
    if (d_->previousToolAction_ && d_->previousToolAction_ != leaving &&
        d_->previousToolAction_->data().toInt() != 7 && d_->previousToolAction_->isEnabled()) {
        d_->previousToolAction_->setChecked(true);
        return;
    }
    const int stored = QSettings().value(QStringLiteral("mouse/esquerdo"), 15).toInt();
    const int wanted = stored == 7 ? 15 : stored;
    const QList<QAction*> actions = d_->mouseTools_ ? d_->mouseTools_->actions() : QList<QAction*>();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        if ((*it)->data().toInt() == wanted) {
            if (*it != leaving && (*it)->isEnabled()) {
                (*it)->setChecked(true);
                return;
            }
            break;
        }
    if (!actions.isEmpty())
        actions.front()->setChecked(true);
}

void MainWindow::applySmartMeasureSetting(MainWindow* origin, bool announce)
{
    const bool on = QSettings().value(QStringLiteral("mouse/medidaInteligente"), false).toBool();
    QList<MainWindow*> windows = openWindows();
    if (origin && !windows.contains(origin))
        windows.append(origin);
    for (MainWindow* w : windows) {
        QAction* measure = w->findChild<QAction*>(QStringLiteral("ferramentaMedir"));
        if (measure) {
            if (!on && measure->isChecked()) {
                measure->setChecked(false);
                w->selectMouseTool(measure);
            }
            measure->setVisible(on);
            measure->setEnabled(on);
        }
        if (QAction* toggle = w->findChild<QAction*>(QStringLiteral("medidaInteligenteLiga"))) {
            const QSignalBlocker block(toggle);
            toggle->setChecked(on);
        }
    }
    if (announce && origin) {
        QAction* measure = origin->findChild<QAction*>(QStringLiteral("ferramentaMedir"));
        const QString key = measure && !measure->shortcut().isEmpty()
                                ? measure->shortcut().toString(QKeySequence::PortableText)
                                : tr("de Medir (Preferências › Atalhos)");
        const QString undo = QKeySequence(QKeySequence::Undo).toString(QKeySequence::PortableText);
        origin->statusBar()->showMessage(
            on ? tr("Medida inteligente ligada: atalho %1; %2 desfaz a última medida.").arg(key, undo)
               : tr("Medida inteligente desligada."),
            6000);
    }
}

} // namespace qd::app
