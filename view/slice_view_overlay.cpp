// Slice view corner texts and their placement over the image: the four
// blocks, the comparison badge with the lines detached under it, the slice
// position bar, the edge orientation letters and the top-right controls.
#include "view/controls/mini_localizer.h"
#include "view/controls/pane_icon.h"
#include "view/overlay/corner_text.h"
#include "view/overlay/overlay_layout.h"
#include "view/overlay/tag_cache.h"
#include "view/render/label_layout.h"
#include "view/render/render_batch.h"
#include "view/slice_view.h"
#include "view/slice_view_p.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

namespace qd::view {
namespace {

void setText(vtkTextActor* actor, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* current = actor->GetInput();
    if (!current || utf8 != current)
        actor->SetInput(utf8.constData());
}

// Width and height of a text actor as drawn.
std::array<double, 2> textSize(vtkTextActor* actor, vtkRenderer* renderer)
{
    const char* text = actor->GetInput();
    if (!text || !*text)
        return {0, 0};
    double box[4] = {0, 0, 0, 0};
    actor->GetBoundingBox(renderer, box);
    return {box[1] - box[0], box[3] - box[2]};
}

} // namespace

void SliceView::updateOverlayText()
{
    if (d_->beingDestroyed_)
        return;
    if (!hasVolume()) {
        for (auto& t : d_->cornerTexts_)
            t->SetInput("");
        d_->detachedText_->SetInput("");
        d_->durationText_->SetInput("");
        d_->durationFull_.clear();
        d_->durationShort_.clear();
        d_->badgeVisible_ = false;
        updateOrientationLabels();
        layoutOverlay();
        return;
    }
    CornerTextInput in;
    in.frame.windowWidth = windowWidth();
    in.frame.windowLevel = windowLevel();
    const int h = d_->renderer_->GetSize()[1];
    const double scale = d_->renderer_->GetActiveCamera()->GetParallelScale();
    const double* s = d_->volume_.image->GetSpacing();
    in.frame.zoom = (h >= 1 && scale > 0) ? h * s[inPlaneV()] / (2.0 * scale) : 0.0;
    in.frame.sliceIndex = std::max(d_->slice_, 0);
    in.frame.sliceCount = sliceCount();
    in.frame.nativePlane = d_->axis_ == 2 && !d_->oblique_;
    in.frame.referenceDate = QDate::currentDate();
    in.axis = d_->axis_;
    in.oblique = d_->oblique_;
    in.keyImage = d_->keyImageTest_ && d_->keyImageTest_(currentSliceLabel().toStdString());
    in.slice = std::max(d_->slice_, 0);
    in.sliceCount = sliceCount();
    in.spacing = {s[0], s[1], s[2]};
    in.slabMode = d_->slabMode_;
    in.slabThickness = d_->slabThickness_;
    in.phase = d_->phase_;
    in.phaseCount = std::max(1, phaseCount());
    in.seriesDescription = QByteArray::fromStdString(d_->volume_.description);
    in.badgeText = d_->badge_;
    // The described image: the current one on the acquired plane, else the
    // middle one of the list (of the current phase when it has its own).
    const std::vector<std::string>& files =
        d_->phase_ >= 1 && d_->phase_ < static_cast<int>(d_->volume_.phaseSlicePaths.size()) &&
                !d_->volume_.phaseSlicePaths[d_->phase_].empty()
            ? d_->volume_.phaseSlicePaths[d_->phase_]
            : d_->volume_.slicePaths;
    std::shared_ptr<const TagMap> tags;
    if (!files.empty()) {
        const int count = static_cast<int>(files.size());
        const int index = in.frame.nativePlane ? std::min(std::max(d_->slice_, 0), count - 1) : count / 2;
        tags = tagsForFile(d_->headerCache_, files[static_cast<std::size_t>(index)]);
    }
    in.tags = tags.get();
    if (in.frame.nativePlane && phaseCount() > 1) {
        in.frame.sliceIndex = d_->phase_ * sliceCount() + std::max(d_->slice_, 0);
        in.frame.sliceCount = phaseCount() * sliceCount();
    }
    in.frame.zoom = d_->tool_ == 2 ? in.frame.zoom : 0.0;
    const CornerTexts texts = cornerTexts(in);
    for (int i = 0; i < 4; ++i)
        setText(d_->cornerTexts_[i], texts.blocks[i].join(QLatin1Char('\n')));
    d_->badgeVisible_ = texts.badgeVisible;
    d_->badgeOnRight_ = texts.badgeOnRight;
    setText(d_->detachedText_, texts.detached.join(QLatin1Char('\n')));
    // The exam-duration line: amber while the longest pause is over the limit.
    d_->durationFull_ = texts.durationLine;
    d_->durationShort_ = texts.durationShortLine.isEmpty() ? texts.durationLine : texts.durationShortLine;
    auto* dp = d_->durationText_->GetTextProperty();
    if (texts.durationAmber) {
        dp->SetColor(0.98, 0.75, 0.3);
        dp->SetOpacity(0.9);
    } else {
        dp->SetColor(0.98, 0.98, 0.98);
        dp->SetOpacity(0.7);
    }
    setText(d_->durationText_, d_->durationFull_);
    updateOrientationLabels();
    layoutOverlay();
}

void SliceView::setComparisonBadge(const QString& text, bool accent)
{
    d_->badge_ = text;
    d_->badgeText_->SetInput(text.toUtf8().constData());
    auto* tp = d_->badgeText_->GetTextProperty();
    tp->SetBold(accent);
    if (accent) {
        tp->SetColor(0.98, 0.8, 0.08);
        d_->backings_[6]->GetProperty()->SetColor(0.98, 0.8, 0.08);
        d_->backings_[6]->GetProperty()->SetOpacity(0.95);
        d_->backings_[5]->GetProperty()->SetOpacity(0.16);
    } else {
        tp->SetColor(0.29, 0.87, 0.5);
        d_->backings_[6]->GetProperty()->SetColor(0.13, 0.77, 0.37);
        d_->backings_[6]->GetProperty()->SetOpacity(0.85);
        d_->backings_[5]->GetProperty()->SetOpacity(0.0);
    }
    d_->backings_[5]->VisibilityOff();
    d_->badgeShown_ = !text.isEmpty();
    updateOverlayText();
    requestRender();
}

void SliceView::setSlicePositionBar(const SlicePositionBar& bar)
{
    d_->bar_ = bar;
    d_->bar_.fraction = std::isfinite(bar.fraction) ? std::clamp(bar.fraction, 0.0, 1.0) : 0.0;
    layoutOverlay();
    requestRender();
}

void SliceView::layoutOverlay()
{
    // The header buttons and the slice bar first: the letters keep clear of them.
    rebuildPaneHeader();
    placePaneControls();
    const int* size = d_->window_->GetSize();
    const double windowWidth = size[0], windowHeight = size[1];
    if (windowWidth < 1 || windowHeight < 1)
        return;
    d_->laidOutSize_ = {size[0], size[1]};
    applyOverlayFontSizes();
    const double s = d_->fontDpr_ > 0 ? d_->fontDpr_ : 1.0;
    const auto at = [](vtkTextActor* t, double x, double y) {
        t->SetDisplayPosition(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    // 2. corner blocks: top left, top right, bottom left, bottom right
    at(d_->cornerTexts_[0], 8 * s, windowHeight - 38 * s);
    at(d_->cornerTexts_[1], windowWidth - 18 * s, windowHeight - 38 * s);
    at(d_->cornerTexts_[2], 8 * s, 38 * s);
    at(d_->cornerTexts_[3], windowWidth - 18 * s, 31 * s);
    // 3. the exam-duration line on its own at the bottom right, shortened
    // when it would run into the bottom-left block
    const bool duration = !d_->durationFull_.isEmpty();
    d_->durationText_->SetVisibility(duration);
    if (duration) {
        setText(d_->durationText_, d_->durationFull_);
        const double full = textSize(d_->durationText_, d_->renderer_)[0];
        const double left = textSize(d_->cornerTexts_[2], d_->renderer_)[0];
        if (d_->durationShort_ != d_->durationFull_ && 16 * s + full + left > windowWidth - 26 * s)
            setText(d_->durationText_, d_->durationShort_);
        at(d_->durationText_, windowWidth - 18 * s, 31 * s);
        const double step =
            d_->linePitch_ > 0 ? d_->linePitch_ : textSize(d_->durationText_, d_->renderer_)[1];
        at(d_->cornerTexts_[3], windowWidth - 18 * s, 31 * s + step);
    }
    // 1. edge letters: right, left, top, bottom, each moved off the pane's
    // controls (slice bar, header buttons) it would otherwise sit under
    double letterAt[4][2] = {{windowWidth - 5 * s, windowHeight / 2},
                             {5 * s, windowHeight / 2},
                             {windowWidth / 2, windowHeight - 5 * s},
                             {windowWidth / 2, 5 * s}};
    for (int i = 0; i < 4; ++i)
        at(d_->edgeLabels_[static_cast<std::size_t>(i)], letterAt[i][0], letterAt[i][1]);
    std::vector<std::array<double, 4>> controls; // display x0, y0, x1, y1
    // The view's own on-image controls only: owners may lay other widgets
    // (load progress, drop zones) over the whole pane.
    const QWidget* own[] = {
        d_->scrollBar_,       d_->prevSeries_,      d_->nextSeries_,      d_->metalZBadge_,
        d_->glowBadge_,       d_->glowOff_,         d_->glowPanel_,       d_->miniLocalizer_,
        d_->planeButtons_[0], d_->planeButtons_[1], d_->planeButtons_[2], d_->curveButton_,
        d_->infoButton_,      d_->layersButton_,    d_->lutButton_,       d_->closeButton_};
    for (const QWidget* w : own) {
        if (!w || w->isHidden() || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect g = w->geometry();
        controls.push_back({g.left() * s, windowHeight - (g.top() + g.height()) * s,
                            (g.left() + g.width()) * s, windowHeight - g.top() * s});
    }
    // Bounding boxes are relative to the actor's position.
    const auto box = [&](vtkTextActor* t) {
        double b[4] = {0, 0, 0, 0};
        t->GetBoundingBox(d_->renderer_, b);
        const double* p = t->GetPositionCoordinate()->GetValue();
        return std::array<double, 4>{p[0] + b[0], p[1] + b[2], p[0] + b[1], p[1] + b[3]};
    };
    const auto overlaps = [](const std::array<double, 4>& a, const std::array<double, 4>& c) {
        return a[0] < c[2] && c[0] < a[2] && a[1] < c[3] && c[1] < a[3];
    };
    const double gap = 4 * s;
    for (int i = 0; i < 4; ++i) {
        vtkTextActor* t = d_->edgeLabels_[static_cast<std::size_t>(i)];
        const char* text = t->GetInput();
        if (!text || !*text)
            continue;
        // A few passes: a move can bring the letter onto a second control.
        for (int pass = 0; pass < 4; ++pass) {
            const auto b = box(t);
            const std::array<double, 4>* hit = nullptr;
            for (const auto& c : controls)
                if (overlaps(b, c)) {
                    hit = &c;
                    break;
                }
            if (!hit)
                break;
            double& x = letterAt[i][0];
            double& y = letterAt[i][1];
            if (i == 0)
                x -= b[2] - ((*hit)[0] - gap);
            else if (i == 1)
                x += (*hit)[2] + gap - b[0];
            else if (i == 2)
                y -= b[3] - ((*hit)[1] - gap);
            else
                y += (*hit)[3] + gap - b[1];
            at(t, x, y);
        }
    }
    // 4. top edges under the top blocks
    const auto bottomOf = [&](vtkTextActor* t) {
        const auto wh = textSize(t, d_->renderer_);
        return wh[1] > 0 ? windowHeight - 38 * s - wh[1] : windowHeight - 38 * s;
    };
    double topLeft = bottomOf(d_->cornerTexts_[0]);
    double topRight = bottomOf(d_->cornerTexts_[1]);

    // 5. comparison badge under the exam date
    const bool badge = d_->badgeShown_ && d_->badgeVisible_;
    d_->badgeText_->SetVisibility(badge);
    d_->backings_[6]->SetVisibility(badge);
    d_->backings_[5]->SetVisibility(badge && d_->backings_[5]->GetProperty()->GetOpacity() > 0);
    if (badge) {
        double& textTop = d_->badgeOnRight_ ? topRight : topLeft;
        const auto wh = textSize(d_->badgeText_, d_->renderer_);
        const double bw = wh[0] + 14 * s, bh = 18 * s;
        const double left = d_->badgeOnRight_ ? windowWidth - 18 * s - bw : 8 * s;
        const LabelBox box{left, textTop - 24 * s, bw, bh};
        setRoundedShape(d_->backings_[5], box, 6 * s, true);
        setRoundedShape(d_->backings_[6], {box.x + s / 2, box.y + s / 2, box.w - s, box.h - s}, 6 * s, false);
        at(d_->badgeText_, left + 7 * s, box.y + bh / 2);
        textTop = box.y - 4 * s;
    }
    // 6. lines detached under the badge
    const auto detached = textSize(d_->detachedText_, d_->renderer_);
    d_->detachedText_->SetVisibility(detached[1] > 0);
    if (detached[1] > 0) {
        const bool right = badge && d_->badgeOnRight_;
        double& textTop = right ? topRight : topLeft;
        const double top = badge ? textTop : textTop - 8 * s;
        if (right)
            d_->detachedText_->GetTextProperty()->SetJustificationToRight();
        else
            d_->detachedText_->GetTextProperty()->SetJustificationToLeft();
        at(d_->detachedText_, right ? windowWidth - 18 * s : 8 * s, top);
        textTop = top - detached[1];
    }
    // 7. slice position bar under the top-left block
    const bool bar = d_->bar_.shown;
    for (int i = 0; i < 5; ++i)
        d_->backings_[static_cast<std::size_t>(i)]->SetVisibility(bar);
    for (auto& t : d_->barLabels_)
        t->SetVisibility(bar);
    d_->barTrack_ = {0, 0, 0, 0};
    if (bar) {
        setText(d_->barLabels_[0], d_->bar_.first);
        setText(d_->barLabels_[1], d_->bar_.second);
        const double labelWidth = std::max({textSize(d_->barLabels_[0], d_->renderer_)[0],
                                            textSize(d_->barLabels_[1], d_->renderer_)[0], 7.2 * s});
        const double bh = 21 * s;
        const double bottom = topLeft - 3 * s - bh;
        const double middle = bottom + bh / 2;
        const LabelBox box{8 * s, bottom, 2 * labelWidth + 14.4 * s + 9.6 * s + 52 * s, bh};
        setRoundedShape(d_->backings_[0], box, 10.5 * s, true);
        setRoundedShape(d_->backings_[1], box, 10.5 * s, false);
        at(d_->barLabels_[0], 8 * s + 7.2 * s + labelWidth / 2, middle);
        const double x0 = 8 * s + 7.2 * s + labelWidth + 4.8 * s;
        at(d_->barLabels_[1], x0 + 52 * s + 4.8 * s + labelWidth / 2, middle);
        // The track as a thin filled strip, the thumb as a disc with its ring.
        setRoundedShape(d_->backings_[2], {x0, middle - 0.5 * s, 52 * s, s}, 0.5 * s, true);
        const double radius = 3.36 * s;
        const double cx = x0 + d_->bar_.fraction * (52 * s - 6.72 * s) + radius;
        setRoundedShape(d_->backings_[3], {cx - radius, middle - radius, 2 * radius, 2 * radius}, radius,
                        true);
        const double ring = radius + s;
        setRoundedShape(d_->backings_[4], {cx - ring, middle - ring, 2 * ring, 2 * ring}, ring, false);
        d_->barTrack_ = {x0, 52 * s, middle, bh / 2};
    }
    // 9. series buttons in the top-right column, logical pixels
    if (d_->prevSeries_ && d_->nextSeries_ && !d_->prevSeries_->isHidden()) {
        const int top = static_cast<int>(std::lround((windowHeight - topRight) / s)) + 6;
        d_->nextSeries_->move(width() - 18 - d_->nextSeries_->width(), top);
        d_->prevSeries_->move(d_->nextSeries_->x() - 6 - d_->prevSeries_->width(), top);
    }
}

void SliceView::rebuildPaneHeader()
{
    if (!d_->infoButton_)
        return;
    const bool shown = hasVolume();
    // A reformatted plane checks its button; the series' own plane (axis 2)
    // and an oblique plane check none.
    const QString plane = shown && !d_->oblique_ && d_->axis_ != 2
                              ? QString::fromStdString(qd::dicom::planeName(d_->volume_, d_->axis_))
                              : QString();
    const bool info = processOverlayVisible();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(shown ? 1 : 0)
                            .arg(1)
                            .arg(plane)
                            .arg(info ? 1 : 0)
                            .arg(d_->headerDetail_ ? 1 : 0)
                            .arg(width())
                            .arg(height())
                            .arg(d_->fontRevision_)
                            .arg(d_->curveButton_ ? 1 : 0);
    if (key == d_->paneHeaderKey_ && !legacyPerformanceMode())
        return;
    d_->paneHeaderKey_ = key;
    QToolButton* header[] = {d_->planeButtons_[0], d_->planeButtons_[1], d_->planeButtons_[2],
                             d_->curveButton_,     d_->infoButton_,      d_->layersButton_,
                             d_->closeButton_,     d_->lutButton_};
    if (!shown) {
        for (QToolButton* b : header)
            if (b)
                b->hide();
        for (QToolButton* b : d_->planeButtons_)
            if (b)
                b->setChecked(false);
        return;
    }
    // The names the plane carries, in the buttons' order; the button texts
    // themselves may be translated.
    static const char* const kPlaneNames[3] = {"Axial", "Sagital", "Coronal"};
    // A narrow pane shows the plane buttons by their icons only (the name in
    // the tooltip), so the row fits between the left edge and the close button.
    const auto rowWidth = [this](Qt::ToolButtonStyle style) {
        int w = 4;
        for (QToolButton* b : d_->planeButtons_)
            if (b) {
                b->setToolButtonStyle(style);
                b->adjustSize();
                w += b->width() + 4;
            }
        if (d_->curveButton_) {
            d_->curveButton_->adjustSize();
            w += d_->curveButton_->width() + 4;
        }
        w += d_->infoButton_->width() + 4;
        if (d_->layersButton_ && d_->headerDetail_)
            w += d_->layersButton_->width() + 4;
        if (d_->closeButton_ && d_->headerDetail_)
            w += d_->closeButton_->width() + 4;
        return w;
    };
    const bool narrow = rowWidth(Qt::ToolButtonTextBesideIcon) > width();
    if (narrow)
        rowWidth(Qt::ToolButtonIconOnly);
    int x = 4;
    for (std::size_t i = 0; i < d_->planeButtons_.size(); ++i) {
        QToolButton* b = d_->planeButtons_[i];
        if (!b)
            continue;
        b->setChecked(plane == QLatin1String(kPlaneNames[i]));
        b->setToolTip(narrow ? b->text() : QString());
        b->move(x, 4);
        b->show();
        x = b->x() + b->width() + 4;
    }
    if (d_->curveButton_) {
        d_->curveButton_->adjustSize();
        d_->curveButton_->move(x, 4);
        d_->curveButton_->show();
        x += d_->curveButton_->width() + 4;
    }
    static const QIcon shownIcon = paneIcon(3, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa));
    static const QIcon hiddenIcon = paneIcon(4, QColor(0xfa, 0xfa, 0xfa), QColor(0xfa, 0xfa, 0xfa));
    d_->infoButton_->setIcon(info ? shownIcon : hiddenIcon);
    d_->infoButton_->setToolTip(info ? tr("Ocultar informações") : tr("Mostrar informações"));
    d_->infoButton_->move(x, 4);
    d_->infoButton_->show();
    if (d_->layersButton_) {
        d_->layersButton_->move(d_->infoButton_->x() + d_->infoButton_->width() + 4, 4);
        d_->layersButton_->setVisible(d_->headerDetail_);
    }
    if (d_->closeButton_) {
        d_->closeButton_->move(width() - d_->closeButton_->width() - 4, 4);
        d_->closeButton_->setVisible(d_->headerDetail_);
    }
    if (d_->lutButton_) {
        d_->lutButton_->move(6, height() - d_->lutButton_->height() - 6);
        d_->lutButton_->show();
    }
}

QString SliceView::cornerText(int corner) const
{
    if (corner < 0 || corner > 3)
        return {};
    const char* text = d_->cornerTexts_[static_cast<std::size_t>(corner)]->GetInput();
    return QString::fromUtf8(text ? text : "");
}

std::array<double, 4> SliceView::overlayTextBox(int item) const
{
    vtkTextActor* t = nullptr;
    if (item >= 0 && item < 4)
        t = d_->edgeLabels_[static_cast<std::size_t>(item)];
    else if (item >= 4 && item < 8)
        t = d_->cornerTexts_[static_cast<std::size_t>(item - 4)];
    else if (item == 8)
        t = d_->durationText_;
    const char* text = t ? t->GetInput() : nullptr;
    if (!t || !t->GetVisibility() || !text || !*text)
        return {0, 0, 0, 0};
    double b[4] = {0, 0, 0, 0};
    t->GetBoundingBox(d_->renderer_, b);
    const double* p = t->GetPositionCoordinate()->GetValue();
    return {p[0] + b[0], p[1] + b[2], b[1] - b[0], b[3] - b[2]};
}

} // namespace qd::view
