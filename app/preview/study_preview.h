// The preview of a database study under the study list: its series as tiles
// with thumbnails, body part and institution from background jobs, and a
// quick image view of the chosen series. It never loads a volume.
#pragma once

#include "dicom/series_info.h"

#include <QCache>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QThreadPool;

namespace qd::app {

class PreviewButton;
class PreviewImage;
class SeriesGrid;

class StudyPreview : public QWidget
{
    Q_OBJECT
public:
    enum DragMode { None = 0, Height = 1, Divider = 2 };

    // What one background job finds for one series.
    struct SeriesExtra
    {
        QImage thumbnail;
        QString bodyPart;
        QString institution;
    };

    explicit StudyPreview(QWidget* parent = nullptr);
    ~StudyPreview() override;

    void setStudy(const QString& studyUid, std::vector<qd::dicom::SeriesInfo> series);
    void selectSeries(int index, bool again);

    QString studyUid() const { return studyUid_; }
    int selected() const { return selected_; }
    int gridPercent() const { return gridPercent_; }
    int preferredHeight() const { return preferredHeight_; }
    QString modalitiesText() const { return modalitiesText_; }
    QString institution() const { return institution_; }
    SeriesGrid* grid() const { return grid_; }
    PreviewImage* image() const { return image_; }
    PreviewButton* openButton() const { return openButton_; }
    PreviewButton* closeButton() const { return closeButton_; }
    QThreadPool* pool() const { return pool_; }
    int fitSplitter(int wanted);
    void layoutChildren();

    static constexpr int kCacheKiB = 32768;
    static QString cacheKey(const qd::dicom::SeriesInfo& series);

signals:
    void openRequested(const QString& studyUid);
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applySeriesExtra(int index, const SeriesExtra& extra);
    void updateImageTexts();
    void clearHandleHover();
    void postFit();
    bool inGrip(const QPoint& p) const;
    bool inDivider(const QPoint& p) const;

    QString studyUid_;
    std::shared_ptr<const std::vector<qd::dicom::SeriesInfo>> series_;
    QStringList subtitles_;
    QString institution_;
    QString modalitiesText_;
    int selected_ = -1;
    SeriesGrid* grid_ = nullptr;
    PreviewImage* image_ = nullptr;
    PreviewButton* openButton_ = nullptr;
    PreviewButton* closeButton_ = nullptr;
    int gridPercent_ = 42;
    int preferredHeight_ = -1;
    bool splitterHooked_ = false;
    DragMode dragMode_ = None;
    int dragStartY_ = 0;
    int dragStartHeight_ = 0;
    bool hoverGrip_ = false;
    bool hoverDivider_ = false;
    QThreadPool* pool_ = nullptr;
    std::uint64_t generationCounter_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelFlag_;
    QCache<QString, SeriesExtra> extraCache_;
    bool fitPosted_ = false;
};

} // namespace qd::app
