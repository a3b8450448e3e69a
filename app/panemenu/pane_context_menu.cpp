// The context menu of a viewer pane.
#include "app/panemenu/pane_context_menu.h"

#include "app/mainwindow/status_label.h"
#include "app/series/series_items.h"
#include "dicom/series_info.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace qd::app {
namespace {

const char* const kMenuStyle =
    "QMenu { background: rgba(17,17,17,235); border: 1px solid rgba(255,255,255,0.08); border-radius: 12px; "
    "padding: 6px 0; min-width: 300px; font-size: 13px; }QMenu::item { padding: 7px 28px 7px 12px; color: "
    "white; "
    "border-radius: 6px; margin: 0 6px; }QMenu::item:selected { background: rgba(255,255,255,0.10); }"
    "QMenu::item:disabled { color: rgba(255,255,255,0.35); }QMenu::icon { padding-left: 10px; }"
    "QMenu::separator { height: 1px; background: rgba(255,255,255,0.10); margin: 4px 0; }";

struct ToolRow
{
    const char* text;
    const char* icon;
    int tool;
};

// The measurement tools of the "ROI" submenu, in menu order.
constexpr ToolRow kRoiTools[] = {
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Comprimento (d)"), "tool-length", 3},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Comprimento livre (desenhe a linha ou curva)"),
     "icon-tool-freehand-roi", 27},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Ângulo"), "tool-angle", 4},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Ângulo Cobb"), "icon-tool-cobb-angle", 23},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Bidirecional"), "tool-bidirectional", 24},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "TA-GT medidas perpendiculares"), "tool-ta-gt", 17},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Seta direta (q)"), "tool-annotate", 12},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Anotação"), "tool-simple-a", 13},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Retângulo"), "tool-rectangle", 5},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Círculo"), "tool-circle", 18},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Elipse (e)"), "tool-ellipse", 6},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Ellipse Angle ROI"), "tool-elliptical-angle-roi", 19},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "ROI livre"), "icon-tool-freehand-roi", 11},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "ROI polígono"), "tool-freehand-polygon", 10},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Rotular a coluna"), "tool-spine-labeling", 21},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Região 3D"), "", 14},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Nódulo (1 clique)"), "", 25},
};

constexpr ToolRow kPointerTools[] = {
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Contraste"), "tool-window-level", 0},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Rolar"), "tool-stack-scroll", 15},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Mover"), "tool-pan-hand", 1},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Aumentar"), "tool-zoom", 2},
    {QT_TRANSLATE_NOOP("qd::app::PaneContextMenu", "Rotacionar"), "tool-interactive-rotate", 16},
};

} // namespace

PaneContextMenu::PaneContextMenu(PaneMenuHost host, QObject* parent) : QObject(parent), host_(std::move(host))
{}

QString PaneContextMenu::undoKeyText()
{
    return QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
}

void PaneContextMenu::noticeOnTools(const QString& text)
{
    if (StatusLabel* s = host_.status ? host_.status() : nullptr)
        s->showNote(text);
}

QAction* PaneContextMenu::toolAction(int toolId) const
{
    QActionGroup* group = host_.toolGroup ? host_.toolGroup() : nullptr;
    if (!group)
        return nullptr;
    for (QAction* a : group->actions())
        if (a->data().isValid() && a->data().toInt() == toolId)
            return a;
    return nullptr;
}

void PaneContextMenu::addMirrorAction(QMenu* menu, QAction* source, const QString& text, const QString&)
{
    if (!source)
        return;
    // No tool pictures are drawn by name yet: the source's own icon serves.
    QAction* mirror = menu->addAction(source->icon(), text);
    mirror->setIconVisibleInMenu(true);
    QActionGroup* group = host_.toolGroup ? host_.toolGroup() : nullptr;
    const bool tool = group && source->actionGroup() == group;
    if (source->isCheckable() && !tool) {
        mirror->setCheckable(true);
        mirror->setChecked(source->isChecked());
    }
    mirror->setEnabled(source->isEnabled());
    QPointer<QAction> guarded(source);
    connect(mirror, &QAction::triggered, this, [guarded, tool] {
        if (!guarded)
            return;
        if (tool)
            guarded->setChecked(true);
        else
            guarded->trigger();
    });
}

void PaneContextMenu::showPaneContextMenu(int pane, const QPoint& globalPos)
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!grid)
        return;
    grid->setActivePane(pane);
    qd::view::SliceView* view = grid->activeView();
    if (!view)
        return;

    // 1. Curve points of the curved layout.
    if (host_.curvedLayout && host_.curvedLayout() && pane == 0 && !view->curvePoints().empty() &&
        !view->contextHitsMeasurement()) {
        QMenu menu(host_.window);
        QAction* last = menu.addAction(tr("Apagar o último ponto\t%1").arg(undoKeyText()));
        QAction* all = menu.addAction(tr("Apagar todos os pontos"));
        QAction* chosen = menu.exec(globalPos);
        if (chosen == last)
            view->removeLastCurvePoint();
        else if (chosen == all)
            view->clearCurve();
        return;
    }

    // 2. A measurement under the pointer: asked first.
    if (view->contextHitsMeasurement()) {
        const QString label = view->selectedMeasurementTitle();
        QMessageBox box(QMessageBox::Question, tr("Apagar"),
                        label.isEmpty() ? tr("Apagar esta medida?")
                                        : tr("Apagar esta medida (%1)?").arg(label),
                        QMessageBox::NoButton, host_.window);
        QPushButton* erase = box.addButton(tr("Apagar"), QMessageBox::DestructiveRole);
        QPushButton* more = box.addButton(tr("Mais opções"), QMessageBox::ActionRole);
        QPushButton* report = box.addButton(tr("Enviar para o laudo"), QMessageBox::ActionRole);
        report->setToolTip(tr("Abre o laudo com esta medida como frase para conferir e inserir"));
        box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(erase);
        box.exec();
        QPointer<qd::view::SliceView> guarded(view);
        if (!guarded)
            return;
        if (box.clickedButton() == erase) {
            view->deleteSelectedMeasurement();
            noticeOnTools(tr("Medida apagada · %1 desfaz").arg(undoKeyText()));
            return;
        }
        if (box.clickedButton() == report) {
            if (host_.sendMeasurementToReport)
                host_.sendMeasurementToReport(view, view->selectedMeasurement());
            return;
        }
        if (box.clickedButton() != more)
            return;
    }

    // 3. The full menu.
    QMenu* menu = buildFullMenu(pane);
    if (!menu)
        return;
    menu->exec(globalPos);
    menu->deleteLater();
}

QMenu* PaneContextMenu::buildFullMenu(int pane)
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    qd::view::SliceView* view = grid ? grid->pane(pane) : nullptr;
    if (!view)
        return nullptr;
    auto* menu = new QMenu(host_.window);
    menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    const auto action = [this](const char* name) {
        return host_.action ? host_.action(QString::fromLatin1(name)) : nullptr;
    };
    const bool reconstruction = host_.reconstructionLayout && host_.reconstructionLayout();
    std::vector<QMenu*> submenus;

    // Series of the exam.
    const auto& series = host_.seriesList ? host_.seriesList() : std::vector<qd::dicom::SeriesInfo>{};
    if (!series.empty() && !reconstruction) {
        QMenu* list = menu->addMenu(tr("Séries"));
        submenus.push_back(list);
        const int shown = host_.paneSeries ? host_.paneSeries(pane) : -1;
        for (int r = 0; r < static_cast<int>(series.size()); ++r) {
            const auto& s = series[static_cast<std::size_t>(r)];
            QString description = fromDicomText(s.description);
            if (description.isEmpty())
                description = tr("(sem descrição)");
            QAction* row = list->addAction(tr("%1  ·  Série %2 | %3 | %4 img")
                                               .arg(description)
                                               .arg(s.seriesNumber)
                                               .arg(fromDicomText(s.modality))
                                               .arg(qd::dicom::imageCount(s)));
            row->setCheckable(r == shown);
            row->setChecked(r == shown);
            connect(row, &QAction::triggered, this, [this, r, pane] {
                const int count = host_.seriesList ? static_cast<int>(host_.seriesList().size()) : 0;
                if (r >= 0 && r < count && host_.loadSeries)
                    host_.loadSeries(r, pane);
            });
        }
        if (shown >= 0 && shown < static_cast<int>(series.size())) {
            const auto& s = series[static_cast<std::size_t>(shown)];
            QString text = fromDicomText(s.description);
            if (text.isEmpty())
                text = fromDicomText(s.modality);
            auto* info = new QLabel(menu);
            info->setStyleSheet(QStringLiteral("background: transparent; color: rgba(255,255,255,0.45); "
                                               "font-size: 12px; font-weight: 600;"));
            info->setAttribute(Qt::WA_TransparentForMouseEvents);
            info->setToolTip(text);
            info->setText(QFontMetrics(info->font()).elidedText(text, Qt::ElideRight, 145));
            info->adjustSize();
            QAction* seriesRow = list->menuAction();
            connect(menu, &QMenu::aboutToShow, info, [menu, info, seriesRow] {
                const QRect row = menu->actionGeometry(seriesRow);
                info->move(row.left() + row.width() - info->width() - 35,
                           (row.top() + row.bottom()) / 2 - info->height() / 2);
                info->raise();
            });
        }
    }

    // Paste, copy image, the report.
    const int before = static_cast<int>(menu->actions().size());
    addMirrorAction(menu, action("colarMedida"), tr("Colar medição"), QStringLiteral("FileText"));
    if (static_cast<int>(menu->actions().size()) > before)
        menu->actions().last()->setEnabled(qd::view::SliceView::hasCopiedMeasurement());
    menu->addSeparator();
    addMirrorAction(menu, action("copiarImagem"), tr("Copiar imagem"), QStringLiteral("tool-capture"));
    if (host_.reportAcceptsPane && host_.reportAcceptsPane(view)) {
        QAction* report = menu->addAction(tr("Adicionar ao laudo em PDF"));
        connect(report, &QAction::triggered, this, [this, pane] {
            if (host_.addPaneImageToReportPdf)
                host_.addPaneImageToReportPdf(pane);
        });
    }

    // Pointer tools and the 3D.
    for (const ToolRow& t : kPointerTools)
        addMirrorAction(menu, toolAction(t.tool), tr(t.text), QString::fromLatin1(t.icon));
    addMirrorAction(menu, action("modoVolume3d"), tr("3D"), QStringLiteral("Icon3d"));

    // Measurement tools and layouts.
    menu->addSeparator();
    QMenu* roi = menu->addMenu(tr("ROI"));
    submenus.push_back(roi);
    for (const ToolRow& t : kRoiTools)
        addMirrorAction(roi, toolAction(t.tool), tr(t.text), QString::fromLatin1(t.icon));
    QMenu* layouts = menu->addMenu(tr("Layout"));
    submenus.push_back(layouts);
    const std::vector<QAction*> sizes =
        host_.gridSizeActions ? host_.gridSizeActions() : std::vector<QAction*>{};
    for (QAction* a : sizes)
        layouts->addAction(a);
    for (QMenu* sub : submenus)
        sub->menuAction()->setIconVisibleInMenu(true);

    // Editing.
    menu->addSeparator();
    if (QAction* copy = action("copiarMedida"))
        menu->addAction(copy);
    QAction* erase = menu->addAction(tr("Apagar medidas desta imagem"));
    QPointer<qd::view::SliceView> guarded(view);
    connect(erase, &QAction::triggered, this, [guarded] {
        if (guarded)
            guarded->deleteSelectedMeasurement();
    });
    if (view->canInsertContourPoint()) {
        QAction* a = menu->addAction(tr("Pôr ponto aqui (contorno)"));
        a->setToolTip(
            tr("Põe um ponto no contorno, no lugar do clique; a forma não muda até você arrastá-lo"));
        connect(a, &QAction::triggered, this, [guarded] {
            if (guarded)
                guarded->insertContourPoint();
        });
    }
    if (view->canDeleteContourPoint()) {
        QAction* a = menu->addAction(tr("Apagar ponto (contorno)"));
        a->setToolTip(tr("Tira este ponto do contorno (fica com pelo menos 3); Desfazer traz de volta"));
        connect(a, &QAction::triggered, this, [guarded] {
            if (guarded)
                guarded->deleteContourPoint();
        });
    }
    if (!view->curvePoints().empty()) {
        QAction* a = menu->addAction(tr("Apagar a curva (MPR curvo)"));
        connect(a, &QAction::triggered, this, [guarded] {
            if (guarded)
                guarded->clearCurve();
        });
    }
    QAction* undo = menu->addAction(tr("Desfazer (medida ou processamento)\t%1").arg(undoKeyText()));
    connect(undo, &QAction::triggered, this, [this, guarded] {
        if (guarded && !guarded->undoMask())
            noticeOnTools(tr("Nada para desfazer nesta série"));
    });
    if (view->shownMask()) {
        for (const char* name : {"toleranciaRegiao", "limparRegiao"})
            if (QAction* a = action(name))
                menu->addAction(a);
        if (QAction* a = action("corrigirRegiao"); a && !view->regionBrushActive())
            menu->addAction(a);
    }
    if (grid->paneCount() > 1 && !reconstruction) {
        QAction* close = menu->addAction(tr("Fechar quadro"));
        connect(close, &QAction::triggered, this, [this, pane] {
            if (host_.closeView)
                host_.closeView(pane);
        });
    }

    // More: the main menus and the reconstructions.
    QMenu* more = menu->addMenu(tr("Mais"));
    more->menuAction()->setIconVisibleInMenu(true);
    for (const char* name : {"menuJanela", "menuFerramentas", "menuProjecao"})
        if (QMenu* m = host_.menu ? host_.menu(QString::fromLatin1(name)) : nullptr)
            more->addMenu(m);
    more->addSeparator();
    for (const char* name : {"modoMpr", "modoMpr3d"})
        if (QAction* a = action(name))
            more->addAction(a);
    if (!sizes.empty())
        more->addAction(sizes.front());
    more->addSeparator();
    for (const char* name : {"restaurarQuadro", "marcarChave", "exportarImagem"})
        if (QAction* a = action(name))
            more->addAction(a);
    return menu;
}

} // namespace qd::app
