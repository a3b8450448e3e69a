// The study preview: tiles filled by background jobs on its own pool, the
// image view of the chosen series, the grip and divider drags, and the fit of
// its height in the study list's splitter.
#include "app/preview/study_preview.h"

#include "app/preview/preview_image.h"
#include "app/preview/preview_text.h"
#include "app/preview/series_grid.h"
#include "dicom/header/read_tags.h"
#include "dicom/preview/thumbnail.h"
#include "dicom/text/latin1.h"
#include "view/overlay/presentation.h"

#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace qd::app {

namespace {

constexpr int kGripWidth = 112;

StudyPreview::SeriesExtra
readSeriesExtra(const std::shared_ptr<const std::vector<qd::dicom::SeriesInfo>>& list, int k,
                const std::shared_ptr<std::atomic<bool>>& cancel)
{
    StudyPreview::SeriesExtra extra;
    const qd::dicom::SeriesInfo& series = (*list)[static_cast<std::size_t>(k)];
    if (!cancel->load()) {
        const qd::dicom::Thumbnail t = qd::dicom::seriesThumbnail(series, 256);
        if (!t.empty()) {
            const bool rgb = t.channels == 3;
            extra.thumbnail = QImage(t.pixels.data(), t.width, t.height, t.width * (rgb ? 3 : 1),
                                     rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8)
                                  .copy();
        }
    }
    if (!series.images.empty() && !cancel->load()) {
        const auto tags =
            qd::dicom::readTags(series.images.front().path, {"BodyPartExamined", "InstitutionName"});
        if (const auto it = tags.find("BodyPartExamined"); it != tags.end())
            extra.bodyPart = cleanDicomQString(qd::dicom::toUtf8(it->second));
        if (const auto it = tags.find("InstitutionName"); it != tags.end())
            extra.institution = cleanDicomQString(qd::dicom::toUtf8(it->second));
    }
    return extra;
}

QString dayFirst(const QString& date)
{
    if (date.size() != 8)
        return date;
    return QStringLiteral("%1/%2/%3").arg(date.mid(6, 2), date.mid(4, 2), date.left(4));
}

} // namespace

StudyPreview::StudyPreview(QWidget* parent) : QWidget(parent)
{
    setProperty("qdSempreEscuro", true);
    setMouseTracking(true);
    setMinimumHeight(200);
    setFocusPolicy(Qt::ClickFocus);
    grid_ = new SeriesGrid(this);
    image_ = new PreviewImage(this);
    openButton_ = new PreviewButton(PreviewButton::Text, tr("Abrir"), this);
    closeButton_ = new PreviewButton(PreviewButton::Close, QString(QChar(0x00D7)), this);
    closeButton_->setToolTip(tr("Fechar prévia (Esc)"));
    pool_ = new QThreadPool(this);
    const int ideal = QThread::idealThreadCount();
    pool_->setMaxThreadCount(ideal >= 4 ? ideal - 1 : 2);
    extraCache_.setMaxCost(kCacheKiB);
    for (QObject* o :
         {static_cast<QObject*>(grid_), static_cast<QObject*>(this), static_cast<QObject*>(grid_->viewport()),
          static_cast<QObject*>(grid_->verticalScrollBar()), static_cast<QObject*>(image_),
          static_cast<QObject*>(openButton_), static_cast<QObject*>(closeButton_)})
        o->installEventFilter(this);
    grid_->setOnSelect([this](int index) { selectSeries(index, true); });
    grid_->setOnOpen([this] { emit openRequested(studyUid_); });
    connect(image_, &PreviewImage::openRequested, this, [this] { emit openRequested(studyUid_); });
    connect(openButton_, &QAbstractButton::clicked, this, [this] { emit openRequested(studyUid_); });
    connect(closeButton_, &QAbstractButton::clicked, this, &StudyPreview::closeRequested);
}

StudyPreview::~StudyPreview()
{
    // Running jobs hold their own references and end on their own; their
    // watchers die with the preview, so no result arrives afterwards.
    if (cancelFlag_)
        cancelFlag_->store(true);
    pool_->clear();
}

QString StudyPreview::cacheKey(const qd::dicom::SeriesInfo& series)
{
    return QStringLiteral("%1|%2|%3")
        .arg(QString::fromStdString(series.seriesUid))
        .arg(qd::dicom::imageCount(series))
        .arg(series.images.size());
}

void StudyPreview::setStudy(const QString& studyUid, std::vector<qd::dicom::SeriesInfo> list)
{
    // The same study again changes nothing, unless an import changed one of
    // its series (another series or another image count): then it rebuilds.
    if (series_ && studyUid == studyUid_ && list.size() == series_->size() &&
        std::equal(list.begin(), list.end(), series_->begin(),
                   [](const auto& a, const auto& b) { return cacheKey(a) == cacheKey(b); }))
        return;
    if (cancelFlag_)
        cancelFlag_->store(true);
    generation_ = ++generationCounter_;
    cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
    studyUid_ = studyUid;
    image_->setSeries(nullptr, 0);
    series_ = std::make_shared<const std::vector<qd::dicom::SeriesInfo>>(std::move(list));
    selected_ = -1;
    institution_.clear();
    subtitles_.clear();
    QStringList modalities;
    QList<SeriesGrid::Tile> tiles;
    int n = 0;
    for (const qd::dicom::SeriesInfo& s : *series_) {
        ++n;
        const QString modality = QString::fromStdString(s.modality);
        if (!modality.isEmpty() && !modalities.contains(modality))
            modalities.append(modality);
        SeriesGrid::Tile tile;
        tile.title = cleanDicomQString(s.description);
        if (tile.title.isEmpty())
            tile.title = tr("Série %1").arg(n);
        tile.subtitle = modality;
        tile.imageCount = qd::dicom::imageCount(s);
        tiles.append(tile);
        subtitles_.append(modality);
    }
    modalitiesText_ = modalities.join(QLatin1Char('/'));
    grid_->setTiles(tiles);
    grid_->setSelected(-1);
    grid_->setHover(-1);
    grid_->verticalScrollBar()->setValue(0);
    grid_->updateScrollRange();
    grid_->setMessage(series_->empty() ? tr("Prévia indisponível para este estudo.") : QString());

    const std::shared_ptr<const std::vector<qd::dicom::SeriesInfo>> shared = series_;
    const std::shared_ptr<std::atomic<bool>> cancel = cancelFlag_;
    const std::uint64_t generation = generation_;
    for (int k = 0; k < static_cast<int>(shared->size()); ++k) {
        const QString key = cacheKey((*shared)[static_cast<std::size_t>(k)]);
        if (const SeriesExtra* hit = extraCache_.object(key)) {
            applySeriesExtra(k, *hit);
            continue;
        }
        auto* watcher = new QFutureWatcher<SeriesExtra>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, k, generation, cancel, key] {
            const SeriesExtra extra = watcher->result();
            watcher->deleteLater();
            if (generation != generation_ || cancel->load() || !series_ ||
                k >= static_cast<int>(series_->size()))
                return;
            // Only pictures are kept: a series whose image failed is read
            // again the next time the study is shown.
            if (!extra.thumbnail.isNull())
                extraCache_.insert(key, new SeriesExtra(extra),
                                   static_cast<int>(extra.thumbnail.sizeInBytes() / 1024) + 1);
            applySeriesExtra(k, extra);
        });
        watcher->setFuture(
            QtConcurrent::run(pool_, [shared, k, cancel] { return readSeriesExtra(shared, k, cancel); }));
    }
    if (!series_->empty())
        selectSeries(0, false);
    updateImageTexts();
}

void StudyPreview::applySeriesExtra(int k, const SeriesExtra& extra)
{
    if (!series_ || k < 0 || k >= static_cast<int>(series_->size()))
        return;
    if (k < grid_->tiles().size()) {
        SeriesGrid::Tile tile = grid_->tiles()[k];
        if (!extra.thumbnail.isNull())
            tile.thumbnail = extra.thumbnail;
        if (!extra.bodyPart.isEmpty()) {
            const qd::dicom::SeriesInfo& s = (*series_)[static_cast<std::size_t>(k)];
            const QString modality = QString::fromStdString(s.modality);
            const QString subtitle =
                modality.isEmpty() ? extra.bodyPart : QStringLiteral("%1 / %2").arg(modality, extra.bodyPart);
            if (k < subtitles_.size())
                subtitles_[k] = subtitle;
            if (cleanDicomQString(s.description).isEmpty())
                tile.title = extra.bodyPart;
            tile.subtitle = subtitle;
        }
        grid_->setTile(k, tile);
    }
    if (institution_.isEmpty() && !extra.institution.isEmpty())
        institution_ = extra.institution;
    updateImageTexts();
}

void StudyPreview::selectSeries(int index, bool again)
{
    if (!series_ || index < 0 || index >= static_cast<int>(series_->size()))
        return;
    if (!again || index != selected_) {
        selected_ = index;
        grid_->setSelected(index);
        // The pointer shares ownership of the whole list, so the image view
        // keeps its series alive whatever the preview shows next.
        image_->setSeries(std::shared_ptr<const qd::dicom::SeriesInfo>(
                              series_, &(*series_)[static_cast<std::size_t>(index)]),
                          0);
        updateImageTexts();
        return;
    }
    const int c = image_->count();
    if (c < 1)
        return;
    const int middle = std::min(c - 1, c / 2);
    if (middle != image_->currentIndex())
        image_->showIndex(middle);
}

void StudyPreview::updateImageTexts()
{
    const bool presentation = qd::view::presentationMode();
    const bool any = series_ && !series_->empty();
    const bool valid = selected_ >= 0 && selected_ < grid_->tiles().size();
    QString first = modalitiesText_;
    if (!institution_.isEmpty())
        first = presentation ? qd::view::demoInstitutionName() : institution_;
    image_->setOverlayText(1, first);
    if (!any) {
        for (int n = 2; n <= 5; ++n)
            image_->setOverlayText(n, QString());
        image_->update();
        return;
    }
    const qd::dicom::SeriesInfo& s0 = series_->front();
    image_->setOverlayText(2, valid ? grid_->tiles()[selected_].title : cleanDicomQString(s0.studyDescription));
    image_->setOverlayText(3, valid && selected_ < subtitles_.size() ? subtitles_[selected_] : QString());
    image_->setOverlayText(4, presentation ? qd::view::demoPatientName(QString::fromStdString(s0.patientName))
                                           : cleanDicomQString(s0.patientName));
    image_->setOverlayText(5, dayFirst(QString::fromStdString(s0.studyDate)));
    image_->update();
}

// ---------------------------------------------------------------- layout

void StudyPreview::layoutChildren()
{
    const int W = width();
    const int H = height();
    const int avail = std::max(W - 128, 0);
    int g = static_cast<int>(std::lround(gridPercent_ * avail / 100.0));
    if (g < 280)
        g = std::min(avail, 280);
    int img = avail - g;
    if (img < 360) {
        img = std::min(avail, 360);
        g = std::max(avail - img, 0);
    }
    const int h = std::max(H, 24) - 24;
    grid_->setGeometry(16, 18, g, h);
    image_->setGeometry(g + 48, 18, img, h);
    const QSize hint = openButton_->sizeHint();
    openButton_->setGeometry(W - 72 + (56 - hint.width()) / 2, 22, hint.width(), hint.height());
    closeButton_->setGeometry(W - 58, hint.height() + 30, 28, 28);
    update();
}

int StudyPreview::fitSplitter(int wanted)
{
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter || splitter->count() != 2 || !isVisible())
        return height();
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.isEmpty() ? 0 : sizes.size() == 1 ? sizes[0] : sizes[0] + sizes[1];
    if (total <= 0)
        return height();
    int maxH = std::max(window()->height() - 86, 360);
    if (total - 60 < maxH)
        maxH = total - 60;
    const int lower = std::min(maxH, 240);
    const int upper = std::max(maxH, 240);
    const int h = std::clamp(wanted, lower, upper);
    const int mine = splitter->indexOf(this);
    if (mine < 0 || sizes.value(mine) == h)
        return h;
    QList<int> next = {0, 0};
    next[mine] = h;
    next[1 - mine] = total - h;
    splitter->setSizes(next);
    return h;
}

void StudyPreview::postFit()
{
    // Several resizes in one pass of the event loop make one fit.
    if (fitPosted_)
        return;
    fitPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPosted_ = false;
        const int h = preferredHeight_ > 0
                          ? preferredHeight_
                          : std::clamp(static_cast<int>(std::lround(0.34 * window()->height())), 260, 430);
        fitSplitter(h);
    });
}

void StudyPreview::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget()); splitter && !splitterHooked_) {
        splitterHooked_ = true;
        splitter->installEventFilter(this);
        connect(splitter, &QSplitter::splitterMoved, this, [this] { preferredHeight_ = height(); });
    }
    postFit();
}

void StudyPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

// ---------------------------------------------------------------- painting

void StudyPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int W = width();
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(32, 33, 34));
    background.setColorAt(0.48, QColor(24, 25, 26));
    background.setColorAt(1, QColor(17, 18, 19));
    p.fillRect(rect(), background);
    p.setPen(Qt::NoPen);
    p.setBrush(hoverGrip_ || dragMode_ == Height ? QColor(41, 174, 170, 179) : QColor(255, 255, 255, 51));
    p.drawRoundedRect(QRectF((W - kGripWidth) / 2, 4, kGripWidth, 6), 3, 3);
    const QRect g = grid_->geometry();
    if (!g.isEmpty()) {
        drawSoftShadow(p, g, 56, 12, 6, 14);
        QLinearGradient panel(g.topLeft(), g.bottomLeft());
        panel.setColorAt(0, QColor(25, 26, 27));
        panel.setColorAt(1, QColor(20, 21, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(panel);
        p.drawRoundedRect(g, 12, 12);
        p.setPen(QColor(255, 255, 255, 10));
        p.drawLine(QPointF(g.x() + 10, g.y() + 0.5), QPointF(g.x() + g.width() - 10, g.y() + 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(hoverDivider_ || dragMode_ == Divider ? QColor(41, 174, 170, 153)
                                                         : QColor(255, 255, 255, 26));
        p.drawRoundedRect(QRectF(g.x() + g.width() + 12, g.y(), 8, g.height()), 4, 4);
    }
    const QRect i = image_->geometry();
    if (!i.isEmpty())
        drawSoftShadow(p, i, 89, 8, 4, 12);
}

// ---------------------------------------------------------------- handles

bool StudyPreview::inGrip(const QPoint& p) const
{
    const int left = (width() - kGripWidth) / 2;
    return p.x() >= left - 8 && p.x() <= left + 119 && p.y() >= 0 && p.y() <= 15;
}

bool StudyPreview::inDivider(const QPoint& p) const
{
    const QRect g = grid_->geometry();
    const int R = g.right();
    return p.x() >= R + 11 && p.x() <= R + 22 && p.y() >= g.top() && p.y() <= g.bottom();
}

void StudyPreview::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPoint point = e->localPos().toPoint();
    if (inGrip(point)) {
        dragMode_ = Height;
        dragStartY_ = static_cast<int>(std::lround(e->screenPos().y()));
        dragStartHeight_ = height();
    } else if (inDivider(point)) {
        dragMode_ = Divider;
    }
    update();
}

void StudyPreview::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->localPos().toPoint();
    if (dragMode_ == Divider) {
        const double share = (point.x() - 16.0) / (std::max(width(), 33) - 32) * 100.0;
        gridPercent_ = static_cast<int>(std::lround(std::clamp(share, 24.0, 58.0)));
        layoutChildren();
        return;
    }
    if (dragMode_ == Height) {
        preferredHeight_ =
            fitSplitter(dragStartHeight_ + dragStartY_ - static_cast<int>(std::lround(e->screenPos().y())));
        return;
    }
    const bool grip = inGrip(point);
    const bool divider = !grip && inDivider(point);
    if (grip != hoverGrip_ || divider != hoverDivider_) {
        hoverGrip_ = grip;
        hoverDivider_ = divider;
        setToolTip(grip      ? tr("Redimensionar prévia")
                   : divider ? tr("Redimensionar mini visualizador")
                             : QString());
        update();
    }
    setCursor(grip ? Qt::SizeVerCursor : divider ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void StudyPreview::mouseReleaseEvent(QMouseEvent* e)
{
    dragMode_ = None;
    QWidget::mouseReleaseEvent(e);
    update();
}

void StudyPreview::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    clearHandleHover();
}

void StudyPreview::clearHandleHover()
{
    if (dragMode_ != None || (!hoverGrip_ && !hoverDivider_))
        return;
    hoverGrip_ = false;
    hoverDivider_ = false;
    setToolTip(QString());
    setCursor(Qt::ArrowCursor);
    update();
}

bool StudyPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != image_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        if (image_->matchToolShortcut(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress)) {
            e->accept();
            return true;
        }
    }
    if (watched == parentWidget() && e->type() == QEvent::Resize)
        postFit();
    if (e->type() == QEvent::Enter && watched != this)
        clearHandleHover();
    return QWidget::eventFilter(watched, e);
}

void StudyPreview::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        const int c = image_->count();
        if (c >= 1) {
            const int next = std::clamp(image_->currentIndex() + (e->key() == Qt::Key_Up ? -1 : 1), 0, c - 1);
            if (next != image_->currentIndex())
                image_->showIndex(next);
        }
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qd::app
