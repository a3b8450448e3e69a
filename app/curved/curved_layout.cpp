// The curved layout: entering and leaving it, the marking and measuring bars,
// the reformat with its rotation and stretch, the cross-sections and their
// lines, and the screens saved as secondary-capture series of the study.
#include "app/curved/curved_layout.h"

#include "dicom/series_info.h"
#include "dicom/volume.h"
#include "dicom/write/capture_series.h"
#include "view/slice_view.h"
#include "view/viewer_grid.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <cmath>
#include <memory>

namespace qd::app {

namespace {

constexpr int kPlanePane = 0;
constexpr int kReformatPane = 1;
constexpr int kFirstCutPane = 2;
constexpr int kCurveTool = 9;
constexpr int kDistanceTool = 3;
constexpr int kWindowTool = 0;

const std::array<std::array<double, 3>, 3> kCutColours = {
    {{0.94, 0.27, 0.27}, {0.66, 0.33, 0.97}, {0.98, 0.80, 0.08}}};

const char* const kButtonStyle =
    "QPushButton { color: white; background: rgba(0,0,0,0.6); border: 1px solid rgba(255,255,255,0.35); "
    "border-radius: 10px; padding: 3px 10px; font-size: 11px; font-weight: bold; } "
    "QPushButton:hover { border-color: #585858; }";
const char* const kAccentStyle =
    "QPushButton { color: white; background: rgba(31,127,124,0.85); border: none; border-radius: 10px; "
    "padding: 3px 10px; font-size: 11px; font-weight: bold; } QPushButton:hover { background: #1f7f7c; }";
const char* const kToggleExtra =
    " QPushButton:checked { background: rgba(31,127,124,0.85); border-color: #29aeaa; }";

QPushButton* barButton(QWidget* bar, const QString& text, const QString& tooltip, const QString& style)
{
    auto* b = new QPushButton(text, bar);
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(style);
    bar->layout()->addWidget(b);
    return b;
}

} // namespace

qd::dicom::CaptureImage toCaptureImage(const QImage& image)
{
    qd::dicom::CaptureImage out;
    if (image.isNull())
        return out;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    out.width = rgb.width();
    out.height = rgb.height();
    const std::size_t row = static_cast<std::size_t>(rgb.width()) * 3;
    out.rgb.resize(row * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), row, out.rgb.data() + row * static_cast<std::size_t>(y));
    return out;
}

// ------------------------------------------------------------ marking bar

CurvoBar::CurvoBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("curvoBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#curvoBar { background: rgba(0,0,0,0.45); border-radius: 12px; }"));
    setCursor(Qt::OpenHandCursor);
    setToolTip(tr("Arraste pela alça para mover estes botões dentro do quadro"));
    if (parent)
        parent->installEventFilter(this);
}

CurvoBar::~CurvoBar() = default;

bool CurvoBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        QTimer::singleShot(0, this, [this] { placeCurvoBar(this); });
    return QWidget::eventFilter(watched, event);
}

void CurvoBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        grabOffset_ = event->pos();
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void CurvoBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        userPosition_ = mapToParent(event->pos()) - grabOffset_;
        movedByUser_ = true;
        placeCurvoBar(this);
    }
    event->accept();
}

void CurvoBar::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void CurvoBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { placeCurvoBar(this); });
}

void placeCurvoBar(QWidget* bar)
{
    auto* box = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    QWidget* parent = bar ? bar->parentWidget() : nullptr;
    if (!box || !parent)
        return;
    const auto lay = [&](QBoxLayout::Direction direction) {
        box->setDirection(direction);
        box->activate();
        bar->adjustSize();
    };
    lay(QBoxLayout::LeftToRight);
    if (parent->width() < bar->width() + 17)
        lay(QBoxLayout::TopToBottom);
    auto* curvo = qobject_cast<CurvoBar*>(bar);
    QPoint wanted = curvo && curvo->movedByUser() ? curvo->userPosition()
                                                  : QPoint(parent->width() - bar->width() - 24, 132);
    const auto clampTo = [](int value, int room) { return std::clamp(value, 4, room < 9 ? 4 : room - 4); };
    wanted.setX(clampTo(wanted.x(), parent->width() - bar->width()));
    wanted.setY(clampTo(wanted.y(), parent->height() - bar->height()));
    bar->move(wanted);
}

// ------------------------------------------------------------ the layout

CurvedLayout::CurvedLayout(CurvedLayoutHost host, QObject* parent) : QObject(parent), host_(std::move(host))
{}

CurvedLayout::~CurvedLayout() = default;

qd::view::SliceView* CurvedLayout::pane(int index) const
{
    qd::view::ViewerGrid* grid = host_.grid ? host_.grid() : nullptr;
    return grid ? grid->pane(index) : nullptr;
}

QString CurvedLayout::seriesUidOf(int seriesIndex) const
{
    const auto& list = host_.seriesList();
    if (seriesIndex < 0 || seriesIndex >= static_cast<int>(list.size()))
        return {};
    return QString::fromStdString(list[static_cast<std::size_t>(seriesIndex)].seriesUid);
}

const CurveRecord* CurvedLayout::rememberedCurve(const QString& seriesUid) const
{
    const auto it = rememberedCurves_.constFind(seriesUid);
    return it == rememberedCurves_.constEnd() ? nullptr : &it.value();
}

void CurvedLayout::wirePanes()
{
    if (wired_)
        return;
    wired_ = true;
    qd::view::ViewerGrid* grid = host_.grid();
    for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i) {
        qd::view::SliceView* view = grid->pane(i);
        if (!view)
            continue;
        connect(view, &qd::view::SliceView::crossSectionsRequested, this, [this, grid, i] {
            grid->setActivePane(i);
            openCurvedLayout();
        });
    }
    if (qd::view::SliceView* plane = grid->pane(kPlanePane)) {
        connect(plane, &qd::view::SliceView::curveChanged, this, [this] {
            if (active_)
                updateCurvedLayout();
        });
        connect(plane, &qd::view::SliceView::curveFinished, this, [this] {
            if (!active_)
                return;
            updateCurvedLayout();
            host_.showText(
                droppedNote_ +
                tr("MPR curvo pronto: a marcação parou. Arraste qualquer ponto para ajustar a curva; "
                   "para outra curva, \"Iniciar marcação\" ou o botão Curvo de novo."));
        });
    }
    for (int k = 0; k < 3; ++k)
        if (qd::view::SliceView* cut = grid->pane(kFirstCutPane + k))
            connect(cut, &qd::view::SliceView::sliceChanged, this, [this](int, int) {
                if (active_ && cutLinesShown_)
                    drawCutLines();
            });
}

void CurvedLayout::openCurvedLayout()
{
    qd::view::ViewerGrid* grid = host_.grid();
    qd::view::SliceView* source = grid ? grid->activeView() : nullptr;
    if (!source || !source->hasVolume() || source->sliceCount() < 2) {
        host_.showText(tr("Abra uma série com várias imagens (TC ou RM em volume) no quadro ativo."));
        return;
    }
    if (active_ && grid->activePane() == kPlanePane) {
        startCurveMarking();
        return;
    }
    // From a cut pane the user asks for that cut's plane: the series' last
    // curve (kept when leaving below) is not put back over it.
    const bool fromCut =
        active_ && grid->activePane() >= kFirstCutPane && grid->activePane() <= kFirstCutPane + 2;
    int series = host_.paneSeries(grid->activePane());
    // A cut pane shows the marked series on another plane: it stays that series.
    if (series < 0 && active_ && pane(kPlanePane) && !source->volume().seriesUid.empty() &&
        pane(kPlanePane)->volume().seriesUid == source->volume().seriesUid)
        series = host_.paneSeries(kPlanePane);
    leaveCurvedLayout();
    const qd::dicom::Volume volume = source->volume();
    const QString name = source->seriesLabel();
    const int axis = source->axis();
    const auto matrix = source->resliceMatrix();
    const int slice = source->sliceIndex();
    const double width = source->windowWidth();
    const double centre = source->windowLevel();
    for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
        host_.cancelPaneLoad(i);
    if (host_.modeOn())
        host_.leaveMode();
    if (!grid->applyLayoutPreset(QStringLiteral("abc")))
        return;
    qd::view::SliceView* plane = pane(kPlanePane);
    if (plane->volume().image != volume.image)
        plane->setVolume(volume, name);
    plane->setOrientation(axis);
    plane->setResliceMatrix(matrix);
    plane->setSlice(slice);
    // The plane is fitted to its new pane: a zoom made in another layout
    // would cut the body off in this narrower one.
    plane->resetView();
    plane->setWindowLevel(width, centre);
    host_.setPaneSeries(kPlanePane, series);
    for (int i = kReformatPane; i <= kFirstCutPane + 2; ++i) {
        if (auto* v = pane(i))
            v->clear();
        host_.setPaneSeries(i, -1);
    }
    grid->setActivePane(kPlanePane);
    active_ = true;
    // The cut panes show the same series on other planes: linked scrolling
    // would move the marked plane off its slice whenever a cut moves.
    linkedScrollingBefore_ = grid->linkedScrolling();
    grid->setLinkedScrolling(false);
    plane->setCurveMode(true);
    for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
        if (auto* v = pane(i))
            v->setCurveLocked(i != kPlanePane);
    host_.checkTool(kCurveTool);
    if (!curvoBar_)
        makeCurvoBar(plane);
    placeCurvoBar(curvoBar_);
    curvoBar_->show();
    curvoBar_->raise();
    if (host_.refreshViewBar)
        host_.refreshViewBar();
    emit entered();

    const CurveRecord* record = fromCut ? nullptr : rememberedCurve(seriesUidOf(series));
    if (!record || record->points.size() < 2) {
        host_.showText(
            tr("MPR curvo: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; a "
               "reconstrução se alinha a cada ponto e os cortes A, B e C acompanham. Duplo clique ou "
               "Enter termina."));
        return;
    }
    const CurveRecord kept = *record;
    plane->setOrientation(kept.viewAxis);
    plane->setResliceMatrix(kept.resliceMatrix);
    plane->setSlice(kept.curveSlice);
    plane->resetView();
    plane->setCurveState({kept.points, kept.curveAxis, kept.curveSlice, kept.pointSlices});
    host_.showText(
        tr("MPR curvo: a última reconstrução desta série voltou. Arraste os pontos, continue clicando "
           "ou apague a curva para começar outra."));
}

void CurvedLayout::startCurveMarking()
{
    if (!active_)
        return;
    host_.grid()->setActivePane(kPlanePane);
    if (auto* plane = pane(kPlanePane))
        plane->cancelCurve();
    host_.checkTool(kCurveTool);
    host_.showText(
        tr("Nova marcação: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; "
           "duplo clique ou Enter termina."));
}

void CurvedLayout::leaveCurvedLayout()
{
    if (!active_)
        return;
    active_ = false;
    if (qd::view::ViewerGrid* grid = host_.grid())
        grid->setLinkedScrolling(linkedScrollingBefore_);
    qd::view::SliceView* plane = pane(kPlanePane);
    qd::view::SliceView* reformat = pane(kReformatPane);
    for (auto* v : {plane, reformat})
        if (v)
            v->setOverlayContours({});
    for (int i = 0; i < qd::view::ViewerGrid::kPaneCount; ++i)
        if (auto* v = pane(i))
            v->setCurveLocked(false);
    if (measuringBar_)
        measuringBar_->hide();
    if (curvoBar_)
        curvoBar_->hide();
    if (plane) {
        const QString uid = seriesUidOf(host_.paneSeries(kPlanePane));
        if (!uid.isEmpty()) {
            const qd::view::CurveState state = plane->curveState();
            if (state.points.size() < 2) {
                rememberedCurves_.remove(uid);
            } else {
                CurveRecord record;
                record.points = state.points;
                record.curveAxis = state.plane;
                record.curveSlice = state.slice;
                record.pointSlices = state.slices;
                record.viewAxis = plane->axis();
                record.resliceMatrix = plane->resliceMatrix();
                rememberedCurves_.insert(uid, record);
            }
        }
        plane->setCurveMode(false);
        plane->clearCurve();
        if (plane->tool() == kCurveTool)
            host_.checkTool(kWindowTool);
    }
    if (reformat) {
        if (!reformat->measurements().empty())
            host_.showText(droppedMeasurementsNote());
        reformat->replaceMeasurements({});
        // Undo must not bring them back over whatever the pane shows next.
        reformat->clearUndoHistory();
    }
}

QString CurvedLayout::droppedMeasurementsNote() const
{
    const auto* reformat = pane(kReformatPane);
    const int n = reformat ? static_cast<int>(reformat->measurements().size()) : 0;
    return tr("%n medida(s) do MPR curvo apagada(s): foram feitas em outra reconstrução.", nullptr, n);
}

bool CurvedLayout::mayDropMeasurements()
{
    const auto* reformat = pane(kReformatPane);
    if (!reformat || reformat->measurements().empty() || !host_.confirm)
        return true;
    const int n = static_cast<int>(reformat->measurements().size());
    return host_.confirm(tr(
        "A reconstrução vai mudar e %n medida(s) do MPR curvo será(ão) apagada(s). Continuar?", nullptr, n));
}

void CurvedLayout::showReformat(const qd::dicom::Volume& reformat, double width, double centre,
                                bool keepCamera)
{
    qd::view::SliceView* view = pane(kReformatPane);
    // Only a zoom or pan made by hand is kept: while the pane still fits its
    // picture, a reformat that grew with each clicked point is fitted again.
    keepCamera = keepCamera && !view->fitFlag();
    double focal[3] = {0, 0, 0};
    double scale = 0;
    if (keepCamera) {
        vtkCamera* camera = view->renderer()->GetActiveCamera();
        camera->GetFocalPoint(focal);
        scale = camera->GetParallelScale();
    }
    view->setVolume(reformat, tr("MPR curvo"));
    // The picture is another geometry: no undo may bring back measurements
    // drawn on the previous one.
    view->clearUndoHistory();
    view->setWindowLevel(width, centre);
    if (keepCamera)
        view->setCameraFocus(qd::view::Point3{focal[0], focal[1], focal[2]}, scale);
}

void CurvedLayout::updateCurvedLayout()
{
    if (!active_)
        return;
    qd::view::SliceView* plane = pane(kPlanePane);
    qd::view::SliceView* reformat = pane(kReformatPane);
    if (!plane || !reformat)
        return;
    qd::view::CurvedMprState state = plane->curvedMprState();
    droppedNote_.clear();
    if (!state.volume.image || state.path.size() < 2) {
        for (int i = kReformatPane; i <= kFirstCutPane + 2; ++i)
            if (auto* v = pane(i))
                v->clear();
        if (measuringBar_)
            measuringBar_->hide();
        return;
    }
    const double width = plane->windowWidth();
    const double centre = plane->windowLevel();
    state.rotation = rotation_;
    state.stretched = stretched_;
    const qd::dicom::Volume built = qd::view::makeCurvedMpr(state, 0.0);
    if (!built.image)
        return;
    const QString dropped = reformat->measurements().empty() ? QString() : droppedMeasurementsNote();
    droppedNote_ = dropped.isEmpty() ? QString() : dropped + QStringLiteral("<br>");
    showReformat(built, width, centre, reformat->hasVolume() && reformat->sliceCount() == 1);
    if (!measuringBar_)
        makeMeasuringBar(reformat);
    measuringBar_->show();
    placeCurvoBar(measuringBar_);
    measuringBar_->raise();

    const auto& path = state.stretched && state.flatPath.size() >= 2 ? state.flatPath : state.path;
    const auto placement = placeCuts(path, state.normal);
    if (!placement) {
        if (!dropped.isEmpty())
            host_.showText(dropped);
        return;
    }
    static const char* const kNames[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        qd::view::SliceView* view = pane(kFirstCutPane + k);
        if (!view)
            continue;
        const CurvedCut& cut = placement->cuts[static_cast<std::size_t>(k)];
        if (view->volume().image != state.volume.image)
            view->setVolume(state.volume, tr("Corte %1").arg(QLatin1String(kNames[k])));
        view->setOrientation(2);
        view->setResliceMatrix(cutMatrix(cut));
        view->setSlice(view->sliceIndexAt(dot(cut.tangent, cut.point)));
        view->setWindowLevel(width, centre);
        const CurvePoint3 y = cutAxisY(cut);
        const double ratio = view->width() > 0 ? static_cast<double>(view->height()) / view->width() : 1.0;
        view->setCameraFocus(
            qd::view::Point3{dot(cut.axisX, cut.point), dot(y, cut.point), dot(cut.tangent, cut.point)},
            std::max(40.0 * ratio, 40.0));
    }
    cuts_ = placement->cuts;
    drawCutLines();
    QString text =
        tr("Cortes transversais: caminho de %1 mm; A-B %2 mm, B-C %2 mm. Continue clicando para alinhar; "
           "duplo clique ou Enter termina.")
            .arg(placement->length, 0, 'f', 0)
            .arg(placement->spacing, 0, 'f', 0);
    if (!dropped.isEmpty())
        text = dropped + QStringLiteral("<br>") + text;
    host_.showText(text);
}

void CurvedLayout::rebuildCurvedMpr()
{
    if (!active_)
        return;
    qd::view::SliceView* plane = pane(kPlanePane);
    qd::view::SliceView* reformat = pane(kReformatPane);
    if (!plane || !reformat || !reformat->hasVolume())
        return;
    qd::view::CurvedMprState state = plane->curvedMprState();
    if (!state.volume.image || state.path.size() < 2)
        return;
    state.rotation = rotation_;
    state.stretched = stretched_;
    const double width = reformat->windowWidth();
    const double centre = reformat->windowLevel();
    const qd::dicom::Volume built = qd::view::makeCurvedMpr(state, 0.0);
    if (!built.image)
        return;
    showReformat(built, width, centre, true);
    drawCutLines();
    if (measuringBar_)
        measuringBar_->raise();
    host_.showText(
        tr("MPR curvo %1, girado %2°. A roda do mouse no quadro gira a reconstrução em torno da curva.")
            .arg(stretched_ ? tr("esticado") : tr("como marcado"))
            .arg(rotation_, 0, 'f', 0));
}

void CurvedLayout::rotateBy(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    rotationRemainder_ += degrees;
    const double whole = std::trunc(rotationRemainder_);
    if (whole == 0.0)
        return;
    if (!mayDropMeasurements()) {
        rotationRemainder_ = 0.0;
        return;
    }
    rotationRemainder_ -= whole;
    rotation_ = std::remainder(rotation_ + whole, 360.0);
    rebuildCurvedMpr();
}

void CurvedLayout::setStretched(bool on)
{
    if (on != stretched_ && mayDropMeasurements()) {
        stretched_ = on;
        rebuildCurvedMpr();
    }
    if (stretchButton_ && stretchButton_->isChecked() != stretched_) {
        const QSignalBlocker block(stretchButton_);
        stretchButton_->setChecked(stretched_);
    }
}

void CurvedLayout::setCutLinesShown(bool on)
{
    cutLinesShown_ = on;
    if (linesButton_ && linesButton_->isChecked() != on) {
        const QSignalBlocker block(linesButton_);
        linesButton_->setChecked(on);
    }
    drawCutLines();
}

void CurvedLayout::drawCutLines()
{
    std::vector<qd::view::ContourSegment> onPlane;
    std::vector<qd::view::ContourSegment> onReformat;
    qd::view::SliceView* plane = pane(kPlanePane);
    qd::view::SliceView* reformat = pane(kReformatPane);
    if (active_ && cutLinesShown_) {
        double bounds[6] = {0, 0, 0, 0, 0, 0};
        const bool hasReformat = reformat && reformat->hasVolume() && reformat->volume().image;
        if (hasReformat)
            reformat->volume().image->GetBounds(bounds);
        for (int k = 0; k < 3; ++k) {
            const CurvedCut& cut = cuts_[static_cast<std::size_t>(k)];
            qd::view::SliceView* view = pane(kFirstCutPane + k);
            if (!cut.valid || !view || !view->hasVolume())
                continue;
            const qd::view::Point3 c = view->currentSlicePosition();
            const double h =
                dot(cut.tangent, {c[0] - cut.point[0], c[1] - cut.point[1], c[2] - cut.point[2]});
            const CurvePoint3 q = cutPointAt(cut, h);
            qd::view::ContourSegment line;
            for (int i = 0; i < 3; ++i) {
                line.p0[i] = q[i] - 30.0 * cut.axisX[i];
                line.p1[i] = q[i] + 30.0 * cut.axisX[i];
            }
            line.colour = kCutColours[static_cast<std::size_t>(k)];
            onPlane.push_back(line);
            if (hasReformat) {
                const double x = bounds[0] + cut.arcPosition + h;
                qd::view::ContourSegment across;
                across.p0 = {x, bounds[2], bounds[4]};
                across.p1 = {x, bounds[3], bounds[4]};
                across.colour = line.colour;
                onReformat.push_back(across);
            }
        }
    }
    if (plane)
        plane->setOverlayContours(std::move(onPlane));
    if (reformat)
        reformat->setOverlayContours(std::move(onReformat));
}

void CurvedLayout::makeCurvoBar(qd::view::SliceView* plane)
{
    curvoBar_ = new CurvoBar(plane);
    auto* box = new QBoxLayout(QBoxLayout::LeftToRight, curvoBar_);
    box->setContentsMargins(6, 4, 6, 4);
    box->setSpacing(6);
    auto* handle = new QLabel(QStringLiteral("⠿"), curvoBar_);
    handle->setStyleSheet(QStringLiteral(
        "color: rgba(255,255,255,0.7); font-size: 15px; font-weight: bold; background: transparent;"));
    handle->setAlignment(Qt::AlignCenter);
    box->addWidget(handle);
    const QString style = QString::fromLatin1(kButtonStyle);
    QPushButton* start =
        barButton(curvoBar_, tr("Iniciar marcação"),
                  tr("Começa uma nova curva: clique ponto a ponto ao longo da estrutura; duplo "
                     "clique ou Enter termina (também pelo botão Curvo)"),
                  QString::fromLatin1(kAccentStyle));
    connect(start, &QPushButton::clicked, this, &CurvedLayout::startCurveMarking);
    QPushButton* undo =
        barButton(curvoBar_, tr("Desfazer ponto"),
                  tr("Apaga o último ponto da curva (%1, Delete)")
                      .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)),
                  style);
    connect(undo, &QPushButton::clicked, this, [this] {
        if (auto* p = pane(kPlanePane))
            p->removeLastCurvePoint();
    });
    QPushButton* clear =
        barButton(curvoBar_, tr("Apagar curva"),
                  tr("Apaga todos os pontos (%1)")
                      .arg(QKeySequence(QStringLiteral("Ctrl+D")).toString(QKeySequence::NativeText)),
                  style);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (auto* p = pane(kPlanePane))
            p->clearCurve();
    });
    QPushButton* leave =
        barButton(curvoBar_, tr("Sair do Curvo"),
                  tr("Volta à série em tela cheia; a última curva desta série fica guardada para "
                     "quando reabrir o Curvo"),
                  style);
    leave->setObjectName(QStringLiteral("sairDoCurvo"));
    connect(leave, &QPushButton::clicked, this, [this] { host_.chooseSinglePane(); });
}

QPushButton* CurvedLayout::addCurvedBarButton(const QString& text, const QString& tooltip,
                                              const QString& style)
{
    return barButton(measuringBar_, text, tooltip, style);
}

void CurvedLayout::makeMeasuringBar(qd::view::SliceView* reformat)
{
    measuringBar_ = new QWidget(reformat);
    measuringBar_->setObjectName(QStringLiteral("barraMprCurvo"));
    auto* box = new QHBoxLayout(measuringBar_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    const QString style = QString::fromLatin1(kButtonStyle);
    const QString toggle = style + QString::fromLatin1(kToggleExtra);
    connect(addCurvedBarButton(tr("Medir"), tr("Régua no MPR curvo: clique e arraste para medir distâncias"),
                               style),
            &QPushButton::clicked, this, [this] {
                host_.grid()->setActivePane(kReformatPane);
                host_.checkTool(kDistanceTool);
            });
    connect(addCurvedBarButton(tr("Desfazer medida"), tr("Apaga a última medida do MPR curvo"), style),
            &QPushButton::clicked, this, [this] {
                if (auto* v = pane(kReformatPane))
                    v->deleteSelectedMeasurement();
            });
    connect(addCurvedBarButton(tr("Apagar medidas"), tr("Apaga todas as medidas do MPR curvo"), style),
            &QPushButton::clicked, this, [this] {
                if (auto* v = pane(kReformatPane))
                    v->clearMeasurements();
            });
    stretchButton_ = addCurvedBarButton(tr("Esticar"),
                                        tr("Mostra o MPR curvo esticado: a curva achatada no plano, sem os "
                                           "desníveis das fatias em que cada ponto "
                                           "foi marcado. Desligado, a imagem segue a curva como foi marcada. "
                                           "A roda do mouse no quadro gira a "
                                           "reconstrução em torno da curva."),
                                        toggle);
    stretchButton_->setObjectName(QStringLiteral("esticarMprCurvo"));
    stretchButton_->setCheckable(true);
    stretchButton_->setChecked(stretched_);
    connect(stretchButton_, &QPushButton::toggled, this, &CurvedLayout::setStretched);
    linesButton_ = addCurvedBarButton(tr("Linhas"),
                                      tr("Mostra no plano e no MPR curvo onde estão os cortes A (vermelho), "
                                         "B (roxo) e C (amarelo) dos quadros da "
                                         "direita; acompanham a rolagem de cada um"),
                                      toggle);
    linesButton_->setObjectName(QStringLiteral("linhasMprCurvo"));
    linesButton_->setCheckable(true);
    linesButton_->setChecked(cutLinesShown_);
    connect(linesButton_, &QPushButton::toggled, this, &CurvedLayout::setCutLinesShown);
    QPushButton* save = addCurvedBarButton(tr("Criar séries"),
                                           tr("Salva cada quadro (plano, MPR curvo, cortes A, B e C) como "
                                              "uma série DICOM e mais uma série com a tela "
                                              "inteira do módulo"),
                                           QString::fromLatin1(kAccentStyle));
    save->setObjectName(QStringLiteral("criarSeriesMprCurvo"));
    connect(save, &QPushButton::clicked, this, &CurvedLayout::saveCurvoSeries);
    // The wheel over the reformat turns it.
    reformat->installEventFilter(this);
}

bool CurvedLayout::eventFilter(QObject* watched, QEvent* event)
{
    // The measuring bar stays inside the reformat's pane when it changes size.
    if (event->type() == QEvent::Resize && watched == pane(kReformatPane) && measuringBar_ &&
        measuringBar_->isVisible())
        QTimer::singleShot(0, measuringBar_, [bar = measuringBar_] { placeCurvoBar(bar); });
    if (event->type() == QEvent::Wheel && active_ && watched == pane(kReformatPane) &&
        pane(kReformatPane)->hasVolume()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const bool trackpad =
            wheel->phase() != Qt::NoScrollPhase || wheel->source() == Qt::MouseEventSynthesizedBySystem;
        if (trackpad && !wheel->pixelDelta().isNull())
            rotateBy(0.5 * wheel->pixelDelta().y());
        else
            rotateBy(wheel->angleDelta().y() / 120.0 * 5.0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------ saving as series

void CurvedLayout::saveCurvoSeries()
{
    const std::vector<qd::dicom::SeriesInfo> list = host_.seriesList();
    qd::view::SliceView* reformat = pane(kReformatPane);
    if (list.empty() || list.front().images.empty() || !reformat || !reformat->hasVolume()) {
        host_.showText(tr("Marque a curva primeiro: as séries saem do que está na tela do módulo Curvo."));
        return;
    }
    struct Item
    {
        QString description;
        qd::dicom::CaptureImage image;
    };
    auto items = std::make_shared<std::vector<Item>>();
    const char* const names[5] = {QT_TR_NOOP("Curvo - plano com a curva"), QT_TR_NOOP("Curvo - MPR curvo"),
                                  QT_TR_NOOP("Curvo - corte A"), QT_TR_NOOP("Curvo - corte B"),
                                  QT_TR_NOOP("Curvo - corte C")};
    for (int i = 0; i < 5; ++i) {
        qd::view::SliceView* view = pane(i);
        if (!view || !view->hasVolume())
            continue;
        const QImage image = view->renderToQImage();
        if (!image.isNull())
            items->push_back({tr(names[i]), toCaptureImage(image)});
    }
    const bool barShown = measuringBar_ && measuringBar_->isVisible();
    if (measuringBar_)
        measuringBar_->hide();
    for (int i = 0; i < 5; ++i)
        if (auto* view = pane(i); view && view->hasVolume())
            view->renderNow();
    const QImage screen = host_.grid()->grab().toImage();
    if (barShown)
        measuringBar_->show();
    if (!screen.isNull())
        items->push_back({tr("Curvo - tela inteira"), toCaptureImage(screen)});

    // Only a series of the shown volume's own study may be the template: the
    // captures are filed under that exam and no other.
    const int series = qd::dicom::findSeriesOfVolume(list, pane(kPlanePane)->volume());
    if (series < 0) {
        host_.showText(tr("Abra o estudo antes de criar as séries."));
        return;
    }
    const std::string templateFile = list[static_cast<std::size_t>(series)].images.front().path;
    const QDir derived(QDir(host_.dataFolder()).filePath(QStringLiteral("Biblioteca/Derivadas")));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString folder = derived.filePath(stamp);
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = derived.filePath(QStringLiteral("%1-%2").arg(stamp).arg(n));
    auto written = std::make_shared<std::vector<std::filesystem::path>>();
    const std::string out = folder.toStdString();
    BackgroundTask::Job job = [items, templateFile, out, written](const TaskProgress&, std::atomic<bool>&) {
        int number = 9101;
        for (const Item& item : *items) {
            std::string error;
            const auto paths =
                qd::dicom::writeCaptureSeries({item.image}, templateFile, item.description.toStdString(),
                                              number, out + "/" + std::to_string(number), &error);
            for (const auto& p : paths)
                written->push_back(std::filesystem::u8path(p));
            if (!error.empty())
                return tr("Falha ao criar as séries: %1").arg(QString::fromStdString(error));
            ++number;
        }
        return tr("%1 série(s) criada(s)").arg(items->size());
    };
    // The queue shows the result text; the files written, also before an
    // error, join the study.
    QPointer<CurvedLayout> self(this);
    auto done = [self, written](const QString&) {
        if (self && !written->empty())
            self->host_.importFiles(*written, tr("Adicionando as séries do MPR curvo ao estudo..."));
    };
    host_.submitTask(tr("Criando as séries do MPR curvo..."), std::move(job), std::move(done),
                     BackgroundTask::kNotCancellable);
}

} // namespace qd::app
