// Series and files dropped on the main window: a series card onto a frame
// (or onto the fusion/subtraction zone over it) or onto a frame's layer
// button, a card from another main window, and files or folders from the
// desktop.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/series/series_items.h"
#include "app/series/series_thumb_list.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace qd::app {

namespace {

const QString& seriesMime()
{
    static const QString type = QString::fromLatin1(kSeriesMimeType);
    return type;
}

// The main window a drag started in, or null for drags from elsewhere. The
// series column may float in its own dock window: the dock's parent counts.
MainWindow* sourceWindow(const QObject* source)
{
    for (auto* widget = qobject_cast<const QWidget*>(source); widget; widget = widget->parentWidget())
        if (auto* window = qobject_cast<MainWindow*>(const_cast<QWidget*>(widget)))
            return window;
    return nullptr;
}

QStringList localPaths(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// Sets the layer button's drop-target look on or off.
void setDropTarget(QToolButton* button, bool on)
{
    button->setProperty("alvo", on);
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

} // namespace

void MainWindow::wireLayerButtons()
{
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        QToolButton* button = view ? view->layersButton() : nullptr;
        if (!button)
            continue;
        button->setProperty("qdViewIndex", i);
        button->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->property("qdViewIndex").isValid()) {
        auto* button = qobject_cast<QToolButton*>(watched);
        const int pane = watched->property("qdViewIndex").toInt();
        if (button && pane >= 0 && pane < kPanes && d_->viewerGrid_->pane(pane) &&
            d_->viewerGrid_->pane(pane)->layersButton() == button &&
            layerButtonDragEvent(button, pane, event))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::layerButtonDragEvent(QToolButton* button, int pane, QEvent* event)
{
    // The index names a series of the sending window's list: a card of
    // another main window would name the wrong series here, and a payload
    // that is not one valid index is refused rather than read as series 0.
    const auto layerSeries = [this](const QDropEvent* drag) -> std::optional<int> {
        const MainWindow* source = sourceWindow(drag->source());
        const std::optional<int> series = parseSeriesPayload(drag->mimeData()->data(seriesMime()));
        if ((source && source != this) || !series || *series < 0 ||
            *series >= static_cast<int>(d_->seriesList_.size()))
            return std::nullopt;
        return series;
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasFormat(seriesMime()))
            return false;
        const bool wanted = layerSeries(drag).has_value();
        if (wanted)
            drag->acceptProposedAction();
        else
            drag->ignore();
        setDropTarget(button, wanted);
        return true;
    }
    case QEvent::DragLeave:
        setDropTarget(button, false);
        return false;
    case QEvent::Drop: {
        setDropTarget(button, false);
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasFormat(seriesMime()))
            return true;
        const std::optional<int> series = layerSeries(drop);
        if (!series) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        const int index = *series;
        // The chooser is modal: it opens after the drop returned.
        QTimer::singleShot(0, this, [this, pane, index] { addSeriesAsLayer(pane, index); });
        return true;
    }
    default:
        return false;
    }
}

bool MainWindow::reconstructionLayout() const
{
    return d_->viewerGrid_ && (d_->viewerGrid_->mprMode() || d_->viewerGrid_->cinematicMode());
}

int MainWindow::zoneFrameAt(const QPoint& position) const
{
    const int panes = d_->viewerGrid_->rows() * d_->viewerGrid_->columns();
    for (int i = 0; i < panes && i < kPanes; ++i) {
        const qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        if (view && view->isVisible() && view->hasVolume() &&
            view->rect().contains(view->mapFrom(this, position)))
            return i;
    }
    return -1;
}

int MainWindow::dropFrameAt(const QPoint& position) const
{
    const int panes = d_->viewerGrid_->rows() * d_->viewerGrid_->columns();
    for (int i = 0; i < panes && i < kPanes; ++i) {
        const qd::view::SliceView* view = d_->viewerGrid_->pane(i);
        if (view && view->isVisible() && view->rect().contains(view->mapFrom(this, position)))
            return i;
    }
    return -1;
}

void MainWindow::showLayerDropZone(int pane, bool hot)
{
    if (pane < 0 || pane >= kPanes || !d_->viewerGrid_->pane(pane)) {
        if (d_->dropZone_)
            d_->dropZone_->hide();
        return;
    }
    if (!d_->dropZone_) {
        d_->dropZone_ = new QLabel(tr("Fusão\n/\nSubtração"), this);
        d_->dropZone_->setObjectName(QStringLiteral("zonaCamada"));
        d_->dropZone_->setAlignment(Qt::AlignCenter);
        d_->dropZone_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    d_->dropZone_->setProperty("qdQuente", hot);
    d_->dropZone_->setStyleSheet(
        hot ? QStringLiteral(
                  "QLabel { color: white; font-size: 13px; font-weight: 700; "
                  "background: rgba(41,174,170,200); border: 2px solid #29aeaa; border-radius: 10px; }")
            : QStringLiteral(
                  "QLabel { color: rgba(255,255,255,220); font-size: 13px; font-weight: 600; "
                  "background: rgba(15,15,15,190); border: 2px dashed #29aeaa; border-radius: 10px; }"));
    const qd::view::SliceView* view = d_->viewerGrid_->pane(pane);
    d_->dropZone_->setGeometry(layerDropZoneRect(QRect(view->mapTo(this, QPoint(0, 0)), view->size())));
    d_->dropZone_->show();
    d_->dropZone_->raise();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(seriesMime())) {
        // A series drag whose payload is not one index is refused here already.
        if (parseSeriesPayload(data->data(seriesMime())))
            event->acceptProposedAction();
        return;
    }
    if (data->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    const QMimeData* data = event->mimeData();
    if (sourceWindow(event->source()) != this || !data->hasFormat(seriesMime()) || reconstructionLayout()) {
        showLayerDropZone(-1, false);
        return;
    }
    const QPoint position = event->posF().toPoint();
    const int pane = zoneFrameAt(position);
    if (pane < 0) {
        showLayerDropZone(-1, false);
        return;
    }
    const qd::view::SliceView* view = d_->viewerGrid_->pane(pane);
    const QRect zone = layerDropZoneRect(QRect(view->mapTo(this, QPoint(0, 0)), view->size()));
    showLayerDropZone(pane, zone.contains(position));
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    showLayerDropZone(-1, false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const bool zoneWasVisible = d_->dropZone_ && d_->dropZone_->isVisible();
    showLayerDropZone(-1, false);
    const QMimeData* data = event->mimeData();

    if (data->hasFormat(seriesMime())) {
        const std::optional<int> parsed = parseSeriesPayload(data->data(seriesMime()));
        MainWindow* source = sourceWindow(event->source());
        const MainWindow* owner = source && source != this ? source : this;
        // A payload that is not one index of the sending window's list names
        // no series: the drop is refused rather than read as another series.
        if (!parsed || *parsed < 0 || *parsed >= static_cast<int>(owner->seriesList().size())) {
            event->ignore();
            return;
        }
        const int series = *parsed;
        const QPoint position = event->posF().toPoint();

        if (source == this && !reconstructionLayout() && zoneWasVisible) {
            const int pane = zoneFrameAt(position);
            if (pane >= 0) {
                const qd::view::SliceView* view = d_->viewerGrid_->pane(pane);
                if (layerDropZoneRect(QRect(view->mapTo(this, QPoint(0, 0)), view->size()))
                        .contains(position)) {
                    event->acceptProposedAction();
                    // The chooser is modal: it opens after the drop returned.
                    QTimer::singleShot(0, this, [this, pane, series] { addSeriesAsLayer(pane, series); });
                    return;
                }
            }
        }

        int target = d_->viewerGrid_->activePane();
        if (!reconstructionLayout()) {
            const int under = dropFrameAt(position);
            if (under >= 0)
                target = under;
        }
        event->acceptProposedAction();
        if (source && source != this) {
            showSeriesFrom(source, series, target);
            return;
        }
        showViewerPage();
        d_->viewerGrid_->setActivePane(target);
        runWithBusyFlag([this, series, target] { loadSeries(series, {}, target); });
        return;
    }

    const QStringList paths = localPaths(data);
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openPaths(paths, {}, true);
}

// showSeriesFrom: mainwindow_monitors.cpp.

} // namespace qd::app
