// The image area of the study preview: one series of a database study shown
// frame by frame from small background decodes, with window and level, zoom,
// pan, overlay texts and quick distance and ellipse marks.
#pragma once

#include "dicom/series_info.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
class QToolButton;

namespace qd::app {

class PreviewImage : public QWidget
{
    Q_OBJECT
public:
    enum Tool : int { Scroll = 0, Pan = 1, Zoom = 2, WindowLevel = 3, Distance = 4, Ellipse = 5 };

    // One decoded preview frame.
    struct Frame
    {
        QImage image;                                     // 8-bit grey or RGB888; null when decoding failed
        std::shared_ptr<const std::vector<float>> values; // modality values per pixel, or none
        double windowCenter = 0.0;
        double windowWidth = 0.0;
        double mmPerPixel = 0.0; // 0: no usable spacing in the file
        int calibrationKind = 6;
        bool invert = false;
        bool reduced = false; // fewer pixels than the stored image

        bool hasValues() const { return values && !values->empty(); }
    };

    // One mark, in pixels of the decoded preview frame.
    struct Mark
    {
        int frameIndex = 0;
        bool ellipse = false;
        QPointF a;
        QPointF b;
        QString label; // fixed when finished
    };

    explicit PreviewImage(QWidget* parent = nullptr);
    ~PreviewImage() override;

    void setSeries(std::shared_ptr<const qd::dicom::SeriesInfo> series, int start);
    void showIndex(int index);
    void request(int index);
    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    bool matchToolShortcut(QKeyEvent* event, bool switchTool);
    QList<QKeySequence> toolShortcuts(Tool tool) const;
    void refreshToolTips();
    void resetView();
    QString measurementLabel(const Frame& frame, const Mark& mark) const;

    // Overlay texts 1 to 5, written by the owner, drawn at paint time.
    void setOverlayText(int number, const QString& text);
    QString overlayText(int number) const;

    int currentIndex() const { return current_; }
    int count() const { return count_; }
    double zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }
    double windowCenter() const { return windowCenter_; }
    double windowWidth() const { return windowWidth_; }
    const QList<Mark>& marks() const { return marks_; }
    bool drawing() const { return drawing_; }
    int pendingIndex() const { return pending_; }
    bool isCached(int index) const { return cache_.contains(index); }
    int cachedCount() const { return static_cast<int>(cache_.size()); }
    const Frame* cachedFrame(int index) const;
    // Decodes started since the series was set (for the scrolling check).
    int decodesStarted() const { return decodesStarted_; }
    // Where the frame's picture lies in the widget (empty when none is drawn).
    QRectF imageRect() const;
    QList<QToolButton*> toolButtons() const { return buttons_; }
    std::shared_ptr<const qd::dicom::SeriesInfo> series() const { return series_; }

    static constexpr int kMaxCachedFrames = 150;
    static constexpr int kDecodeSize = 512;

signals:
    void indexChanged(int index, int total);
    void openRequested();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void receive(int index, std::uint64_t generation, const std::shared_ptr<std::atomic<bool>>& cancel,
                 const Frame& frame);
    void zoomAround(const QPointF& point, double factor);
    void dragWindow(int dx, int dy);
    QPointF toFrame(const QPointF& widgetPoint, const Frame& frame) const;
    QPointF toWidget(const QPointF& framePoint, const Frame& frame) const;
    QRectF targetRect(const QImage& image) const;
    const Frame* shownFrame() const;
    QImage picture(const Frame& frame) const;
    void drawMark(QPainter& painter, const Mark& mark, const Frame& frame) const;

    bool windowFromData_ = false;
    Tool tool_ = Scroll;
    QList<QToolButton*> buttons_;
    double zoom_ = 1.0;
    QList<Mark> marks_;
    bool drawing_ = false;
    Mark drawn_;
    std::shared_ptr<const qd::dicom::SeriesInfo> series_;
    QList<int> frameOrder_;
    QList<int> imageNumbers_;
    std::array<QString, 5> overlay_;
    int current_ = 0;
    int count_ = 0;
    int pressedButton_ = 0;
    QPoint pressPoint_;
    QPoint lastPoint_;
    int pressIndex_ = 0;
    QPointF pan_;
    double windowCenter_ = 127.5;
    double windowWidth_ = 255.0;
    QMap<int, Frame> cache_;
    int pending_ = -1;
    std::uint64_t generationCounter_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    int decodesStarted_ = 0;
};

} // namespace qd::app
