// The preview image view: one background decode at a time on the shared pool,
// a bounded frame cache, window and level applied at paint time, and the
// quick marks drawn over the frame.
#include "app/preview/preview_image.h"

#include "app/preview/preview_text.h"
#include "dicom/pool/shared_pool.h"
#include "dicom/preview/thumbnail.h"
#include "measure/engine/measure_math.h"

#include <QActionGroup>
#include <QCursor>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

const QColor kTeal(0x29, 0xae, 0xaa);

struct ToolRow
{
    const char* icon;
    const char* tip;
    int mouseTool; // data of the main window's "ferramentasMouse" action
    Qt::CursorShape cursor;
    const char* imageTip;
};

const ToolRow kTools[] = {
    {"scroll", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Rolar a série (arrastar)"), 15, Qt::SizeVerCursor,
     QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste ou use a roda para percorrer a série")},
    {"pan", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Mover a imagem (arrastar; também botão do meio)"), 1,
     Qt::OpenHandCursor, QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste para mover a imagem")},
    {"zoom", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Zoom (arrastar; também Ctrl+roda ou pinça)"), 2,
     Qt::SizeVerCursor,
     QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste para cima ou para baixo para ampliar")},
    {"wl", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Janela/nível (arrastar; também botão direito)"), 0,
     Qt::SizeAllCursor,
     QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste: horizontal = largura, vertical = nível")},
    {"distance", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Distância"), 3, Qt::CrossCursor,
     QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste de um ponto ao outro")},
    {"ellipse", QT_TRANSLATE_NOOP("qd::app::PreviewImage", "ROI elíptica: área, média e desvio"), 6,
     Qt::CrossCursor, QT_TRANSLATE_NOOP("qd::app::PreviewImage", "Arraste para desenhar a elipse")},
};

// The small glyphs of the preview's tool buttons, painted so that they need
// no image files.
QIcon toolGlyph(const QString& name)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(235, 235, 235), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("scroll")) {
        p.drawRect(QRectF(9, 6, 14, 20));
        p.drawLine(QPointF(16, 10), QPointF(16, 22));
    } else if (name == QLatin1String("pan")) {
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        for (const QPointF& tip : {QPointF(16, 4), QPointF(16, 28), QPointF(4, 16), QPointF(28, 16)})
            p.drawEllipse(tip, 1.5, 1.5);
    } else if (name == QLatin1String("zoom")) {
        p.drawEllipse(QRectF(5, 5, 16, 16));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
    } else if (name == QLatin1String("wl")) {
        p.drawEllipse(QRectF(5, 5, 22, 22));
        QPainterPath half;
        half.moveTo(16, 5);
        half.arcTo(QRectF(5, 5, 22, 22), 90, 180);
        half.closeSubpath();
        p.fillPath(half, QColor(235, 235, 235));
    } else if (name == QLatin1String("distance")) {
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
        p.setBrush(QColor(235, 235, 235));
        p.drawEllipse(QPointF(6, 26), 2.5, 2.5);
        p.drawEllipse(QPointF(26, 6), 2.5, 2.5);
    } else if (name == QLatin1String("ellipse")) {
        p.drawEllipse(QRectF(4, 8, 24, 16));
    } else if (name == QLatin1String("trash")) {
        p.drawLine(QPointF(7, 9), QPointF(25, 9));
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        p.drawRect(QRectF(10, 9, 12, 18));
    }
    return QIcon(pixmap);
}

// A hint with the keys that reach the same tool.
QString tipWithKeys(const QString& tip, const QString& keys)
{
    return keys.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, keys);
}

QString buttonStyle()
{
    return QStringLiteral(
        "QToolButton { background: rgba(23,23,23,0.82); border: 1px solid rgba(255,255,255,0.10); "
        "border-radius: 6px; padding: 3px; }"
        "QToolButton:hover { background: rgba(63,63,63,0.9); }"
        "QToolButton:checked { background: #29aeaa; border-color: #29aeaa; }");
}

} // namespace

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 120);
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setToolTip(tr("Arraste ou use a roda para percorrer a série"));
    const QString style = buttonStyle();
    for (int t = 0; t < 6; ++t) {
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setChecked(t == Scroll);
        b->setIcon(toolGlyph(QString::fromLatin1(kTools[t].icon)));
        const QString tip = tr(kTools[t].tip);
        b->setToolTip(tip);
        b->setProperty("dica", tip);
        b->setIconSize(QSize(16, 16));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(style);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, t] { setTool(static_cast<Tool>(t)); });
        buttons_.append(b);
    }
    auto* reset = new QToolButton(this);
    reset->setIcon(toolGlyph(QStringLiteral("trash")));
    reset->setToolTip(tr("Apagar as medidas e voltar o zoom e a janela"));
    reset->setIconSize(QSize(16, 16));
    reset->setCursor(Qt::PointingHandCursor);
    reset->setStyleSheet(style);
    reset->setFocusPolicy(Qt::NoFocus);
    connect(reset, &QToolButton::clicked, this, &PreviewImage::resetView);
    buttons_.append(reset);
}

PreviewImage::~PreviewImage()
{
    // The job in flight keeps its own references and ends on its own; its
    // watcher dies with the view, so nothing is delivered afterwards.
    if (cancel_)
        cancel_->store(true);
}

void PreviewImage::setOverlayText(int number, const QString& text)
{
    if (number >= 1 && number <= 5)
        overlay_[static_cast<std::size_t>(number - 1)] = text;
}

QString PreviewImage::overlayText(int number) const
{
    return number >= 1 && number <= 5 ? overlay_[static_cast<std::size_t>(number - 1)] : QString();
}

const PreviewImage::Frame* PreviewImage::cachedFrame(int index) const
{
    const auto it = cache_.constFind(index);
    return it == cache_.constEnd() ? nullptr : &it.value();
}

void PreviewImage::setSeries(std::shared_ptr<const qd::dicom::SeriesInfo> series, int start)
{
    if (cancel_)
        cancel_->store(true);
    series_ = std::move(series);
    cache_.clear();
    pending_ = -1;
    frameOrder_.clear();
    imageNumbers_.clear();
    pan_ = QPointF();
    zoom_ = 1.0;
    marks_.clear();
    drawing_ = false;
    windowFromData_ = false;
    windowCenter_ = 127.5;
    windowWidth_ = 255.0;
    decodesStarted_ = 0;
    if (series_) {
        const auto& images = series_->images;
        std::vector<int> base(images.size(), 0);
        int total = 0;
        bool allPositioned = images.size() >= 2;
        for (std::size_t k = 0; k < images.size(); ++k) {
            base[k] = total;
            total += std::max(images[k].frames, 1);
            allPositioned = allPositioned && images[k].hasPosition;
        }
        // Positioned slices are stored from the lowest up; the preview shows
        // them head first, as the reading panes do.
        for (std::size_t n = 0; n < images.size(); ++n) {
            const std::size_t k = allPositioned ? images.size() - 1 - n : n;
            for (int f = 0; f < std::max(images[k].frames, 1); ++f) {
                frameOrder_.append(base[k] + f);
                imageNumbers_.append(images[k].instanceNumber);
            }
        }
    }
    count_ = frameOrder_.size();
    current_ = std::clamp(start, 0, std::max(count_ - 1, 0));
    request(current_);
    emit indexChanged(current_, count_);
    update();
}

void PreviewImage::showIndex(int index)
{
    if (count_ < 1)
        return;
    index = std::clamp(index, 0, count_ - 1);
    if (index == current_)
        return;
    current_ = index;
    drawing_ = false;
    request(current_);
    emit indexChanged(current_, count_);
    update();
}

void PreviewImage::request(int index)
{
    if (!series_ || index < 0 || index >= count_ || cache_.contains(index) || pending_ >= 0)
        return;
    pending_ = index;
    if (cancel_)
        cancel_->store(true);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t generation = ++generationCounter_;
    generation_ = generation;
    ++decodesStarted_;
    const std::shared_ptr<std::atomic<bool>> cancel = cancel_;
    auto* watcher = new QFutureWatcher<Frame>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, index, generation, cancel] {
        const Frame frame = watcher->result();
        watcher->deleteLater();
        receive(index, generation, cancel, frame);
    });
    const std::shared_ptr<const qd::dicom::SeriesInfo> series = series_;
    const int frameNumber = frameOrder_[index];
    watcher->setFuture(QtConcurrent::run(qd::dicom::sharedPool(), [series, cancel, frameNumber]() -> Frame {
        Frame frame;
        if (cancel->load())
            return frame;
        const qd::dicom::Thumbnail t = qd::dicom::decodeThumbnail(*series, frameNumber, kDecodeSize, true);
        if (!t.empty()) {
            const QImage::Format format = t.channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
            frame.image =
                QImage(t.pixels.data(), t.width, t.height, t.width * (t.channels == 3 ? 3 : 1), format)
                    .copy();
        }
        if (!t.values.empty())
            frame.values = std::make_shared<const std::vector<float>>(t.values);
        frame.windowCenter = t.windowCenter;
        frame.windowWidth = t.windowWidth;
        frame.invert = t.invert;
        frame.mmPerPixel = t.mmPerPixel;
        frame.calibrationKind = t.calibrationKind;
        frame.reduced = t.reduced;
        return frame;
    }));
}

void PreviewImage::receive(int index, std::uint64_t generation,
                           const std::shared_ptr<std::atomic<bool>>& cancel, const Frame& frame)
{
    if (generation != generation_ || cancel->load())
        return;
    pending_ = -1;
    if (!windowFromData_ && frame.hasValues()) {
        windowCenter_ = frame.windowCenter;
        windowWidth_ = std::max(frame.windowWidth, 1.0);
        windowFromData_ = true;
    }
    cache_.insert(index, frame);
    if (cache_.size() > kMaxCachedFrames) {
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it.key() != current_) {
                cache_.erase(it);
                break;
            }
    }
    if (!cache_.contains(current_))
        request(current_);
    update();
}

void PreviewImage::setTool(Tool tool)
{
    drawing_ = false;
    tool_ = tool;
    for (int t = 0; t < 6 && t < buttons_.size(); ++t)
        buttons_[t]->setChecked(t == tool);
    setCursor(kTools[tool].cursor);
    setToolTip(tr(kTools[tool].imageTip));
    update();
}

QList<QKeySequence> PreviewImage::toolShortcuts(Tool tool) const
{
    QWidget* top = window();
    if (!top || top == this)
        return {};
    const auto* group = top->findChild<QActionGroup*>(QStringLiteral("ferramentasMouse"));
    if (!group)
        return {};
    for (QAction* a : group->actions())
        if (a->data().toInt() == kTools[tool].mouseTool)
            return a->shortcuts();
    return {};
}

bool PreviewImage::matchToolShortcut(QKeyEvent* event, bool switchTool)
{
    if (!event || event->isAutoRepeat())
        return false;
    const int key = event->key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    const QKeySequence chord(static_cast<int>(event->modifiers() & ~Qt::KeypadModifier) | key);
    for (int t = Scroll; t <= Ellipse; ++t) {
        for (const QKeySequence& s : toolShortcuts(static_cast<Tool>(t))) {
            if (s.count() == 1 && s == chord) {
                if (switchTool)
                    setTool(static_cast<Tool>(t));
                return true;
            }
        }
    }
    return false;
}

void PreviewImage::refreshToolTips()
{
    for (int t = 0; t < 6 && t < buttons_.size(); ++t) {
        QStringList keys;
        for (const QKeySequence& s : toolShortcuts(static_cast<Tool>(t)))
            if (s.count() == 1)
                keys << s.toString(QKeySequence::NativeText);
        buttons_[t]->setToolTip(
            tipWithKeys(buttons_[t]->property("dica").toString(), keys.join(QStringLiteral(", "))));
    }
}

void PreviewImage::resetView()
{
    marks_.clear();
    drawing_ = false;
    zoom_ = 1.0;
    pan_ = QPointF();
    windowFromData_ = false;
    if (const Frame* f = cachedFrame(current_); f && !f->image.isNull() && f->hasValues()) {
        windowCenter_ = f->windowCenter;
        windowWidth_ = f->windowWidth;
        windowFromData_ = true;
    }
    update();
}

// ---------------------------------------------------------------- geometry

QRectF PreviewImage::targetRect(const QImage& image) const
{
    if (image.isNull())
        return {};
    const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSizeF s = fitted * zoom_;
    const QPointF topLeft =
        QPointF(width() / 2.0, height() / 2.0) - QPointF(s.width() / 2.0, s.height() / 2.0) + pan_;
    return QRectF(topLeft, s);
}

QRectF PreviewImage::imageRect() const
{
    const Frame* f = shownFrame();
    return f ? targetRect(f->image) : QRectF();
}

QPointF PreviewImage::toFrame(const QPointF& p, const Frame& frame) const
{
    const QRectF r = targetRect(frame.image);
    return (p - r.topLeft()) * frame.image.width() / std::max(r.width(), 1.0);
}

QPointF PreviewImage::toWidget(const QPointF& q, const Frame& frame) const
{
    const QRectF r = targetRect(frame.image);
    return r.topLeft() + q * r.width() / std::max(frame.image.width(), 2);
}

const PreviewImage::Frame* PreviewImage::shownFrame() const
{
    if (const Frame* f = cachedFrame(current_))
        return f->image.isNull() ? nullptr : f;
    const Frame* best = nullptr;
    int bestDistance = 0;
    for (auto it = cache_.constBegin(); it != cache_.constEnd(); ++it) {
        const int d = std::abs(it.key() - current_);
        if (!best || d < bestDistance) { // ascending keys: ties keep the lower index
            best = &it.value();
            bestDistance = d;
        }
    }
    return best && !best->image.isNull() ? best : nullptr;
}

// ---------------------------------------------------------------- painting

QImage PreviewImage::picture(const Frame& frame) const
{
    if (frame.hasValues()) {
        QImage out(frame.image.size(), QImage::Format_Grayscale8);
        const std::vector<float>& values = *frame.values;
        const double bottom = windowCenter_ - windowWidth_ / 2.0;
        const double scale = 255.0 / std::max(windowWidth_, 1.0);
        const int w = out.width();
        for (int y = 0; y < out.height(); ++y) {
            uchar* line = out.scanLine(y);
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w && row + static_cast<std::size_t>(x) < values.size(); ++x) {
                const int v = static_cast<int>(std::clamp((values[row + x] - bottom) * scale, 0.0, 255.0));
                line[x] = static_cast<uchar>(frame.invert ? 255 - v : v);
            }
        }
        return out;
    }
    if (std::fabs(windowCenter_ - 127.5) < 0.5 && std::fabs(windowWidth_ - 255.0) < 0.5)
        return frame.image;
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uchar>(std::clamp(
            (i - windowCenter_ + windowWidth_ / 2.0) / std::max(windowWidth_, 1.0) * 255.0, 0.0, 255.0));
    QImage out = frame.image.copy();
    const int bytes = out.width() * (out.format() == QImage::Format_RGB888 ? 3 : 1);
    for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < bytes; ++x)
            line[x] = table[line[x]];
    }
    return out;
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(clip, Qt::black);
    p.setClipPath(clip);
    const int W = width();
    const int H = height();
    const Frame* frame = nullptr;
    if (!series_ || count_ == 0) {
        const QImage brand(QStringLiteral(":/marca/marca-pelmark.png"));
        if (!brand.isNull()) {
            const QSizeF s = QSizeF(brand.size()).scaled(QSizeF(W * 0.74, 32), Qt::KeepAspectRatio);
            p.setOpacity(0.6);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(QPointF((W - s.width()) / 2, (H - s.height()) / 2), s), brand);
            p.setOpacity(1.0);
        }
    } else if ((frame = shownFrame())) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(targetRect(frame->image), picture(*frame));
        for (const Mark& m : marks_)
            if (m.frameIndex == current_)
                drawMark(p, m, *frame);
        if (drawing_)
            drawMark(p, drawn_, *frame);
    }

    p.setPen(QColor(255, 255, 255, 10));
    p.drawLine(QPointF(8, 0.5), QPointF(W - 8, 0.5));
    const double L = W * 0.68 - 16;
    const double R = W * 0.5 - 16;
    const auto text = [&](const QRectF& r, const QString& s, int weight, double px, const QColor& c,
                          Qt::Alignment align) {
        if (s.isEmpty() || r.width() <= 0)
            return;
        p.setFont(previewFont(this, weight, px));
        p.setPen(c);
        p.drawText(r, int(align | Qt::AlignVCenter),
                   p.fontMetrics().elidedText(s, Qt::ElideRight, static_cast<int>(r.width())));
    };
    const int N = current_ >= 0 && current_ < imageNumbers_.size() ? imageNumbers_[current_] : 0;
    QString seriesLine = overlay_[2];
    if (count_ > 0 && N > 0)
        seriesLine = overlay_[2].isEmpty() ? QStringLiteral("#%1").arg(N)
                                           : QStringLiteral("%1 #%2").arg(overlay_[2]).arg(N);
    const QColor white(255, 255, 255);
    const auto alpha = [](double a) { return QColor(255, 255, 255, static_cast<int>(std::lround(a * 255))); };
    text(QRectF(8, 6, L, 15), overlay_[0], 600, 10, white, Qt::AlignLeft);
    text(QRectF(8, 21, L, 15), overlay_[1], 400, 10, alpha(0.8), Qt::AlignLeft);
    text(QRectF(8, 36, L, 13.5), seriesLine, 400, 9, alpha(0.65), Qt::AlignLeft);
    text(QRectF(W - 8 - R, 6, R, 15), overlay_[3], 600, 10, white, Qt::AlignRight);
    text(QRectF(W - 8 - R, 21, R, 15), overlay_[4], 600, 10, alpha(0.8), Qt::AlignRight);
    if (frame && frame->hasValues()) {
        const QString zoomText = std::fabs(zoom_ - 1.0) > 0.01
                                     ? QStringLiteral("   Zoom: %1x").arg(decimalText(zoom_, 1))
                                     : QString();
        text(QRectF(8, H - 33, L, 13.5),
             QStringLiteral("W: %1 L: %2%3")
                 .arg(std::lround(windowWidth_))
                 .arg(std::lround(windowCenter_))
                 .arg(zoomText),
             400, 9, alpha(0.75), Qt::AlignLeft);
    }
    if (count_ > 0) {
        QString counter = QStringLiteral("%1 / %2").arg(current_ + 1).arg(count_);
        if (N > 0)
            counter = QStringLiteral("%1 (%2)").arg(N).arg(counter);
        text(QRectF(8, H - 19.5, L, 13.5), counter, 600, 9, alpha(0.85), Qt::AlignLeft);
    }
}

void PreviewImage::drawMark(QPainter& p, const Mark& m, const Frame& frame) const
{
    const QPointF a = toWidget(m.a, frame);
    const QPointF b = toWidget(m.b, frame);
    p.setPen(QPen(kTeal, 1.6));
    p.setBrush(Qt::NoBrush);
    QPointF anchor;
    const QRectF box = QRectF(a, b).normalized();
    if (m.ellipse) {
        p.drawEllipse(box);
        anchor = QPointF(box.right() + 6, box.top());
    } else {
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawEllipse(a, 2.5, 2.5);
        p.drawEllipse(b, 2.5, 2.5);
        anchor = QPointF(b.x() + 6, b.y() - 6);
    }
    const QString label = m.label.isEmpty() ? measurementLabel(frame, m) : m.label;
    if (label.isEmpty())
        return;
    const QFont font = previewFont(this, 600, 11);
    const QRectF br = QFontMetricsF(font).boundingRect(label);
    QRectF labelBox(anchor.x() + br.x() - 4, anchor.y() + br.y() - 2, br.width() + 8, br.height() + 4);
    const double W = width();
    if (labelBox.right() > W - 8)
        labelBox.moveLeft(m.ellipse ? box.left() - 6 - labelBox.width() : W - 8 - labelBox.width());
    labelBox.moveLeft(std::max(labelBox.left(), 8.0));
    labelBox.moveTop(std::max(labelBox.top(), 52.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    p.drawRoundedRect(labelBox, 4, 4);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(labelBox, Qt::AlignCenter, label);
}

QString PreviewImage::measurementLabel(const Frame& frame, const Mark& mark) const
{
    // Approximate calibrations (spacing at the detector, estimated
    // magnification) carry the same mark as in the reading panes.
    const int unit = frame.mmPerPixel > 0.0 ? qd::measure::unitKindForCalibration(frame.calibrationKind) : 2;
    const bool mm = unit != 2;
    const QString star = unit == 1 ? QStringLiteral("*") : QString();
    if (!mark.ellipse) {
        const double length = std::hypot(mark.b.x() - mark.a.x(), mark.b.y() - mark.a.y());
        if (mm)
            return QStringLiteral("%1 mm%2").arg(decimalText(length * frame.mmPerPixel, 1), star);
        return QStringLiteral("%1 px").arg(decimalText(length, 0));
    }
    QStringList parts;
    const QRectF r = QRectF(mark.a, mark.b).normalized();
    const double rx = r.width() / 2.0;
    const double ry = r.height() / 2.0;
    const double cx = r.center().x();
    const double cy = r.center().y();
    if (mm)
        parts << tr("Área %1 cm²%2")
                     .arg(decimalText(M_PI * rx * ry * frame.mmPerPixel * frame.mmPerPixel / 100.0, 2), star);
    if (rx > 0 && ry > 0 && frame.hasValues()) {
        const std::vector<float>& values = *frame.values;
        const int w = frame.image.width();
        const int h = frame.image.height();
        const int x0 = std::max(0, static_cast<int>(r.left()));
        const int x1 = std::min(w - 1, static_cast<int>(r.left() + r.width()));
        const int y0 = std::max(0, static_cast<int>(r.top()));
        const int y1 = std::min(h - 1, static_cast<int>(r.top() + r.height()));
        std::int64_t n = 0;
        double sum = 0.0;
        double squares = 0.0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x;
                if (dx * dx + dy * dy <= 1.0 && i < values.size()) {
                    ++n;
                    sum += values[i];
                    squares += static_cast<double>(values[i]) * values[i];
                }
            }
        if (n > 0) {
            const double mean = sum / static_cast<double>(n);
            const double sd = std::sqrt(std::max(squares / static_cast<double>(n) - mean * mean, 0.0));
            // On a reduced picture each pixel averages several stored ones:
            // the figures are approximations and say so.
            const QString approx = frame.reduced ? QStringLiteral("≈") : QString();
            const QString unitText = series_ && series_->modality == "CT" ? QStringLiteral(" HU") : QString();
            parts << tr("Média %1%2").arg(approx + decimalText(mean, 1), unitText);
            parts << tr("DP %1").arg(approx + decimalText(sd, 1));
        }
    }
    return parts.join(QStringLiteral(" · "));
}

// ---------------------------------------------------------------- input

void PreviewImage::zoomAround(const QPointF& point, double factor)
{
    const double z = zoom_;
    const double next = std::clamp(z * factor, 0.25, 20.0);
    // The same centre the picture is painted around, so the point under the
    // cursor stays put.
    const QPointF c(width() / 2.0, height() / 2.0);
    pan_ = pan_ + (1.0 - next / z) * (point - (c + pan_));
    zoom_ = next;
    update();
}

void PreviewImage::dragWindow(int dx, int dy)
{
    const double step = windowFromData_ ? std::max(windowWidth_ / 200.0, 1.0) : 1.0;
    windowWidth_ = std::max(windowWidth_ + dx * step, 1.0);
    windowCenter_ += dy * step;
    update();
}

bool PreviewImage::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        if (matchToolShortcut(static_cast<QKeyEvent*>(e), false)) {
            e->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (matchToolShortcut(static_cast<QKeyEvent*>(e), true)) {
            e->accept();
            return true;
        }
        break;
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            const QPoint cursor = mapFromGlobal(QCursor::pos());
            const QPointF point = rect().contains(cursor) ? QPointF(cursor) : g->localPos();
            zoomAround(point, std::clamp(1.0 + g->value(), 0.5, 2.0));
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::Show:
    case QEvent::ToolTip:
        refreshToolTips();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void PreviewImage::mousePressEvent(QMouseEvent* e)
{
    pressedButton_ = e->button();
    pressPoint_ = lastPoint_ = e->localPos().toPoint();
    pressIndex_ = current_;
    if ((tool_ == Distance || tool_ == Ellipse) && e->button() == Qt::LeftButton) {
        const Frame* f = cachedFrame(current_);
        if (f && !f->image.isNull()) {
            drawn_ =
                Mark{current_, tool_ == Ellipse, toFrame(e->localPos(), *f), toFrame(e->localPos(), *f), {}};
            drawing_ = true;
            update();
        }
    }
}

void PreviewImage::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->localPos().toPoint();
    const QPoint delta = point - lastPoint_;
    lastPoint_ = point;
    if (pressedButton_ == 0 || !(e->buttons() & static_cast<Qt::MouseButton>(pressedButton_)))
        return;
    if (pressedButton_ == Qt::MiddleButton) {
        pan_ += delta;
        update();
    } else if (pressedButton_ == Qt::RightButton) {
        dragWindow(delta.x(), delta.y());
    } else if (pressedButton_ == Qt::LeftButton) {
        switch (tool_) {
        case Scroll:
            if (count_ >= 2) {
                const double step =
                    (count_ - 1) * static_cast<double>(point.y() - pressPoint_.y()) / std::max(height(), 1);
                showIndex(pressIndex_ + static_cast<int>(std::round(step)));
            }
            break;
        case Pan:
            pan_ += delta;
            update();
            break;
        case Zoom:
            zoomAround(pressPoint_, std::exp(-0.01 * delta.y()));
            break;
        case WindowLevel:
            dragWindow(delta.x(), delta.y());
            break;
        case Distance:
        case Ellipse:
            if (drawing_) {
                if (const Frame* f = cachedFrame(current_); f && !f->image.isNull()) {
                    drawn_.b = toFrame(e->localPos(), *f);
                    update();
                }
            }
            break;
        }
    }
}

void PreviewImage::mouseReleaseEvent(QMouseEvent*)
{
    if (drawing_) {
        drawing_ = false;
        if (std::hypot(drawn_.b.x() - drawn_.a.x(), drawn_.b.y() - drawn_.a.y()) >= 2.0) {
            if (const Frame* f = cachedFrame(current_); f && !f->image.isNull())
                drawn_.label = measurementLabel(*f, drawn_);
            marks_.append(drawn_);
        }
        update();
    }
    pressedButton_ = 0;
}

void PreviewImage::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && tool_ == Scroll)
        emit openRequested();
}

void PreviewImage::wheelEvent(QWheelEvent* e)
{
    e->accept();
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        zoomAround(e->position(), std::pow(1.1, delta / 120.0));
        return;
    }
    if (count_ >= 2)
        showIndex(delta < 0 ? current_ + 1 : current_ - 1);
}

void PreviewImage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int n = buttons_.size();
    for (int i = 0; i < n; ++i)
        buttons_[i]->setGeometry(width() - 30 * n - 4 + 30 * i, height() - 34, 26, 26);
}

} // namespace qd::app
