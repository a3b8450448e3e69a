// The window's overlay layer over a 2D pane: the subtraction layer (load in
// the background, ordered difference on a worker), its application to the
// panes and the "Adicionar como camada" chooser.
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/main_window_p.h"
#include "app/mainwindow/status_label.h"
#include "app/reading/reading_rules.h"
#include "app/series/series_items.h"
#include "app/series/study_card.h"
#include "app/volume3d/volume3d_actions.h"
#include "dicom/geometry/volume_geometry.h"
#include "dicom/load/load_volume.h"
#include "dicom/subtract/subtraction.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QApplication>
#include <QDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>
#include <optional>

namespace qd::app {
namespace {

const QString& unregisteredBadge()
{
    static const QString text = QObject::tr("Fusão sem registro: alinhamento não conferido");
    return text;
}

std::function<bool(QWidget*, const QString&)>& overlayConfirmation()
{
    static std::function<bool(QWidget*, const QString&)> ask;
    return ask;
}

bool askUnregisteredOverlay(QWidget* parent, const QString& question)
{
    if (overlayConfirmation())
        return overlayConfirmation()(parent, question);
    return QMessageBox::question(parent, QObject::tr("Fusão"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// Both series carry a position in the patient and share one frame of
// reference: their coordinates align them.
bool overlayRegistered(const qd::dicom::Volume& base, const qd::dicom::Volume& layer)
{
    return base.hasGeometry && layer.hasGeometry && !base.frameOfReferenceUid.empty() &&
           base.frameOfReferenceUid == layer.frameOfReferenceUid;
}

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

// The patient point at the centre of the slice a pane shows; nothing
// without a volume placed in the patient.
std::optional<std::array<double, 3>> shownPatientPoint(const qd::view::SliceView* v)
{
    if (!v || !v->hasVolume() || !v->volume().hasGeometry || !v->volume().image)
        return std::nullopt;
    double centre[3];
    v->volume().image->GetCenter(centre);
    const int axis = v->axis();
    if (axis < 0 || axis > 2)
        return std::nullopt;
    centre[axis] = v->sliceCoordinate();
    const qd::dicom::Matrix4 m = qd::dicom::volumeToPatient(v->volume());
    std::array<double, 3> p{};
    for (int r = 0; r < 3; ++r)
        p[std::size_t(r)] = m[std::size_t(4 * r)] * centre[0] + m[std::size_t(4 * r + 1)] * centre[1] +
                            m[std::size_t(4 * r + 2)] * centre[2] + m[std::size_t(4 * r + 3)];
    return p;
}

// Moves a pane to its slice nearest to a patient point.
void showSliceNearest(qd::view::SliceView* v, const std::array<double, 3>& p)
{
    if (!v || !v->hasVolume() || !v->volume().hasGeometry)
        return;
    const qd::dicom::Matrix4 m = qd::dicom::invertRigid(qd::dicom::volumeToPatient(v->volume()));
    const int axis = v->axis();
    if (axis < 0 || axis > 2)
        return;
    const std::size_t r = std::size_t(axis);
    const double coordinate = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
    v->setSlice(v->sliceIndexAt(coordinate));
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

void MainWindow::setOverlayConfirmation(std::function<bool(QWidget*, const QString&)> ask)
{
    overlayConfirmation() = std::move(ask);
}

void MainWindow::applyOverlayLayer()
{
    // The panes that carry the layer get its placement, image and name; a
    // subtraction is drawn in opaque grey over its own range. A layer laid
    // without a shared frame of reference keeps its badge on every pane.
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
            view->setNotice(d_->layer_.unregistered ? unregisteredBadge() : QString());
            d_->layer_.panes[std::size_t(i)] = true;
        }
}

std::optional<bool> MainWindow::confirmOverlay(const qd::dicom::Volume& base, const qd::dicom::Volume& layer)
{
    if (overlayRegistered(base, layer))
        return false;
    // Series of different frames of reference (or without a position in the
    // patient) are not aligned by their coordinates: identity would only
    // look aligned. The user decides, and the pane keeps saying so.
    const QString question =
        tr("As duas séries não compartilham o mesmo referencial de posição no paciente, então a sobreposição "
           "não estará alinhada. Sobrepor mesmo assim, sem registro?");
    if (!askUnregisteredOverlay(this, question)) {
        showStatusText(tr("Fusão cancelada: as séries não têm o mesmo referencial."));
        return std::nullopt;
    }
    return true;
}

void MainWindow::startFusion(int series, std::function<void(bool)> done)
{
    const auto answer = [](const std::function<void(bool)>& callback, bool ok) {
        if (callback)
            callback(ok);
    };
    if (series < 0 || series >= static_cast<int>(d_->seriesList_.size())) {
        answer(done, false);
        return;
    }
    qd::view::ViewerGrid* grid = viewerGrid();
    const int pane = grid->activePane();
    const auto nuclear = [](const std::string& m) { return m == "PT" || m == "NM"; };
    if (pane >= 0 && pane < kPanes) {
        const int shown = d_->paneSeries_[std::size_t(pane)];
        if (shown >= 0 && shown < static_cast<int>(d_->seriesList_.size()) && shown != series &&
            nuclear(d_->seriesList_[std::size_t(shown)].modality) &&
            !nuclear(d_->seriesList_[std::size_t(series)].modality)) {
            // The anatomical series goes under, the former PET over it.
            QPointer<MainWindow> self(this);
            loadSeries(
                series,
                [self, shown, done, answer](bool ok) {
                    if (!self)
                        return;
                    if (ok)
                        self->startFusion(shown, done);
                    else
                        answer(done, false);
                },
                pane);
            return;
        }
    }
    const qd::dicom::SeriesInfo info = d_->seriesList_[std::size_t(series)];
    auto loaded = std::make_shared<qd::dicom::Volume>();
    BackgroundTask::Job job = [info, loaded](const TaskProgress& progress,
                                             std::atomic<bool>& cancel) -> QString {
        *loaded = qd::dicom::loadVolume(info, progress, &cancel);
        if (cancel.load())
            loaded->image = nullptr;
        if (loaded->image)
            return tr("Fusão: %1").arg(fromDicomText(info.description));
        return QString::fromUtf8(loaded->error.c_str());
    };
    QPointer<MainWindow> self(this);
    auto completion = [self, loaded, series, done, answer](const QString&) {
        if (!self)
            return;
        qd::view::SliceView* base = self->activeView();
        if (!loaded->image || !base || !base->hasVolume()) {
            answer(done, false);
            return;
        }
        const std::optional<bool> unregistered = self->confirmOverlay(base->volume(), *loaded);
        if (!unregistered) {
            answer(done, false); // the previous layer stays
            return;
        }
        auto& layer = self->d_->layer_;
        qd::view::ViewerGrid* grid = self->viewerGrid();
        if (layer.subtraction) {
            const std::vector<int> targets =
                grid->mprMode() ? std::vector<int>{0, 1, 2} : std::vector<int>{grid->activePane()};
            for (int i : targets)
                if (qd::view::SliceView* v = grid->pane(i); v && v->hasFrontLayer())
                    v->applyDefaultFusionLut();
            layer.subtraction = false;
        }
        // A new layer replaces the old on every pane that showed it.
        for (int i = 0; i < kPanes; ++i)
            if (layer.panes[std::size_t(i)])
                if (qd::view::SliceView* v = grid->pane(i); v && v->hasFrontLayer()) {
                    v->clearFusion();
                    v->setNotice(QString());
                }
        layer.panes.fill(false);
        layer.volume = std::make_shared<const qd::dicom::Volume>(std::move(*loaded));
        layer.seriesIndex = series;
        layer.name = QString::fromStdString(layer.volume->modality);
        layer.matrix = identityMatrix();
        layer.unregistered = *unregistered;
        if (!base->volume().hasGeometry || !layer.volume->hasGeometry)
            self->showStatusText(tr("Uma das séries não traz posição no paciente; a fusão foi sobreposta sem "
                                    "alinhamento."));
        else if (qd::dicom::anyGantryTilt(base->volume(), *layer.volume))
            self->showStatusText(tr("Fusão: gantry inclinado, alinhamento aproximado — conferir."));
        self->applyOverlayLayer();
        answer(done, true);
    };
    submitTask(tr("Carregando a série da fusão..."), std::move(job), std::move(completion));
}

// ------------------------------------------------------------ fusion adjustments

std::vector<qd::view::SliceView*> MainWindow::fusionTargets() const
{
    // The MPR's three planes, else the active pane; only panes that show
    // the window's fusion layer (a subtraction keeps its fixed look).
    std::vector<qd::view::SliceView*> out;
    const qd::view::ViewerGrid* grid = d_->viewerGrid_;
    if (d_->layer_.subtraction)
        return out;
    const std::vector<int> panes =
        grid->mprMode() ? std::vector<int>{0, 1, 2} : std::vector<int>{grid->activePane()};
    for (int i : panes)
        if (qd::view::SliceView* v = grid->pane(i); v && v->hasVolume() && v->hasFrontLayer())
            out.push_back(v);
    return out;
}

void MainWindow::changeFusionOpacity(double delta)
{
    for (qd::view::SliceView* v : fusionTargets())
        v->setFusionOpacity(v->fusionOpacity() + delta);
}

void MainWindow::setFusionColorMap(int mode)
{
    for (qd::view::SliceView* v : fusionTargets())
        v->setFusionLut(mode);
}

void MainWindow::setFusionSuvRange(double suv)
{
    const double s = d_->layer_.volume ? d_->layer_.volume->petSuvFactor : 0.0;
    for (qd::view::SliceView* v : fusionTargets()) {
        if (s > 0.0)
            v->setFusionRange(0.0, suv / s);
        else
            showStatusText(tr("Esta série não traz os dados para calcular o SUV (unidade Bq/ml, peso, dose e "
                              "horários)."));
    }
}

void MainWindow::nudgeFusion(double right, double up, double outOfScreen)
{
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume() || !v->hasFrontLayer()) {
        showStatusText(tr("Não há fusão no viewport ativo."));
        return;
    }
    const auto step = v->screenAxisToWorld(right, up, outOfScreen);
    composeFusionMatrix(translationMatrix(step[0], step[1], step[2]));
}

void MainWindow::rotateFusion(double degrees)
{
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume() || !v->hasFrontLayer()) {
        showStatusText(tr("Não há fusão no viewport ativo."));
        return;
    }
    composeFusionMatrix(v->viewAxisRotation(degrees));
}

void MainWindow::composeFusionMatrix(const std::array<double, 16>& step)
{
    d_->layer_.matrix = multiply(step, d_->layer_.matrix);
    // Every pane that shows the layer follows, not only the targets: panes
    // of one layer never disagree on its registration.
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* v = grid->pane(i);
            v && v->hasFrontLayer() && d_->layer_.panes[std::size_t(i)])
            v->setFusionMatrix(d_->layer_.matrix);
    if (qd::view::SliceView* v = activeView(); v && v->hasFrontLayer())
        v->setFusionMatrix(d_->layer_.matrix);
}

void MainWindow::resetFusionRegistration()
{
    d_->layer_.matrix = identityMatrix();
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* v = d_->viewerGrid_->pane(i);
            v && v->hasFrontLayer() && d_->layer_.panes[std::size_t(i)])
            v->setFusionMatrix(d_->layer_.matrix);
}

void MainWindow::removeFusion()
{
    for (int i = 0; i < kPanes; ++i)
        if (qd::view::SliceView* v = d_->viewerGrid_->pane(i); v && v->hasFrontLayer()) {
            v->clearFusion();
            if (d_->layer_.panes[std::size_t(i)])
                v->setNotice(QString());
        }
    d_->layer_ = OverlayLayer{};
}

void MainWindow::pickFusionSeries()
{
    qd::view::SliceView* v = activeView();
    if (!v || !v->hasVolume()) {
        showStatusText(tr("Abra primeiro a série de base (ex.: a TC) no viewport ativo."));
        return;
    }
    const int pane = d_->viewerGrid_->activePane();
    const int current = pane >= 0 && pane < kPanes ? d_->paneSeries_[std::size_t(pane)] : -1;
    // Only series of this exam: a prior's PET laid over today's CT would
    // look aligned and is not.
    const std::string study = v->volume().studyUid;
    QStringList labels;
    std::vector<int> indices;
    int preselected = -1;
    for (int i = 0; i < static_cast<int>(d_->seriesList_.size()); ++i) {
        const qd::dicom::SeriesInfo& s = d_->seriesList_[std::size_t(i)];
        if (i == current || (!study.empty() && s.studyUid != study))
            continue;
        if (preselected < 0 && (s.modality == "PT" || s.modality == "NM"))
            preselected = static_cast<int>(labels.size());
        labels << tr("%1 — %2 (%3 imagens)")
                      .arg(QString::fromStdString(s.modality), fromDicomText(s.description))
                      .arg(qd::dicom::imageCount(s));
        indices.push_back(i);
    }
    if (labels.isEmpty()) {
        showStatusText(tr("Não há outra série deste estudo para fundir."));
        return;
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, tr("Fusão"), tr("Série para sobrepor:"), labels,
                                                 std::max(preselected, 0), false, &ok);
    if (!ok)
        return;
    const int row = static_cast<int>(labels.indexOf(chosen));
    if (row >= 0)
        startFusion(indices[std::size_t(row)], {});
}

// ------------------------------------------------------------ PET-CT and SUV

void MainWindow::openPetCtLayout()
{
    const int pet = pickPrimarySeries(d_->seriesList_, "PT", {});
    if (pet < 0) {
        showStatusText(tr("PET-CT: este exame não tem série de PET."));
        return;
    }
    const int ct =
        pickPrimarySeries(d_->seriesList_, "CT", d_->seriesList_[std::size_t(pet)].frameOfReferenceUid);
    if (ct < 0) {
        showStatusText(tr("PET-CT: este exame não tem série de TC."));
        return;
    }
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    // The layout opens at the level the reader was looking at, when the
    // series shown shares the exam's frame of reference.
    std::optional<std::array<double, 3>> kept;
    if (const qd::view::SliceView* shown = grid->pane(grid->activePane());
        shown && shown->hasVolume() &&
        shown->volume().frameOfReferenceUid == d_->seriesList_[std::size_t(ct)].frameOfReferenceUid &&
        !shown->volume().frameOfReferenceUid.empty())
        kept = shownPatientPoint(shown);
    if ((grid->mprMode() || grid->volumePaneInUse() || grid->cinematicMode()) && d_->layout1x1_)
        d_->layout1x1_->trigger();
    for (int i = 0; i < kPanes; ++i) {
        cancelPaneLoad(i);
        if (qd::view::SliceView* v = grid->pane(i)) {
            v->clearFusion();
            v->setNotice(QString());
            v->setSlab(0, 0);
        }
    }
    d_->layer_.panes.fill(false);
    applyGridLayout(2, 2);
    if (d_->volume3d_)
        d_->volume3d_->refreshViewBar();
    showViewerPage();

    const auto petWindow = [](qd::view::SliceView* v) {
        const qd::dicom::Volume& pv = v->volume();
        if (const auto top = petTopValue(pv.windowCenter, pv.windowWidth, pv.petSuvFactor); top && *top > 0)
            v->setWindowLevel(*top, *top / 2);
        if (!v->inverted())
            v->toggleInvert();
        v->setWhiteBackground(true);
    };
    QPointer<MainWindow> self(this);
    // The four loads are chained: each starts from the completion of the
    // one before, and a failure ends the chain where it stands.
    loadSeries(
        pet,
        [self, pet, ct, petWindow, kept](bool ok) {
            if (!self || !ok)
                return;
            qd::view::SliceView* mip = self->viewerGrid()->pane(0);
            mip->setOrientation(1);
            mip->setSlice(mip->sliceCount() / 2);
            double thickness = 4.0;
            if (const qd::dicom::Volume& v = mip->volume(); v.image) {
                int dims[3];
                double spacing[3];
                v.image->GetDimensions(dims);
                v.image->GetSpacing(spacing);
                thickness = std::hypot(std::abs(spacing[0]) * dims[0], std::abs(spacing[1]) * dims[1]) + 4.0;
            }
            mip->setSlab(1, thickness);
            petWindow(mip);
            mip->setRotatingMip(true);
            mip->resetView();
            self->loadSeries(
                pet,
                [self, pet, ct, petWindow, kept](bool ok) {
                    if (!self || !ok)
                        return;
                    petWindow(self->viewerGrid()->pane(1));
                    self->loadSeries(
                        ct,
                        [self, pet, ct, kept](bool ok) {
                            if (!self || !ok)
                                return;
                            self->loadSeries(
                                ct,
                                [self, pet, kept](bool ok) {
                                    if (!self || !ok)
                                        return;
                                    self->finishPetCtLayout(pet);
                                    qd::view::ViewerGrid* g = self->viewerGrid();
                                    if (kept && g->pane(2)->hasVolume()) {
                                        showSliceNearest(g->pane(2), *kept);
                                        g->syncFromPane(2);
                                    }
                                },
                                2);
                        },
                        3);
                },
                1);
        },
        0);
}

void MainWindow::finishPetCtLayout(int pet)
{
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    qd::view::SliceView* petPane = grid->pane(1);
    qd::view::SliceView* fused = grid->pane(2);
    if (!petPane->hasVolume() || !fused->hasVolume())
        return;
    const std::optional<bool> unregistered = confirmOverlay(fused->volume(), petPane->volume());
    if (unregistered) {
        auto& layer = d_->layer_;
        layer = OverlayLayer{};
        layer.volume = std::make_shared<const qd::dicom::Volume>(petPane->volume());
        layer.seriesIndex = pet;
        layer.name = QStringLiteral("PT");
        layer.unregistered = *unregistered;
        fused->setFusionMatrix(layer.matrix);
        fused->setFusionImage(*layer.volume, layer.name);
        fused->applyDefaultFusionLut();
        const qd::dicom::Volume& pv = *layer.volume;
        if (const auto top = petTopValue(pv.windowCenter, pv.windowWidth, pv.petSuvFactor); top && *top > 0)
            fused->setFusionRange(0.0, *top);
        layer.panes[2] = true;
    }
    for (int i : {1, 2, 3})
        grid->pane(i)->resetView();
    grid->setActivePane(2);
    grid->syncFromPane(2);
    shareSuvSource();
    if (unregistered) {
        // The fused pane names its PET layer and where its SUV comes from:
        // the layer itself, or the PET that lends the PET pane its SUV.
        const auto& layer = d_->layer_;
        QStringList lines;
        if (layer.unregistered)
            lines << unregisteredBadge();
        QString petName = fromDicomText(layer.volume->description);
        if (petName.isEmpty())
            petName = layer.name;
        lines << tr("PET: %1").arg(petName);
        const QString suvSource = layer.volume->petSuvFactor > 0.0 ? petName : petPane->suvSourceName();
        if (!suvSource.isEmpty())
            lines << tr("SUV calculado pela série %1").arg(suvSource);
        fused->setNotice(lines.join(QLatin1Char('\n')));
    }
    showStatusText(
        tr("PET-CT: gire o MIP com a roda ou arrastando para os lados; uma ROI no MIP mostra o SUV "
           "máx. Fusão, PET e TC no mesmo nível."));
}

void MainWindow::shareSuvSource()
{
    // A PET pane without SUV data of its own reads SUV through a PET that
    // has it, of the same study and the same frame of reference, with a
    // position in the patient: never merely the PET shown last.
    qd::view::ViewerGrid* grid = d_->viewerGrid_;
    std::vector<const qd::view::SliceView*> sources;
    for (int i = 0; i < kPanes; ++i)
        if (const qd::view::SliceView* v = grid->pane(i);
            v && v->hasVolume() && v->volume().modality == "PT" && v->volume().petSuvFactor > 0.0)
            sources.push_back(v);
    for (int i = 0; i < kPanes; ++i) {
        qd::view::SliceView* v = grid->pane(i);
        if (!v)
            continue;
        const qd::dicom::Volume* source = nullptr;
        QString name;
        if (v->hasVolume() && v->volume().modality == "PT" && v->volume().petSuvFactor <= 0.0) {
            const auto fits = [&](const qd::dicom::Volume& s) {
                return s.image && s.petSuvFactor > 0.0 && s.studyUid == v->volume().studyUid &&
                       overlayRegistered(v->volume(), s);
            };
            for (const qd::view::SliceView* other : sources)
                if (fits(other->volume())) {
                    source = &other->volume();
                    name = fromDicomText(other->volume().description);
                    break;
                }
            if (!source && d_->petVolume_ && fits(*d_->petVolume_)) {
                source = d_->petVolume_.get();
                name = fromDicomText(d_->petVolume_->description);
            }
        }
        if (source)
            v->setSuvSource(*source, name.isEmpty() ? QStringLiteral("PT") : name);
        else if (v->suvSourceFactor() > 0.0)
            v->setSuvSource(qd::dicom::Volume{}, QString());
    }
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
