// Images to the report and the structured-reports menu.
#include "app/panemenu/report_image_actions.h"

#include "app/mainwindow/status_label.h"
#include "app/series/series_items.h"
#include "dicom/series_info.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

namespace qd::app {

ReportImageActions::ReportImageActions(ReportImageHost host, QObject* parent)
    : QObject(parent), host_(std::move(host))
{}

void ReportImageActions::notice(const QString& text)
{
    if (StatusLabel* s = host_.status ? host_.status() : nullptr)
        s->showNote(text);
}

QToolButton* ReportImageActions::reportButton(int pane) const
{
    if (pane < 0 || pane >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(pane)];
}

void ReportImageActions::createReportButtons()
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!grid || !buttons_.empty())
        return;
    for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i) {
        qd::view::SliceView* view = grid->pane(i);
        if (!view) {
            buttons_.emplace_back();
            continue;
        }
        auto* b = new QToolButton(view);
        b->setText(tr("+ Laudo"));
        b->setToolTip(tr("Adicionar esta imagem ao laudo em PDF"));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(20);
        b->setStyleSheet(
            QStringLiteral("QToolButton { background: rgba(32,32,32,0.92); color: #e8e8e8; border: none; "
                           "border-radius: 10px; padding: 0 8px; font-size: 11px; }QToolButton:hover { "
                           "background: rgba(90,90,90,0.85); }"));
        b->adjustSize();
        b->hide();
        buttons_.emplace_back(b);
        connect(b, &QToolButton::clicked, this, [this, i] { addPaneImageToReportPdf(i); });
        view->installEventFilter(this);
        connect(view, &qd::view::SliceView::sliceChanged, this, &ReportImageActions::placeReportButtons);
    }
    connect(ReportImagesHub::instance(), &ReportImagesHub::changed, this,
            &ReportImageActions::placeReportButtons);
    connect(grid, &qd::view::ViewerGrid::activeChanged, this, &ReportImageActions::placeReportButtons);
}

bool ReportImageActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::Hide)
        placeReportButtons();
    return QObject::eventFilter(watched, event);
}

void ReportImageActions::placeReportButtons()
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!grid)
        return;
    ReportImageList* list = currentReportImageList();
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        QToolButton* b = buttons_[static_cast<std::size_t>(i)];
        if (!b)
            continue;
        qd::view::SliceView* view = grid->pane(i);
        const bool wanted = list && i == grid->activePane() && view && view->isVisible() &&
                            view->hasVolume() &&
                            QString::fromStdString(view->volume().studyUid) == list->studyUid();
        const int x = view ? view->width() - b->width() - 34 : 0;
        if (wanted && x >= 4) {
            b->move(x, 4);
            b->raise();
        }
        b->setVisible(wanted && x >= 4);
    }
}

void ReportImageActions::addPaneImageToReportPdf(int pane)
{
    ReportImageList* list = currentReportImageList();
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    if (!list || !grid)
        return;
    qd::view::SliceView* view = grid->pane(pane);
    if (!view || !view->hasVolume())
        return;
    if (QString::fromStdString(view->volume().studyUid) != list->studyUid()) {
        notice(tr("A imagem é de outro exame — abra o laudo desse exame."));
        return;
    }
    const QImage image = view->renderToQImage();
    if (image.isNull())
        return;
    const qd::dicom::SeriesInfo* series = host_.paneSeries ? host_.paneSeries(pane) : nullptr;
    const QString caption =
        series ? tr("Série %1 · imagem %2").arg(series->seriesNumber).arg(view->sliceIndex() + 1)
               : tr("Imagem %1").arg(view->sliceIndex() + 1);
    list->addImage(caption, image);
    notice(tr("Imagem adicionada ao laudo em PDF"));
}

QMenu* ReportImageActions::buildStructuredReportsMenu(QMenu* tools)
{
    reportsMenu_ = tools->addMenu(tr("Laudos estruturados"));
    reportsMenu_->setObjectName(QStringLiteral("laudosEstruturados"));
    connect(reportsMenu_, &QMenu::aboutToShow, this, &ReportImageActions::rebuildStructuredReportsMenu);
    rebuildStructuredReportsMenu();
    return reportsMenu_;
}

void ReportImageActions::rebuildStructuredReportsMenu()
{
    if (!reportsMenu_)
        return;
    reportsMenu_->clear();
    if (package_.empty()) {
        QAction* none = reportsMenu_->addAction(tr("Nenhuma ferramenta avançada rodou neste estudo"));
        none->setObjectName(QStringLiteral("pacoteVazio"));
        none->setEnabled(false);
    }
    for (const auto& [key, entry] : package_) {
        QAction* a = reportsMenu_->addAction(entry.title);
        a->setObjectName(QStringLiteral("laudo-%1").arg(key));
        const QString k = key;
        connect(a, &QAction::triggered, this, [this, k] { openStructuredReport(k); });
    }
    reportsMenu_->addSeparator();
    QAction* screen = reportsMenu_->addAction(tr("Imagem da tela para o laudo (PDF)..."));
    screen->setObjectName(QStringLiteral("imagemTelaLaudo"));
    connect(screen, &QAction::triggered, this, &ReportImageActions::addScreenImageToReportPackage);
}

void ReportImageActions::addScreenImageToReportPackage()
{
    StructuredReport entry;
    // Two captures in the same millisecond keep both pictures.
    entry.key = screenImageKey(package_, QDateTime::currentMSecsSinceEpoch());
    const bool reconstruction = host_.reconstructionLayout && host_.reconstructionLayout();
    if (reconstruction) {
        entry.title = tr("Reconstrução 3D");
        entry.technique =
            tr("Reconstrução tridimensional por renderização de volume a partir da série axial; imagem "
               "ilustrativa, a análise diagnóstica é feita nos cortes.");
    } else {
        entry.title = tr("Imagem do exame");
        entry.technique = tr("Imagem do quadro ativo, com as medidas e anotações à vista.");
    }
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    // Every slice view at its final quality before the picture.
    if (grid)
        for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
            if (qd::view::SliceView* v = grid->pane(i); v && v->hasVolume() && v->isVisible())
                v->renderNow();
    QWidget* area = host_.imageArea ? host_.imageArea() : nullptr;
    const QImage picture = area ? area->grab().toImage() : QImage();
    if (!picture.isNull())
        entry.images.append({entry.title, picture, false});
    if (grid) {
        const qd::dicom::SeriesInfo* series =
            host_.paneSeries ? host_.paneSeries(grid->activePane()) : nullptr;
        const QString description = series ? fromDicomText(series->description).trimmed() : QString();
        if (!description.isEmpty())
            entry.findings.append(tr("Série: %1.").arg(description));
    }
    addToReportPackage(std::move(entry), true);
}

void ReportImageActions::addToReportPackage(StructuredReport entry, bool open)
{
    if (entry.images.isEmpty()) {
        qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
        qd::view::SliceView* view = grid ? grid->activeView() : nullptr;
        if (view && view->hasVolume() && view->isVisible()) {
            const QImage image = view->renderToQImage();
            if (!image.isNull())
                entry.images.append({tr("Imagem do quadro na hora da análise"), image, false});
        }
    }
    const QString key = entry.key;
    package_[key] = std::move(entry);
    rebuildStructuredReportsMenu();
    if (open)
        openStructuredReport(key);
}

void ReportImageActions::openStructuredReport(const QString&)
{
    // The structured report window is not in this build: the entry stays in
    // the package, and the window says so.
    if (host_.sayNotAvailable)
        host_.sayNotAvailable();
}

} // namespace qd::app
