// The exam-date label of a slice view: how old the pane's exam is, with
// prior exams marked, placed where it hides no letter, text or line.
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qd::view {
namespace {

const QString kName = QStringLiteral("dataExameRotulo");

// Whether the segment a–b passes through the rectangle (Liang–Barsky clip).
bool segmentCrosses(const QPointF& a, const QPointF& b, const QRectF& r)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

QLabel* SliceView::examDateLabel() const
{
    return findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
}

void SliceView::setExamDateLabel(const QString& text, bool prior)
{
    QLabel* label = examDateLabel();
    if (text.isEmpty()) {
        if (label)
            label->hide();
        return;
    }
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(kName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    label->setText(text);
    label->setProperty("qdAnterior", prior);
    label->setStyleSheet(prior
                             ? QStringLiteral("QLabel { color: #ffb020; background: rgba(255, 176, 32, 50); "
                                              "border-radius: 4px; padding: 1px 6px; font-weight: 700; }")
                             : QStringLiteral("QLabel { color: #3ecf8e; background: transparent; "
                                              "padding: 1px 6px; font-weight: 600; }"));
    label->show();
    placeExamDateLabel();
    requestRender(); // the next frame re-checks the spot against the laid-out texts
}

void SliceView::placeExamDateLabel()
{
    QLabel* label = examDateLabel();
    if (!label || label->isHidden())
        return;
    label->adjustSize();
    const QSizeF size = label->size();
    const double viewWidth = width(), viewHeight = height();
    const int* windowSize = d_->window_->GetSize();
    // Display boxes (y upward, device pixels) become widget rectangles.
    const double s = windowSize[1] > 0 && viewHeight > 0 ? windowSize[1] / viewHeight : 1.0;
    const auto widgetRect = [&](const std::array<double, 4>& box) {
        return QRectF(box[0] / s, (windowSize[1] - box[1] - box[3]) / s, box[2] / s, box[3] / s);
    };

    std::vector<QRectF> taken;
    for (int item = 0; item <= 8; ++item) {
        const auto box = overlayTextBox(item);
        if (box[2] > 0 && box[3] > 0)
            taken.push_back(widgetRect(box).adjusted(-3, -2, 3, 2));
    }
    for (const QObject* child : children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // The view's own small controls; a widget laid over the whole pane
        // (load progress, drop zones) is no obstacle.
        if (w && w != label && !w->isHidden() && w->width() > 0 && w->height() > 0 &&
            double(w->width()) * w->height() < viewWidth * viewHeight / 4)
            taken.push_back(QRectF(w->geometry()).adjusted(-2, -2, 2, 2));
    }
    // The plane lines and the reference line as drawn now, in widget points.
    std::vector<std::array<QPointF, 2>> lines;
    const auto addLine = [&](vtkActor* actor) {
        if (!actor || !actor->GetVisibility())
            return;
        auto* mapper = vtkPolyDataMapper::SafeDownCast(actor->GetMapper());
        vtkPolyData* poly = mapper ? vtkPolyData::SafeDownCast(mapper->GetInput()) : nullptr;
        if (!poly || poly->GetNumberOfPoints() < 2)
            return;
        vtkMatrix4x4* m = actor->GetMatrix();
        std::array<QPointF, 2> ends;
        for (vtkIdType i = 0; i < 2; ++i) {
            double p[4] = {0, 0, 0, 1};
            poly->GetPoint(i, p);
            p[3] = 1.0;
            double w[4];
            m->MultiplyPoint(p, w);
            const auto d = worldToDisplay({w[0], w[1], w[2]});
            ends[static_cast<std::size_t>(i)] = QPointF(d[0] / s, (windowSize[1] - d[1]) / s);
        }
        lines.push_back(ends);
    };
    if (windowSize[0] > 0 && windowSize[1] > 0) {
        for (auto& a : d_->planeLines_)
            addLine(a);
        addLine(d_->referenceLine_);
    }

    // Spots in order of preference: beside the top letter, under it, under
    // the top blocks; each centred, or to one side of the plane lines.
    const auto top = overlayTextBox(2);
    const QRectF letter = top[2] > 0 ? widgetRect(top) : QRectF(viewWidth / 2, 4, 0, 16);
    double underTop = letter.bottom() + 2;
    for (const QRectF& r : taken)
        if (r.top() < viewHeight / 3)
            underTop = std::max(underTop, r.bottom() + 2);
    std::vector<double> xs = {letter.right() + 6, letter.left() - 6 - size.width(),
                              (viewWidth - size.width()) / 2};
    for (const auto& l : lines)
        for (const QPointF& p : l)
            if (p.y() >= 0 && p.y() <= viewHeight / 2 + 1 && std::abs(l[0].x() - l[1].x()) < 1.0)
                for (const double x : {p.x() + 6, p.x() - 6 - size.width()})
                    xs.push_back(x);
    const double ys[] = {letter.center().y() - size.height() / 2, letter.bottom() + 2, underTop};

    const auto clear = [&](const QRectF& r, bool ofLines) {
        if (r.left() < 2 || r.right() > viewWidth - 2 || r.bottom() > viewHeight)
            return false;
        for (const QRectF& t : taken)
            if (t.intersects(r))
                return false;
        if (ofLines)
            for (const auto& l : lines)
                if (segmentCrosses(l[0], l[1], r))
                    return false;
        return true;
    };
    QPointF spot((viewWidth - size.width()) / 2, underTop);
    bool found = false;
    for (const bool ofLines : {true, false}) {
        for (const double y : ys) {
            for (const double x : xs) {
                const QRectF r(QPointF(x, std::max(0.0, y)), size);
                if (clear(r, ofLines)) {
                    spot = r.topLeft();
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        if (found)
            break;
    }
    const QPoint target(static_cast<int>(std::lround(spot.x())), static_cast<int>(std::lround(spot.y())));
    if (label->pos() != target) {
        // Called while a frame is drawn too: the move waits for the event loop.
        QPointer<QLabel> guard(label);
        QTimer::singleShot(0, label, [guard, target] {
            if (guard)
                guard->move(target);
        });
    }
    label->raise();
}

} // namespace qd::view
