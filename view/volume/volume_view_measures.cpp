// 3D view: picking, pinned points and length and angle measurements.
#include "view/text/outlined_text.h"
#include "view/text/screen_font.h"
#include "view/volume/volume_view_p.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

#include <vtkBillboardTextActor3D.h>
#include <vtkCamera.h>
#include <vtkLineSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTextProperty.h>
#include <vtkVolumePicker.h>

#include <cmath>
#include <limits>

namespace qd::view {
namespace {

const double kAmber[3] = {1.0, 0.85, 0.2};

double boundsDiagonal(vtkVolume* prop, bool hasVolume)
{
    if (!hasVolume)
        return std::sqrt(3.0);
    double b[6];
    prop->GetBounds(b);
    return std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                     (b[5] - b[4]) * (b[5] - b[4]));
}

QChar decimalSeparator()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QString s = app->property("qdSeparadorDecimal").toString();
        if (!s.isEmpty())
            return s.front();
    }
    return QLatin1Char(',');
}

std::array<double, 3> toDisplay(vtkRenderer* renderer, const Point3& p)
{
    renderer->SetWorldPoint(p[0], p[1], p[2], 1.0);
    renderer->WorldToDisplay();
    double out[3];
    renderer->GetDisplayPoint(out);
    return {out[0], out[1], out[2]};
}

vtkSmartPointer<vtkActor> sphere(const Point3& centre, double radius, int theta, int phi)
{
    auto source = vtkSmartPointer<vtkSphereSource>::New();
    source->SetCenter(centre[0], centre[1], centre[2]);
    source->SetRadius(radius);
    source->SetThetaResolution(theta);
    source->SetPhiResolution(phi);
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(source->GetOutputPort());
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    return actor;
}

} // namespace

int VolumeView::tool() const
{
    return d->tool;
}

int VolumeView::pinCount() const
{
    return static_cast<int>(d->pins.size());
}

int VolumeView::measureCount() const
{
    return static_cast<int>(d->measures.size());
}

bool VolumeView::measureInProgress() const
{
    return !d->measurePending.points.empty();
}

std::optional<Point3> VolumeView::pickPoint(double nx, double ny)
{
    restoreAfterRelease();
    if (!hasVolume())
        return std::nullopt;
    const int* size = d->window->GetSize();
    if (size[0] <= 0 || size[1] <= 0)
        return std::nullopt;
    auto picker = vtkSmartPointer<vtkVolumePicker>::New();
    picker->SetVolumeOpacityIsovalue(0.1);
    picker->SetTolerance(0.002);
    picker->PickFromListOn();
    picker->AddPickList(d->volumeProp);
    if (!picker->Pick(size[0] * nx, size[1] * (1.0 - ny), 0.0, d->renderer))
        return std::nullopt;
    double p[3];
    picker->GetPickPosition(p);
    return Point3{p[0], p[1], p[2]};
}

void VolumeView::setTool(int tool)
{
    if (tool != d->tool && measureInProgress())
        cancelPendingMeasure();
    d->tool = tool;
}

void VolumeView::addPin(const Point3& point)
{
    const double r = std::clamp(0.007 * boundsDiagonal(d->volumeProp, hasVolume()), 1.5, 6.0);
    auto actor = sphere(point, r, 28, 20);
    actor->GetProperty()->SetColor(0.16, 0.86, 0.36);
    actor->GetProperty()->SetSpecular(0.5);
    actor->GetProperty()->SetSpecularPower(30);
    actor->GetProperty()->SetAmbient(0.25);
    d->overlayRenderer->AddActor(actor);
    d->pins.push_back(actor);
    render();
    emit pinsChanged();
}

int VolumeView::hitPin(double x, double y) const
{
    double up[3] = {0, 1, 0};
    if (vtkCamera* camera = d->renderer->GetActiveCamera())
        camera->GetViewUp(up);
    const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < d->pins.size(); ++i) {
        double b[6];
        d->pins[i]->GetBounds(b);
        const Point3 c{(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
        const double diagonal = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                                          (b[5] - b[4]) * (b[5] - b[4]));
        const double rho = diagonal / 3.4641016151377544;
        const auto pc = toDisplay(d->renderer, c);
        const auto pe = toDisplay(d->renderer, {c[0] + rho * up[0], c[1] + rho * up[1], c[2] + rho * up[2]});
        const double s = std::hypot(pe[0] - pc[0], pe[1] - pc[1]);
        const double distance = std::hypot(x - pc[0], y - pc[1]);
        if (distance <= std::max(8.0 * dpr, s) + 4.0 * dpr && distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool VolumeView::removePin(int index)
{
    if (index < 0 || index >= static_cast<int>(d->pins.size()))
        return false;
    d->overlayRenderer->RemoveActor(d->pins[static_cast<std::size_t>(index)]);
    d->pins.erase(d->pins.begin() + index);
    render();
    emit pinsChanged();
    return true;
}

bool VolumeView::removePinAt(double x, double y)
{
    return removePin(hitPin(x, y));
}

std::vector<Point3> VolumeView::pinPositions() const
{
    std::vector<Point3> out;
    for (const auto& pin : d->pins) {
        double b[6];
        pin->GetBounds(b);
        out.push_back({(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2});
    }
    return out;
}

void VolumeView::clearPins()
{
    for (const auto& pin : d->pins)
        d->overlayRenderer->RemoveActor(pin);
    d->pins.clear();
    render();
    emit pinsChanged();
}

void VolumeView::rebuildMeasureProps(VolumeMeasure& m, bool complete)
{
    for (const auto& prop : m.props)
        d->overlayRenderer->RemoveViewProp(prop);
    m.props.clear();
    const double r = std::clamp(0.0035 * boundsDiagonal(d->volumeProp, hasVolume()), 0.8, 3.0);
    const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    for (const Point3& p : m.points) {
        auto ball = sphere(p, r, 20, 14);
        ball->GetProperty()->SetColor(kAmber[0], kAmber[1], kAmber[2]);
        ball->GetProperty()->SetAmbient(0.35);
        m.props.push_back(ball);
    }
    for (std::size_t i = 1; i < m.points.size(); ++i) {
        auto line = vtkSmartPointer<vtkLineSource>::New();
        line->SetPoint1(m.points[i - 1].data());
        line->SetPoint2(m.points[i].data());
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(line->GetOutputPort());
        auto actor = vtkSmartPointer<vtkActor>::New();
        actor->SetMapper(mapper);
        actor->GetProperty()->SetColor(kAmber[0], kAmber[1], kAmber[2]);
        actor->GetProperty()->SetLineWidth(static_cast<float>(2.0 * dpr));
        actor->GetProperty()->LightingOff();
        m.props.push_back(actor);
    }
    if (complete && m.points.size() >= 2) {
        double value = 0.0;
        Point3 anchor{};
        if (m.kind == 1 && m.points.size() >= 3) {
            const Point3& a = m.points[0];
            const Point3& v = m.points[1];
            const Point3& b = m.points[2];
            const double u[3] = {a[0] - v[0], a[1] - v[1], a[2] - v[2]};
            const double w[3] = {b[0] - v[0], b[1] - v[1], b[2] - v[2]};
            const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            if (lu > 0 && lw > 0)
                value =
                    std::acos(std::clamp((u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) / (lu * lw), -1.0, 1.0)) *
                    57.29577951308232;
            anchor = v;
        } else {
            const Point3& a = m.points[0];
            const Point3& b = m.points[1];
            value = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                              (a[2] - b[2]) * (a[2] - b[2]));
            anchor = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
        }
        const QString number = QString::number(value, 'f', 1).replace(QLatin1Char('.'), decimalSeparator());
        m.label = m.kind == 1 ? tr("Ângulo: %1°").arg(number) : tr("Comprimento: %1 mm").arg(number);
        const int colon = m.label.indexOf(QLatin1String(": "));
        auto label = vtkSmartPointer<vtkBillboardTextActor3D>::New();
        label->SetPosition(anchor.data());
        label->SetInput((colon >= 0 ? m.label.mid(colon + 2) : m.label).toUtf8().constData());
        label->SetDisplayOffset(0, static_cast<int>(std::lround(12 * dpr)));
        vtkTextProperty* tp = label->GetTextProperty();
        applyScreenFont(tp, true);
        tp->SetFontSize(overlayPointSize(14, dpr, d->window->GetDPI()));
        tp->SetColor(kAmber[0], kAmber[1], kAmber[2]);
        tp->SetBackgroundColor(0.02, 0.03, 0.05);
        tp->SetBackgroundOpacity(0.65);
        m.props.push_back(label);
    }
    for (const auto& prop : m.props)
        d->overlayRenderer->AddViewProp(prop);
}

bool VolumeView::measureClick(double x, double y)
{
    const int* size = d->window->GetSize();
    if (!hasVolume() || size[0] <= 0 || size[1] <= 0)
        return false;
    const auto picked = pickPoint(x / size[0], 1.0 - y / size[1]);
    if (!picked) {
        emit measuresChanged(tr("Clique em cima de uma estrutura do 3D (o fundo não tem onde medir)."));
        return false;
    }
    VolumeMeasure& m = d->measurePending;
    m.kind = d->tool == 6 ? 1 : 0;
    m.points.push_back(*picked);
    const std::size_t needed = m.kind == 1 ? 3 : 2;
    const bool complete = m.points.size() >= needed;
    rebuildMeasureProps(m, complete);
    if (!complete) {
        if (m.kind == 0)
            emit measuresChanged(tr("Comprimento no 3D: arraste até o outro ponto (ou clique nele)."));
        else if (m.points.size() == 1)
            emit measuresChanged(tr("Ângulo no 3D: arraste (ou clique) até o vértice."));
        else
            emit measuresChanged(tr("Ângulo no 3D: clique no fim do segundo lado."));
    } else {
        d->measures.push_back(m);
        d->measurePending = VolumeMeasure{};
        emit measuresChanged(d->measures.back().label);
    }
    render();
    return true;
}

void VolumeView::updateMeasurePreview(double x, double y)
{
    const int* size = d->window->GetSize();
    if (d->measurePending.points.empty() || size[0] <= 0 || size[1] <= 0)
        return;
    const auto picked = pickPoint(x / size[0], 1.0 - y / size[1]);
    if (!picked)
        return;
    VolumeMeasure& preview = d->measurePreview;
    preview.kind = d->measurePending.kind;
    preview.points = d->measurePending.points;
    preview.points.push_back(*picked);
    rebuildMeasureProps(preview, preview.points.size() >= (preview.kind == 1 ? 3u : 2u));
    for (const auto& prop : d->measurePending.props)
        prop->VisibilityOff();
    render();
}

void VolumeView::endMeasurePreview()
{
    for (const auto& prop : d->measurePreview.props)
        d->overlayRenderer->RemoveViewProp(prop);
    d->measurePreview = VolumeMeasure{};
    for (const auto& prop : d->measurePending.props)
        prop->VisibilityOn();
}

void VolumeView::cancelPendingMeasure()
{
    if (d->measurePending.points.empty())
        return;
    for (const auto& prop : d->measurePending.props)
        d->overlayRenderer->RemoveViewProp(prop);
    d->measurePending = VolumeMeasure{};
    render();
}

int VolumeView::hitMeasure(double x, double y) const
{
    const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    int best = -1;
    double bestDistance = 10.0 * dpr;
    for (std::size_t i = 0; i < d->measures.size(); ++i)
        for (const Point3& p : d->measures[i].points) {
            const auto s = toDisplay(d->renderer, p);
            const double distance = std::hypot(x - s[0], y - s[1]);
            if (distance <= bestDistance && (best < 0 || distance < bestDistance)) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
    return best;
}

bool VolumeView::removeMeasure(int index)
{
    if (index < 0 || index >= static_cast<int>(d->measures.size()))
        return false;
    for (const auto& prop : d->measures[static_cast<std::size_t>(index)].props)
        d->overlayRenderer->RemoveViewProp(prop);
    d->measures.erase(d->measures.begin() + index);
    render();
    emit measuresChanged(tr("Medida do 3D apagada."));
    return true;
}

bool VolumeView::removeMeasureAt(double x, double y)
{
    return removeMeasure(hitMeasure(x, y));
}

std::vector<Point3> VolumeView::measurePoints(int index) const
{
    if (index < 0 || index >= static_cast<int>(d->measures.size()))
        return {};
    return d->measures[static_cast<std::size_t>(index)].points;
}

QStringList VolumeView::measureLabels() const
{
    QStringList labels;
    for (const VolumeMeasure& m : d->measures)
        labels << m.label;
    return labels;
}

QString VolumeView::addMeasure(const std::vector<Point3>& points)
{
    if (points.size() != 2 && points.size() != 3)
        return {};
    VolumeMeasure m;
    m.kind = points.size() == 3 ? 1 : 0;
    m.points = points;
    rebuildMeasureProps(m, true);
    d->measures.push_back(m);
    render();
    return m.label;
}

void VolumeView::clearMeasures()
{
    cancelPendingMeasure();
    for (const VolumeMeasure& m : d->measures)
        for (const auto& prop : m.props)
            d->overlayRenderer->RemoveViewProp(prop);
    d->measures.clear();
    render();
    emit measuresChanged(tr("Medidas do 3D apagadas."));
}

int VolumeView::clearMeasuresAndPins()
{
    const int n = (d->measurePending.points.empty() ? 0 : 1) + static_cast<int>(d->pins.size()) +
                  static_cast<int>(d->measures.size());
    if (!d->measures.empty() || !d->measurePending.points.empty())
        clearMeasures();
    if (!d->pins.empty()) {
        for (const auto& pin : d->pins)
            d->overlayRenderer->RemoveActor(pin);
        d->pins.clear();
        render();
        emit pinsChanged();
    }
    return n;
}

void VolumeView::confirmDeleteAt(double x, double y)
{
    const int measure = hitMeasure(x, y);
    const int pin = measure < 0 ? hitPin(x, y) : -1;
    if (measure < 0 && pin < 0)
        return;
    QMessageBox box(
        QMessageBox::Question, tr("Apagar"),
        measure >= 0
            ? tr("Apagar esta medida (%1)?").arg(d->measures[static_cast<std::size_t>(measure)].label)
            : tr("Apagar este ponto fixado?"),
        QMessageBox::NoButton, this);
    QPushButton* erase = box.addButton(tr("Apagar"), QMessageBox::DestructiveRole);
    box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(erase);
    box.exec();
    if (box.clickedButton() != erase)
        return;
    if (measure >= 0)
        removeMeasure(measure);
    else
        removePin(pin);
}

void VolumeView::confirmDeleteAll()
{
    const int n = (d->measurePending.points.empty() ? 0 : 1) + static_cast<int>(d->pins.size()) +
                  static_cast<int>(d->measures.size());
    if (n == 0)
        return;
    // Everything at once is asked first: one key must not wipe a session's
    // measurements.
    QMessageBox box(QMessageBox::Question, tr("Apagar"), tr("Apagar %n medida(s)/ponto(s) do 3D?", "", n),
                    QMessageBox::NoButton, this);
    QPushButton* erase = box.addButton(tr("Apagar"), QMessageBox::DestructiveRole);
    box.addButton(tr("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(erase);
    box.exec();
    if (box.clickedButton() != erase)
        return;
    const int removed = clearMeasuresAndPins();
    emit measuresChanged(tr("%n medida(s)/ponto(s) do 3D apagado(s).", "", removed));
}

} // namespace qd::view
