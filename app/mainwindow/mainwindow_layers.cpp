// The window's overlay layer over a 2D pane: the subtraction layer (load in
// the background, ordered difference on a worker), its application to the
// panes and the "Adicionar como camada" chooser.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/series/study_card.h"
#include "dicom/load/load_volume.h"
#include "dicom/subtract/subtraction.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace qd::app {
namespace {

struct SubtractionResult
{
    qd::dicom::Volume difference;
    std::string error;
};

// The chooser's buttons: a sign, a title and a subtitle; the labels let the
// clicks through to the button.
QPushButton* choiceButton(QDialog* dialog, const QString& sign, const QString& title, const QString& subtitle,
                          const QString& name)
{
    auto* button = new QPushButton(dialog);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(300, 58);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* signLabel = new QLabel(sign, button);
    signLabel->setProperty("papel", QStringLiteral("sinal"));
    signLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(signLabel);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, button);
    titleLabel->setProperty("papel", QStringLiteral("titulo"));
    auto* subLabel = new QLabel(subtitle, button);
    subLabel->setProperty("papel", QStringLiteral("sub"));
    texts->addWidget(titleLabel);
    texts->addWidget(subLabel);
    row->addLayout(texts, 1);
    for (QLabel* l : {signLabel, titleLabel, subLabel}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setTextFormat(Qt::PlainText);
    }
    return button;
}

QString chooserStyle()
{
    const QString family = uiFontFamily();
    const QString font = family.isEmpty() ? QString() : QStringLiteral("font-family: '%1';").arg(family);
    return QStringLiteral("QDialog { background: #0f0f0f; }"
                          "QPushButton { background: #171717; border: 1px solid rgba(255,255,255,0.10);"
                          " border-radius: 10px; padding: 12px 14px; color: #fafafa; text-align: left; %1 }"
                          "QPushButton:hover { border-color: #585858; background: #212121; }"
                          "QLabel[papel=\"sinal\"] { color: #29AEAA; font-size: 18px; font-weight: 600;"
                          " min-width: 22px; %1 }"
                          "QLabel[papel=\"titulo\"] { color: #fafafa; font-size: 13px; font-weight: 600; %1 }"
                          "QLabel[papel=\"sub\"] { color: rgba(250,250,250,0.6); font-size: 11px; %1 }")
        .arg(font);
}

} // namespace

void MainWindow::subtractLayer(int pane, int series, std::function<void(const QString&)> done)
{
    const auto answer = [](const std::function<void(const QString&)>& callback, const QString& text) {
        if (callback)
            callback(text);
    };
    qd::view::SliceView* view = viewerGrid()->pane(pane);
    if (!view || !view->hasVolume()) {
        answer(done, tr("Quadro sem imagem."));
        return;
    }
    if (series < 0 || series >= static_cast<int>(d_->seriesList_.size())) {
        answer(done, tr("Quadro sem imagem."));
        return;
    }
    const qd::dicom::SeriesInfo info = d_->seriesList_[static_cast<std::size_t>(series)];
    auto loaded = std::make_shared<qd::dicom::Volume>();
    QPointer<qd::view::SliceView> guarded(view);
    QPointer<MainWindow> self(this);

    BackgroundTask::Job job = [info, loaded](const TaskProgress& progress,
                                             std::atomic<bool>& cancel) -> QString {
        *loaded = qd::dicom::loadVolume(info, progress, &cancel);
        if (loaded->image && !cancel.load())
            return {};
        if (cancel.load() && loaded->error.empty())
            loaded->error = tr("Carga da série cancelada.").toStdString();
        loaded->image = nullptr;
        return QString::fromUtf8(loaded->error.c_str());
    };
    auto completion = [self, guarded, loaded, series, done, answer](const QString&) {
        if (!self)
            return;
        if (!loaded->image) {
            QString error = QString::fromUtf8(loaded->error.c_str());
            if (error.isEmpty())
                error = tr("A série não pôde ser carregada.");
            answer(done, error);
            return;
        }
        if (!guarded || !guarded->hasVolume()) {
            answer(done, tr("O quadro mudou durante a carga."));
            return;
        }
        // The difference of a full CT takes seconds: it runs on a worker
        // under the wait cursor, and the pane is checked again afterwards.
        const qd::dicom::Volume paneVolume = guarded->volume();
        const qd::dicom::Volume other = *loaded;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto* watcher = new QFutureWatcher<SubtractionResult>(self);
        // The cursor comes back even when the window goes before the result.
        auto restored = std::make_shared<bool>(false);
        const auto restoreCursor = [restored] {
            if (!std::exchange(*restored, true))
                QApplication::restoreOverrideCursor();
        };
        QObject::connect(watcher, &QObject::destroyed, restoreCursor);
        QObject::connect(
            watcher, &QFutureWatcherBase::finished, self,
            [self, watcher, guarded, paneImage = paneVolume.image, series, done, answer, restoreCursor] {
                restoreCursor();
                const SubtractionResult result = watcher->result();
                watcher->deleteLater();
                if (!guarded || !guarded->hasVolume() || guarded->volume().image != paneImage) {
                    answer(done, tr("O quadro mudou durante a carga."));
                    return;
                }
                self->finishSubtraction(guarded, result.difference, QString::fromUtf8(result.error.c_str()),
                                        series, done);
            });
        watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [other, paneVolume] {
            SubtractionResult r;
            r.difference = qd::dicom::subtractInOrder(other, paneVolume, r.error);
            return r;
        }));
    };
    submitTask(tr("Carregando a série da subtração..."), std::move(job), std::move(completion));
}

void MainWindow::finishSubtraction(qd::view::SliceView* view, const qd::dicom::Volume& difference,
                                   const QString& error, int series,
                                   const std::function<void(const QString&)>& done)
{
    if (!difference.image) {
        showStatusPlain(error);
        if (done)
            done(error.isEmpty() ? tr("Não deu para subtrair essas séries.") : error);
        return;
    }
    qd::view::ViewerGrid* grid = viewerGrid();
    if (d_->layer_.subtraction || (d_->layer_.volume && d_->layer_.volume->image)) {
        for (int i = 0; i < kPanes; ++i)
            if (d_->layer_.panes[std::size_t(i)])
                if (qd::view::SliceView* v = grid->pane(i);
                    v && v->hasFrontLayer()) // overlay layer on the view
                    v->clearFusion();
        d_->layer_.panes.fill(false);
    }
    d_->layer_.subtraction = true;
    d_->layer_.volume = std::make_shared<const qd::dicom::Volume>(difference);
    d_->layer_.seriesIndex = series;
    d_->layer_.name = QString::fromUtf8(difference.description.c_str());
    d_->layer_.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (difference.windowWidth > 0.0) {
        d_->layer_.range = {difference.windowCenter - difference.windowWidth / 2,
                            difference.windowCenter + difference.windowWidth / 2};
    } else {
        const double w = view->windowWidth();
        d_->layer_.range = {-w / 2, w / 2};
    }
    for (int i = 0; i < kPanes; ++i)
        if (grid->pane(i) == view) {
            grid->setActivePane(i);
            break;
        }
    applyOverlayLayer();
    showStatusText(
        tr("Subtração pronta, em camada sobre a série original: %1. Janela › \"Janelar a camada da "
           "frente\" (Alt+W) escolhe qual das duas o arraste janela.")
            .arg(d_->layer_.name.toHtmlEscaped()));
    if (done)
        done(QString());
}

void MainWindow::applyOverlayLayer()
{
    // The panes that carry the layer get its placement, image and name; a
    // subtraction is drawn in opaque grey over its own range.
    qd::view::ViewerGrid* grid = viewerGrid();
    if (!d_->layer_.volume || !d_->layer_.volume->image)
        return;
    std::vector<int> targets;
    if (grid->mprMode())
        targets = {0, 1, 2};
    else
        targets = {grid->activePane()};
    for (int i : targets)
        if (i >= 0 && i < kPanes && grid->pane(i) && grid->pane(i)->hasVolume()) {
            // overlay layer on the view
            qd::view::SliceView* view = grid->pane(i);
            view->setFusionMatrix(d_->layer_.matrix);
            view->setFusionImage(*d_->layer_.volume, d_->layer_.name);
            if (d_->layer_.subtraction) {
                view->setFusionLut(2);
                view->setFusionOpacity(1.0);
                view->setFusionRange(d_->layer_.range[0], d_->layer_.range[1]);
            }
            d_->layer_.panes[std::size_t(i)] = true;
        }
}

void MainWindow::startFusion(int series, std::function<void(bool)> done)
{
    Q_UNUSED(series);
    sayNotAvailable();
    if (done)
        done(false);
}

void MainWindow::addSeriesAsLayer(int pane, int series)
{
    qd::view::ViewerGrid* grid = viewerGrid();
    if (grid->mprMode() || grid->volumePaneInUse() || grid->cinematicMode())
        return;
    const int panes = grid->rows() * grid->columns();
    if (pane < 0 || pane >= panes || series < 0 || series >= static_cast<int>(d_->seriesList_.size()))
        return;
    qd::view::SliceView* view = grid->pane(pane);
    if (!view || !view->hasVolume()) {
        showStatusText(tr("Abra primeiro uma série neste quadro; depois arraste a outra para as camadas."));
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("adicionarCamada"));
    dialog.setWindowTitle(tr("Adicionar como camada"));
    dialog.setStyleSheet(chooserStyle());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    int choice = -1;
    const struct
    {
        QString sign, title, subtitle, name;
        int value;
    } options[] = {
        {QStringLiteral("+"), tr("Fusão"), tr("Sobrepor como camada colorida"), QStringLiteral("camadaFusao"),
         0},
        {QStringLiteral("−"), tr("Subtração"), tr("Comparar removendo a imagem base"),
         QStringLiteral("camadaSubtracao"), 1},
    };
    for (const auto& o : options) {
        QPushButton* button = choiceButton(&dialog, o.sign, o.title, o.subtitle, o.name);
        const int value = o.value;
        connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, value] {
            choice = value;
            dialog.accept();
        });
        layout->addWidget(button);
    }
    if (dialog.exec() != QDialog::Accepted || choice < 0)
        return;
    grid->setActivePane(pane);
    if (choice == 1)
        subtractLayer(pane, series, {});
    else
        startFusion(series, {});
}

} // namespace qd::app
