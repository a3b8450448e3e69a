// The menu "3D" and the handlers of the 3D view's signals.
#include "app/volume3d/volume3d_actions.h"

#include "app/mainwindow/status_label.h"
#include "app/volume3d/angio_sentences.h"
#include "app/volume3d/cinematic_panel.h"
#include "app/volume3d/opacity_editor.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"
#include "view/volume/ai_scene.h"
#include "view/volume_view.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <algorithm>

namespace qd::app {
namespace {

struct PresetEntry
{
    int number;
    const char* text;
};

constexpr PresetEntry kPresetEntries[] = {
    {0, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Osso")},
    {1, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Pele")},
    {2, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Angio (contraste)")},
    {3, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Pulmão")},
    {4, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "MIP 3D")},
    {5, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Osso")},
    {6, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Angio")},
    {7, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Pele")},
    {8, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Anatomia")},
    {9, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Pulmão")},
    {10, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Cinematic Cardíaco")},
    {11, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Ultrassom 3D: feto, pele (face e corpo)")},
    {12, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Ultrassom 3D: feto, silhueta")},
    {13, QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Ultrassom 3D: feto, esqueleto")},
};

struct ModeEntry
{
    const char* mode;
    const char* text;
};

constexpr ModeEntry kAngioModes[] = {
    {"vasos", QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Só os vasos")},
    {"vasos_cranio", QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Artérias com crânio translúcido")},
    {"mip", QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "MIP sem osso")},
    {"sem_osso", QT_TRANSLATE_NOOP("qd::app::Volume3dActions",
                                   "Sem osso (coração e vasos, sem costelas, esterno e coluna)")},
    {"osso", QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Só o osso")},
    {"reset", QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Volume inteiro")},
};

constexpr const char* kViewNames[] = {QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Anterior"),
                                      QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Posterior"),
                                      QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Esquerda"),
                                      QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Direita"),
                                      QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Superior"),
                                      QT_TRANSLATE_NOOP("qd::app::Volume3dActions", "Inferior")};

} // namespace

Volume3dActions::Volume3dActions(Volume3dHost host, QObject* parent) : QObject(parent), host_(std::move(host))
{}

Volume3dActions::~Volume3dActions() = default;

qd::view::VolumeView* Volume3dActions::view() const
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    return grid ? grid->volumeView() : nullptr;
}

bool Volume3dActions::is3dOpen() const
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    return grid && grid->volumePaneInUse() && grid->volumeView() && grid->volumeView()->hasVolume();
}

bool Volume3dActions::ensure3dOpen()
{
    if (is3dOpen())
        return true;
    if (QAction* a = host_.volumeRenderingAction ? host_.volumeRenderingAction() : nullptr)
        a->trigger();
    return is3dOpen();
}

void Volume3dActions::showText(const QString& text)
{
    if (StatusLabel* s = host_.status ? host_.status() : nullptr)
        s->showText(text);
}

void Volume3dActions::showPlain(const QString& text)
{
    if (StatusLabel* s = host_.status ? host_.status() : nullptr)
        s->showPlain(text);
}

QAction* Volume3dActions::presetAction(int preset) const
{
    for (QAction* a : presetActions_)
        if (a->data().toInt() == preset)
            return a;
    return nullptr;
}

void Volume3dActions::buildMenu(QMenu* m)
{
    menu_ = m;
    m->clear();
    presets_ = new QActionGroup(this);
    presets_->setExclusive(true);
    for (const PresetEntry& p : kPresetEntries) {
        QAction* a = m->addAction(tr(p.text));
        a->setObjectName(QStringLiteral("preset3d-%1").arg(p.number));
        a->setCheckable(true);
        a->setData(p.number);
        a->setChecked(p.number == 0);
        presets_->addAction(a);
        presetActions_.push_back(a);
        const int number = p.number;
        connect(a, &QAction::triggered, this, [this, number] {
            if (!ensure3dOpen())
                return;
            view()->setPreset(number);
        });
    }
    m->addSeparator();
    smoothing_ = m->addAction(tr("Ultrassom 3D: suavizar granulado"));
    smoothing_->setObjectName(QStringLiteral("suavizarGranulado"));
    smoothing_->setCheckable(true);
    smoothing_->setChecked(true);
    connect(smoothing_, &QAction::toggled, this, [this](bool on) {
        if (qd::view::VolumeView* v = view())
            v->setSmoothUsGrain(on);
    });
    removeTable_ = m->addAction(tr("TC: remover mesa, maca e talas"));
    removeTable_->setObjectName(QStringLiteral("removerMesa"));
    removeTable_->setCheckable(true);
    removeTable_->setChecked(qd::view::removeTableEnabled());
    removeTable_->setToolTip(
        tr("Tira do 3D o que não é o paciente (mesa, colchão, talas, suporte de cabeça). "
           "Desligue se faltar alguma parte do corpo."));
    m->setToolTipsVisible(true);
    connect(removeTable_, &QAction::toggled, this, [this](bool on) {
        if (qd::view::VolumeView* v = view())
            v->setRemoveTable(on);
    });
    lighting_ = m->addAction(tr("Iluminação cinematográfica (sombras e luz global)"));
    lighting_->setObjectName(QStringLiteral("iluminacaoCinematografica"));
    lighting_->setCheckable(true);
    connect(lighting_, &QAction::toggled, this, [this](bool on) {
        qd::view::VolumeView* v = view();
        if (!v || v->cinematicSettings().enabled == on)
            return;
        qd::view::CinematicSettings look = v->cinematicSettings();
        look.enabled = on;
        v->setCineLook(look);
    });
    QAction* clearPins = m->addAction(tr("Apagar pontos fixados"));
    clearPins->setObjectName(QStringLiteral("apagarPontosFixados"));
    connect(clearPins, &QAction::triggered, this, [this] {
        qd::view::VolumeView* v = view();
        if (v && v->pinCount() > 0)
            v->clearPins();
        else
            showText(tr("Nenhum ponto fixado no 3D (use Fixar ponto na barra do 3D)."));
    });
    QAction* clearMeasures = m->addAction(tr("Apagar medidas do 3D"));
    clearMeasures->setObjectName(QStringLiteral("apagarMedidas3d"));
    connect(clearMeasures, &QAction::triggered, this, [this] {
        qd::view::VolumeView* v = view();
        if (!v || v->measureCount() == 0) {
            showText(tr("Nenhuma medida no 3D (use Medir ou Ângulo na barra do 3D)."));
            return;
        }
        // Every measurement at once is asked first.
        QMessageBox box(QMessageBox::Question, tr("Apagar"),
                        tr("Apagar %n medida(s) do 3D?", "", v->measureCount()), QMessageBox::NoButton,
                        host_.window);
        QPushButton* erase = box.addButton(tr("Apagar"), QMessageBox::DestructiveRole);
        box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
        box.setDefaultButton(erase);
        box.exec();
        if (box.clickedButton() == erase && view())
            view()->clearMeasures();
    });
    QMenu* angio = m->addMenu(tr("Angio-TC: remover osso"));
    for (const ModeEntry& e : kAngioModes) {
        QAction* a = angio->addAction(tr(e.text));
        const QString mode = QString::fromLatin1(e.mode);
        a->setObjectName(QStringLiteral("angio-%1").arg(mode));
        connect(a, &QAction::triggered, this, [this, mode] { runAngioCtMode(mode); });
    }
    angio->addSeparator();
    QAction* subtract = angio->addAction(tr("Subtrair a série sem contraste (crânio e pescoço)"));
    QAction* subtractVeins = angio->addAction(tr("Subtrair a sem contraste e tirar as veias (fase venosa)"));
    subtract->setObjectName(QStringLiteral("subtrairSemContraste"));
    subtractVeins->setObjectName(QStringLiteral("subtrairSemContrasteVeias"));
    for (QAction* a : {subtract, subtractVeins}) {
        if (!host_.subtractNonContrast)
            a->setProperty("qdIndisponivel", true);
        const bool veins = a == subtractVeins;
        connect(a, &QAction::triggered, this, [this, veins] { runAngioSubtraction(veins); });
    }
    m->addSeparator();
    for (int i = 0; i < 6; ++i) {
        QAction* a = m->addAction(tr("Visão %1").arg(tr(kViewNames[i])));
        a->setObjectName(QStringLiteral("visao3d-%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] {
            if (ensure3dOpen())
                view()->setStandardView(i);
        });
    }
    QAction* editor = m->addAction(tr("Editor de opacidade..."));
    editor->setObjectName(QStringLiteral("editorOpacidade"));
    connect(editor, &QAction::triggered, this, [this] {
        if (!is3dOpen()) {
            showText(tr("Abra o 3D primeiro (Alt+6 ou Alt+7)."));
            return;
        }
        auto* dialog = new OpacityEditor(view(), host_.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    scissors_ = m->addAction(tr("Tesoura 3D (laço; Shift ao soltar mantém o de dentro)"));
    scissors_->setObjectName(QStringLiteral("tesoura3d"));
    scissors_->setCheckable(true);
    scissors_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+X")));
    connect(scissors_, &QAction::toggled, this, [this](bool on) {
        if (qd::view::VolumeView* v = view())
            v->setScissors(on);
    });
    QAction* undo = m->addAction(tr("Desfazer último corte"));
    undo->setObjectName(QStringLiteral("desfazerCorte"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    connect(undo, &QAction::triggered, this, [this] {
        if (qd::view::VolumeView* v = view())
            v->undoCut();
    });
    QAction* restore = m->addAction(tr("Restaurar volume (tirar cortes)"));
    restore->setObjectName(QStringLiteral("restaurarVolume"));
    connect(restore, &QAction::triggered, this, [this] {
        if (qd::view::VolumeView* v = view())
            v->clearCuts();
    });
    regionOnly_ = m->addAction(tr("Mostrar só a região 3D"));
    regionOnly_->setObjectName(QStringLiteral("mostrarRegiao3d"));
    regionOnly_->setCheckable(true);
    connect(regionOnly_, &QAction::toggled, this,
            [this] { showRegionIn3d(host_.activeSliceView ? host_.activeSliceView() : nullptr); });
    if (host_.window) {
        host_.window->addAction(scissors_);
        host_.window->addAction(undo);
    }
    connect(m, &QMenu::aboutToShow, this, &Volume3dActions::syncMenuChecks);
    connectView(view());
}

void Volume3dActions::syncMenuChecks()
{
    qd::view::VolumeView* v = view();
    if (!v)
        return;
    if (QAction* p = presetAction(v->preset())) {
        const QSignalBlocker block(p);
        p->setChecked(true);
    }
    {
        const QSignalBlocker block(removeTable_);
        removeTable_->setChecked(v->removeTableOn());
    }
    const QSignalBlocker block(lighting_);
    lighting_->setChecked(v->cinematicSettings().enabled);
}

void Volume3dActions::setLastCtaSeparation(vtkImageData* volume, const qd::view::CtaParams& params,
                                           const qd::view::CtaResult& result)
{
    auto s = std::make_shared<Separation>();
    s->volume = volume;
    s->volumeTime = volume ? volume->GetMTime() : 0;
    s->params = params;
    s->result = result;
    lastCtaSeparation_ = std::move(s);
}

void Volume3dActions::runAngioCtMode(const QString& mode)
{
    qd::view::VolumeView* v = view();
    if (!v || !v->hasVolume()) {
        showText(tr("Abra o 3D primeiro (Alt+6 ou Alt+7)."));
        return;
    }
    showText(tr("Separando vasos e osso..."));
    // The status line paints before the separation holds the thread; no
    // click or close runs meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!view())
        return;
    vtkImageData* image = v->volume().image;
    if (lastCtaSeparation_ && lastCtaSeparation_->volume.Get() == image &&
        lastCtaSeparation_->volumeTime == image->GetMTime())
        v->setCtaResult(image, lastCtaSeparation_->params, lastCtaSeparation_->result);
    QString error;
    QJsonObject answer;
    try {
        answer = v->angioReconstruction(mode, qd::view::CtaParams{}, QJsonObject(), &error);
    } catch (const std::bad_alloc&) {
        error = tr("Faltou memória para separar vasos e osso. Feche outras séries e tente de novo.");
    }
    if (answer.isEmpty())
        showPlain(error);
    else if (mode == QLatin1String("reset"))
        showText(QString());
    else
        showText(angioSentence(answer));
}

void Volume3dActions::runAngioSubtraction(bool removeVeins)
{
    if (!host_.subtractNonContrast) {
        if (host_.sayNotAvailable)
            host_.sayNotAvailable();
        return;
    }
    qd::view::VolumeView* v = view();
    if (!v || !v->hasVolume()) {
        showText(tr("Abra o 3D primeiro (Alt+6 ou Alt+7)."));
        return;
    }
    QString error;
    const QJsonObject answer = host_.subtractNonContrast(QStringLiteral("vasos_cranio"), QJsonObject(), -1,
                                                         &error, removeVeins ? -1 : -2);
    if (answer.isEmpty())
        showPlain(error);
    else
        showText(subtractionSentence(answer, removeVeins));
}

void Volume3dActions::showRegionIn3d(qd::view::SliceView* slice)
{
    qd::view::VolumeView* v = view();
    if (!v || !v->hasVolume())
        return;
    vtkImageData* mask = slice ? slice->shownMask() : nullptr;
    const bool same = slice && slice->hasVolume() && slice->volume().image.Get() == v->volume().image.Get();
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    if (same && mask && regionOnly_ && regionOnly_->isChecked() &&
        mask->GetNumberOfPoints() == v->volume().image->GetNumberOfPoints()) {
        vtkImageData* image = v->volume().image;
        for (vtkIdType i = 0; i < mask->GetNumberOfPoints(); ++i)
            if (mask->GetPointData()->GetScalars()->GetComponent(i, 0) != 0.0) {
                const double value = image->GetPointData()->GetScalars()->GetComponent(i, 0);
                lo = any ? std::min(lo, value) : value;
                hi = any ? std::max(hi, value) : value;
                any = true;
            }
    }
    if (!any) {
        v->setMask(nullptr);
        v->setTransferPoints({});
        return;
    }
    const double d = std::max(0.1 * (hi - lo), 20.0);
    v->setMask(mask);
    v->setTransferPoints({{lo - d, 0.0, 0.9, 0.55, 0.4},
                          {lo, 0.5, 0.95, 0.7, 0.55},
                          {hi, 0.8, 1.0, 0.9, 0.8},
                          {hi + d, 0.9, 1.0, 1.0, 1.0}});
}

void Volume3dActions::connectView(qd::view::VolumeView* v)
{
    if (!v || connectedView_ == v)
        return;
    connectedView_ = v;
    using VV = qd::view::VolumeView;
    connect(v, &VV::pinsChanged, this, [this] {
        const int n = view() ? view()->pinCount() : 0;
        if (n > 0)
            showText(tr("%n ponto(s) fixado(s) no 3D.", "", n));
        else
            showText(tr("Pontos fixados apagados."));
    });
    connect(v, &VV::measuresChanged, this, [this](const QString& text) { showPlain(text); });
    connect(v, &VV::problem, this, [this](const QString& text) { showPlain(text); });
    connect(v, &VV::cinematicChanged, this, [this] {
        if (cinePanel_)
            cinePanel_->syncFromView();
        updateCinematicPanel();
        updateCinematicToggle();
    });
    connect(v, &VV::scissorsToggled, this, &Volume3dActions::onScissorsToggled);
    connect(v, &VV::cutsChanged, this, &Volume3dActions::refreshCutButtons);
    connect(v, &VV::lassoDrawing, this, [this](bool drawing) {
        setCutHint(drawing ? tr("Solte para aplicar") : tr("Desenhe o recorte"));
    });
}

void Volume3dActions::onScissorsToggled(bool on)
{
    if (scissors_) {
        const QSignalBlocker block(scissors_);
        scissors_->setChecked(on);
    }
    if (cutButton_) {
        const QSignalBlocker block(cutButton_);
        cutButton_->setChecked(on);
    }
    if (on && view()) {
        session_.start(view()->appliedCutCount());
        view()->setTool(0);
    }
    refreshCutButtons();
    refreshViewBar();
}

void Volume3dActions::refreshCutButtons()
{
    qd::view::VolumeView* v = view();
    if (!v)
        return;
    session_.follow(v->appliedCutCount());
    if (QToolButton* undo = cutBarButton(tr("Desfazer")))
        undo->setEnabled(session_.canUndo(v->appliedCutCount()));
    if (QToolButton* redo = cutBarButton(tr("Refazer")))
        redo->setEnabled(CutSession::canRedo(v->appliedCutCount(), v->cutHistorySize()));
}

void Volume3dActions::selectVolumeTool(int tool)
{
    qd::view::VolumeView* v = view();
    if (!v)
        return;
    if (v->scissorsOn())
        v->setScissors(false);
    v->setTool(tool);
}

void Volume3dActions::selectVolumeMeasureTool(int tool, const QString& status)
{
    selectVolumeTool(tool);
    showText(status);
}

void Volume3dActions::startPinTool()
{
    selectVolumeMeasureTool(3,
                            tr("Fixar ponto: clique na estrutura do 3D; botão direito ou Ctrl/⌘ + clique na "
                               "bolinha apaga. Para voltar a girar, use Girar."));
}

} // namespace qd::app
