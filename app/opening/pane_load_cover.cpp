// The pane load cover and the feedback that feeds it from the loader.
#include "app/opening/pane_load_cover.h"

#include "app/opening/gui_relay.h"
#include "app/opening/open_timing.h"
#include "dicom/preview/slice_preview.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qd::app {
namespace {

void postCoverChanged()
{
    QTimer::singleShot(0, qApp, [] {
        if (paneCoverChangedHook())
            paneCoverChangedHook()();
    });
}

bool soundPicture(const qd::dicom::FirstImagePreview& p)
{
    return p.width > 0 && p.height > 0 && (p.components == 1 || p.components == 3) &&
           p.pixels.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) *
                                  static_cast<std::size_t>(p.components);
}

double aspectOf(const qd::dicom::FirstImagePreview& p)
{
    const double sx = p.xSpacing > 0 ? p.xSpacing : 1.0;
    const double sy = p.ySpacing > 0 ? p.ySpacing : 1.0;
    const double a = (sx * p.width) / (sy * p.height);
    return a > 0 ? a : 1.0;
}

struct WheelSettings
{
    int function = 2;
    int speed = 100;
    bool inverted = false;
};

WheelSettings wheelSettings()
{
    QSettings s;
    WheelSettings w;
    w.function = s.value(QStringLiteral("mouse/roda"), 2).toInt();
    w.speed = std::clamp(s.value(QStringLiteral("mouse/rolagemVelocidade"), 100).toInt(), 25, 300);
    w.inverted = s.value(QStringLiteral("mouse/rolagemInvertida"), false).toBool();
    return w;
}

} // namespace

std::int64_t nearestReadySlice(std::uint64_t n, std::uint64_t r, std::uint64_t shown,
                               const std::function<std::uint8_t(std::uint64_t)>& state)
{
    if (n == 0)
        return -1;
    const auto ready = [&](std::int64_t i) {
        return i >= 0 && static_cast<std::uint64_t>(i) < n && state(static_cast<std::uint64_t>(i)) == 1;
    };
    const auto ri = static_cast<std::int64_t>(r);
    if (ready(ri))
        return ri;
    const int first = shown < r ? -1 : 1;
    for (std::int64_t d = 1;; ++d) {
        const std::int64_t a = ri + first * d;
        const std::int64_t b = ri - first * d;
        const bool aIn = a >= 0 && a < static_cast<std::int64_t>(n);
        const bool bIn = b >= 0 && b < static_cast<std::int64_t>(n);
        if (!aIn && !bIn)
            return -1;
        if (ready(a))
            return a;
        if (ready(b))
            return b;
    }
}

int wheelSteps(double u, int speedPercent, double& remainder)
{
    const double v = speedPercent / 100.0;
    const double w = u / 2.5 * v;
    if (v >= 1.0) {
        if (w == 0)
            return 0;
        int steps = static_cast<int>(std::trunc(w));
        if (w > 0)
            steps = std::max(steps, 1);
        else
            steps = std::min(steps, -1);
        return steps;
    }
    double g = 0;
    if (w > 0)
        g = std::max(w, v);
    else if (w < 0)
        g = std::min(w, -v);
    const double total = g + remainder;
    const double whole = std::trunc(total);
    remainder = total - whole;
    return static_cast<int>(whole);
}

bool loadProgressVisible(qint64 ageMs, std::uint64_t done, std::uint64_t total)
{
    return ageMs >= 300 && total > 1 && done < total;
}

bool progressRepaintDue(bool hasImage, bool barBefore, bool barNow, qint64 sinceLastPaintMs,
                        std::uint64_t done, std::uint64_t total)
{
    if (!hasImage && !barBefore && !barNow)
        return false;
    if (barBefore != barNow || done >= total)
        return true;
    return sinceLastPaintMs < 0 || sinceLastPaintMs >= kProgressPaintMs;
}

std::function<void()>& paneCoverChangedHook()
{
    static std::function<void()> hook;
    return hook;
}

bool paneCoversDisabled()
{
    static const bool off = qEnvironmentVariableIntValue("QD_DESEMPENHO_ANTIGO") == 1;
    return off;
}

PaneLoadCover::PaneLoadCover(QWidget* pane) : QWidget(pane)
{
    setObjectName(QStringLiteral("paneLoadCover"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (pane) {
        setGeometry(pane->rect());
        pane->installEventFilter(this);
    }
    age.start();
    raise();
    show();
}

PaneLoadCover::~PaneLoadCover()
{
    partial.reset();
    image = QImage();
    postCoverChanged();
}

void PaneLoadCover::release()
{
    partial.reset();
    if (retryTimer_)
        retryTimer_->stop();
    update();
}

std::uint8_t PaneLoadCover::stateOf(std::uint64_t slice) const
{
    if (!partial || slice >= partial->sliceStates.size())
        return 0;
    // The loader publishes a slice's voxels before its state byte (release).
    return partial->sliceStates[slice].load(std::memory_order_acquire);
}

bool PaneLoadCover::mirrored() const
{
    if (!partial || partial->sliceCount == 0)
        return false;
    return (partial->sliceCount - 1) / 2 < partial->referenceSlice;
}

bool PaneLoadCover::takePicture(const qd::dicom::FirstImagePreview& p)
{
    if (!soundPicture(p))
        return false;
    const QImage::Format format = p.components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    QImage view(p.pixels.data(), p.width, p.height, p.width * p.components, format);
    image = view.copy();
    aspect = aspectOf(p);
    return true;
}

bool PaneLoadCover::retrying() const
{
    return retryTimer_ && retryTimer_->isActive();
}

void PaneLoadCover::refresh()
{
    if (!partial)
        return;
    // Retries that find nothing new do not repaint: with GL panes every
    // cover repaint composes the whole window.
    const qint64 imageBefore = image.cacheKey();
    const std::uint64_t shownBefore = shownSlice;
    const std::uint64_t n = partial->sliceCount;
    const std::uint64_t r = requestedSlice;
    const std::uint8_t rs = r < n ? stateOf(r) : 0;
    if (r < n && rs == 0)
        partial->requestedSlice.exchange(r, std::memory_order_acq_rel);
    if (!image.isNull() || rs == 2) {
        const std::int64_t s =
            nearestReadySlice(n, r, shownSlice, [this](std::uint64_t i) { return stateOf(i); });
        if (s >= 0 && (static_cast<std::uint64_t>(s) != shownSlice || image.isNull())) {
            const qd::dicom::FirstImagePreview p =
                qd::dicom::partialSliceImage(*partial, static_cast<std::uint64_t>(s));
            if (takePicture(p))
                shownSlice = static_cast<std::uint64_t>(s);
        }
    }
    if (image.isNull() || requestedSlice != shownSlice) {
        if (!retryTimer_) {
            retryTimer_ = new QTimer(this);
            retryTimer_->setInterval(40);
            connect(retryTimer_, &QTimer::timeout, this, [this] {
                if (partial && (image.isNull() || requestedSlice != shownSlice))
                    refresh();
                else
                    retryTimer_->stop();
            });
        }
        if (!retryTimer_->isActive())
            retryTimer_->start();
    } else if (retryTimer_) {
        retryTimer_->stop();
    }
    if (image.cacheKey() != imageBefore || shownSlice != shownBefore)
        update();
}

void PaneLoadCover::step(std::int64_t k)
{
    if (!partial)
        return;
    const std::uint64_t n = partial->sliceCount;
    if (n == 0 || k == 0)
        return;
    const std::int64_t target = std::clamp<std::int64_t>(static_cast<std::int64_t>(requestedSlice) + k, 0,
                                                         static_cast<std::int64_t>(n) - 1);
    if (static_cast<std::uint64_t>(target) == requestedSlice)
        return;
    requestedSlice = static_cast<std::uint64_t>(target);
    userBrowsed = true;
    refresh();
    // The badge and the strip's mark follow the wanted slice even when the
    // picture stays.
    update();
}

QString PaneLoadCover::badgeText() const
{
    const std::uint64_t n = partial ? partial->sliceCount : 0;
    if (requestedSlice == shownSlice || requestedSlice >= n)
        return {};
    const QString which = QStringLiteral("%1/%2").arg(requestedSlice + 1).arg(n);
    if (stateOf(requestedSlice) == 2)
        return tr("Imagem %1 sem dados; mostrando a %2").arg(which).arg(shownSlice + 1);
    return tr("Imagem %1 carregando; mostrando a %2").arg(which).arg(shownSlice + 1);
}

int PaneLoadCover::barLength() const
{
    return width() >= 120 ? std::min(width() / 5, 90) : 24;
}

bool PaneLoadCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parentWidget())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        setGeometry(parentWidget()->rect());
        break;
    case QEvent::Wheel: {
        if (!partial || image.isNull() || isHidden())
            break;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const WheelSettings settings = wheelSettings();
        if ((wheel->modifiers() & Qt::ControlModifier) || settings.function != 2)
            return true;
        double u = 0;
        if (!wheel->pixelDelta().isNull()) {
            const double dy = wheel->pixelDelta().y();
            if (wheel->source() == Qt::MouseEventSynthesizedBySystem)
                u = dy / 10.0;
            else
                u = wheel->phase() == Qt::NoScrollPhase ? dy / 20.0 : dy / 10.0;
        } else {
            u = wheel->angleDelta().y() / 120.0;
        }
        if (settings.inverted)
            u = -u;
        if (wheel->phase() == Qt::ScrollBegin || (u > 0 && wheelRemainder < 0) ||
            (u < 0 && wheelRemainder > 0))
            wheelRemainder = 0;
        int steps = wheelSteps(u, settings.speed, wheelRemainder);
        if (!mirrored())
            steps = -steps;
        step(steps);
        return true;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int w = width();
        const int h = height();
        const int l = barLength();
        const QRect area(QPoint(w - l - 10, h - 15), QPoint(w - 3, h + 1));
        if (loadProgressVisible(age.elapsed(), progressDone, progressTotal) && area.contains(help->pos())) {
            const std::uint64_t shown = std::min(progressDone, progressTotal);
            QToolTip::showText(help->globalPos(), tr("Carregando a série: %1 de %2 imagens (faltam %3)")
                                                      .arg(shown)
                                                      .arg(progressTotal)
                                                      .arg(progressTotal - shown));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PaneLoadCover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const bool hasImage = !image.isNull();
    if (hasImage) {
        p.fillRect(rect(), Qt::black);
        QSizeF size(w, w / aspect);
        if (size.height() > h)
            size = QSizeF(h * aspect, h);
        const QRectF target((w - size.width()) / 2.0, (h - size.height()) / 2.0, size.width(), size.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);

        const QString badge = badgeText();
        const bool bar = loadProgressVisible(age.elapsed(), progressDone, progressTotal);
        if (!badge.isEmpty()) {
            QFont font = this->font();
            font.setPixelSize(11);
            p.setFont(font);
            const QFontMetrics fm(font);
            const int limit = w >= 61 ? w - 20 : 40;
            QString text = badge;
            if (fm.horizontalAdvance(text) > limit) {
                const int cut = text.indexOf(QStringLiteral("; "), 1);
                if (cut > 0) {
                    const QString rest = text.mid(cut);
                    const QString head =
                        fm.elidedText(text.left(cut), Qt::ElideRight, limit - fm.horizontalAdvance(rest));
                    text = head.isEmpty() ? fm.elidedText(text.mid(cut + 2), Qt::ElideRight, limit)
                                          : head + rest;
                }
            }
            int top = h - fm.height() - 14;
            int bottom = h - 7;
            const int right = fm.horizontalAdvance(text) + 13;
            const int l = barLength();
            if (bar && right + 6 >= w - l - 6 && bottom + 6 >= h - 3) {
                const int newTop = 2 * top - bottom - 6;
                bottom = top - 6;
                top = newTop;
            }
            const QRect box(QPoint(6, top), QPoint(right, bottom));
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(box, 4, 4);
            p.fillPath(path, QColor(0, 0, 0, 150));
            p.setPen(QColor(210, 210, 210));
            p.drawText(box, Qt::AlignCenter, text);
            p.setRenderHint(QPainter::Antialiasing, false);
        }

        const std::uint64_t n = partial ? partial->sliceCount : 0;
        if (n >= 2 && h >= 40) {
            const int rows = h - 16;
            const bool mirror = mirrored();
            const auto sliceOfRow = [&](int i) {
                std::uint64_t s = std::min<std::uint64_t>(n * static_cast<std::uint64_t>(i) / rows, n - 1);
                return mirror ? n - 1 - s : s;
            };
            int runStart = 0;
            bool runReady = stateOf(sliceOfRow(0)) == 1;
            for (int i = 1; i <= rows; ++i) {
                const bool ready = i < rows && stateOf(sliceOfRow(i)) == 1;
                if (i == rows || ready != runReady) {
                    p.fillRect(QRect(QPoint(w - 5, 8 + runStart), QPoint(w - 3, 8 + i - 1)),
                               runReady ? QColor(160, 160, 160, 170) : QColor(70, 70, 70, 130));
                    runStart = i;
                    runReady = ready;
                }
            }
            const std::uint64_t marked = mirror ? n - 1 - std::min(requestedSlice, n - 1) : requestedSlice;
            const int y0 = static_cast<int>(static_cast<std::uint64_t>(rows) * marked / n);
            p.fillRect(QRect(QPoint(w - 7, y0 + 7), QPoint(w - 1, y0 + 8)), QColor(230, 230, 230));
        }
    }
    if (loadProgressVisible(age.elapsed(), progressDone, progressTotal)) {
        const int l = barLength();
        p.fillRect(QRect(QPoint(w - l - 6, h - 3), QPoint(w - 7, h - 2)), QColor(255, 255, 255, 45));
        const auto filled = static_cast<int>(static_cast<double>(std::min(progressDone, progressTotal)) /
                                             static_cast<double>(progressTotal) * l);
        if (filled > 0)
            p.fillRect(QRect(w - l - 6, h - 3, filled, 2), QColor(41, 174, 170));
    }
    if (hasImage && !firstPaintDone) {
        firstPaintDone = true;
        if (onFirstPaint)
            onFirstPaint();
    }
}

std::shared_ptr<PaneLoadFeedback> PaneLoadFeedback::create(QWidget* pane, bool paneEmpty,
                                                           std::shared_ptr<std::atomic<bool>> cancel)
{
    if (!pane || !paneEmpty || paneCoversDisabled())
        return nullptr;
    removePaneCovers(pane);
    auto feedback = std::make_shared<PaneLoadFeedback>();
    auto* cover = new PaneLoadCover(pane);
    feedback->cover = cover;
    feedback->cancel = std::move(cancel);
    if (feedback->cancel) {
        auto* watch = new QTimer(cover);
        watch->setInterval(100);
        std::weak_ptr<std::atomic<bool>> flag = feedback->cancel;
        QObject::connect(watch, &QTimer::timeout, cover, [watch, cover, flag] {
            const auto f = flag.lock();
            if (f && f->load()) {
                watch->stop();
                cover->hide();
                cover->deleteLater();
            }
        });
        watch->start();
    }
    cover->onFirstPaint = [] { markOpenTiming(OpenTiming::FirstOnScreen); };
    std::weak_ptr<PaneLoadFeedback> weak = feedback;
    feedback->onPartialVolume = [weak](std::shared_ptr<qd::dicom::PartialVolume> partial) {
        postToGui([weak, partial = std::move(partial)] {
            const auto self = weak.lock();
            if (!self || !self->live())
                return;
            PaneLoadCover* c = self->cover;
            c->partial = partial;
            if (c->image.isNull()) {
                c->requestedSlice = partial ? partial->firstSlice : 0;
                c->shownSlice = c->requestedSlice;
                c->refresh();
            } else {
                c->update();
            }
        });
    };
    postCoverChanged();
    feedback->onFirstImage = [weak](qd::dicom::FirstImagePreview&& picture) {
        postToGui([weak, picture = std::move(picture)] {
            const auto self = weak.lock();
            if (!self || !self->live() || !soundPicture(picture))
                return;
            PaneLoadCover* c = self->cover;
            if (!c->image.isNull() && c->userBrowsed)
                return;
            markOpenTiming(OpenTiming::FirstSlice);
            c->requestedSlice = picture.slice;
            c->shownSlice = picture.slice;
            c->takePicture(picture);
            c->update();
        });
    };
    return feedback;
}

bool PaneLoadFeedback::live() const
{
    return cover && !(cancel && cancel->load());
}

void PaneLoadFeedback::reportProgress(std::uint64_t done, std::uint64_t total)
{
    std::weak_ptr<PaneLoadFeedback> weak = weak_from_this();
    postToGui([weak, done, total] {
        const auto self = weak.lock();
        if (!self || !self->live())
            return;
        PaneLoadCover* c = self->cover;
        const qint64 age = c->age.elapsed();
        const bool barBefore = loadProgressVisible(age, c->progressDone, c->progressTotal);
        c->progressDone = done;
        c->progressTotal = total;
        const bool barNow = loadProgressVisible(age, done, total);
        const qint64 since = c->lastProgressPaint.isValid() ? c->lastProgressPaint.elapsed() : -1;
        if (!progressRepaintDue(!c->image.isNull(), barBefore, barNow, since, done, total))
            return;
        c->lastProgressPaint.start();
        c->update();
    });
}

void PaneLoadFeedback::finish()
{
    if (cover) {
        cover->release();
        cover->deleteLater();
    }
    cover = nullptr;
}

void removePaneCovers(QWidget* widget)
{
    if (!widget)
        return;
    const auto covers = widget->findChildren<PaneLoadCover*>();
    for (PaneLoadCover* c : covers) {
        c->release();
        c->hide();
        c->deleteLater();
    }
}

PaneLoadCover* visiblePaneCover(QWidget* pane)
{
    if (!pane)
        return nullptr;
    const auto covers = pane->findChildren<PaneLoadCover*>();
    for (PaneLoadCover* c : covers)
        if (!c->isHidden())
            return c;
    return nullptr;
}

bool paneHasCover(QWidget* pane)
{
    return visiblePaneCover(pane) != nullptr;
}

int paneCoverSlice(QWidget* pane)
{
    PaneLoadCover* c = visiblePaneCover(pane);
    if (!c || c->image.isNull())
        return -1;
    if (c->partial && c->requestedSlice < c->partial->sliceStates.size() &&
        c->partial->sliceStates[c->requestedSlice].load(std::memory_order_acquire) == 2)
        return static_cast<int>(c->shownSlice);
    return static_cast<int>(c->requestedSlice);
}

} // namespace qd::app
