// The cover over a loading pane: the first decoded image, then any ready
// slice the user wheels to (the wanted slice jumps the decoder's queue), with
// a progress bar, a readiness strip and a badge. PaneLoadFeedback ties one
// cover to one background load.
#pragma once

#include "dicom/volume.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace qd::app {

// The ready slice nearest to r, searching first on the side of `shown`;
// −1 when none is ready. state(i) gives the state byte of slice i.
std::int64_t nearestReadySlice(std::uint64_t n, std::uint64_t r, std::uint64_t shown,
                               const std::function<std::uint8_t(std::uint64_t)>& state);

// Wheel arithmetic: the slice steps for a raw amount u at speed percent,
// carrying the fractional remainder (already reset by the caller when the
// gesture began or the sense changed).
int wheelSteps(double u, int speedPercent, double& remainder);

// True when the cover draws its progress bar.
bool loadProgressVisible(qint64 ageMs, std::uint64_t done, std::uint64_t total);

// True when a progress report should repaint the cover: only once something
// it draws can move (the picture and its readiness strip, or the bar), at
// most every kProgressPaintMs, and always for the last image.
constexpr qint64 kProgressPaintMs = 50;
bool progressRepaintDue(bool hasImage, bool barBefore, bool barNow, qint64 sinceLastPaintMs,
                        std::uint64_t done, std::uint64_t total);

class PaneLoadCover : public QWidget
{
    Q_OBJECT
public:
    explicit PaneLoadCover(QWidget* pane);
    ~PaneLoadCover() override;

    std::function<void()> onFirstPaint;

    QImage image;
    double aspect = 1.0;
    std::shared_ptr<qd::dicom::PartialVolume> partial;
    std::uint64_t requestedSlice = 0;
    std::uint64_t shownSlice = 0;
    bool userBrowsed = false;
    double wheelRemainder = 0.0;
    std::uint64_t progressDone = 0;
    std::uint64_t progressTotal = 0;
    QElapsedTimer age;
    // When progress last repainted the cover (invalid: never).
    QElapsedTimer lastProgressPaint;
    bool firstPaintDone = false;

    // Takes an 8-bit picture when it is sound; false otherwise.
    bool takePicture(const qd::dicom::FirstImagePreview& picture);
    void refresh();
    void step(std::int64_t k);
    void release();
    // The badge text, empty when no badge is shown.
    QString badgeText() const;
    bool retrying() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t stateOf(std::uint64_t slice) const;
    bool mirrored() const;
    int barLength() const;

    QTimer* retryTimer_ = nullptr;
};

class PaneLoadFeedback : public std::enable_shared_from_this<PaneLoadFeedback>
{
public:
    static std::shared_ptr<PaneLoadFeedback> create(QWidget* pane, bool paneEmpty,
                                                    std::shared_ptr<std::atomic<bool>> cancel);

    QPointer<PaneLoadCover> cover;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::function<void(qd::dicom::FirstImagePreview&&)> onFirstImage;
    std::function<void(std::shared_ptr<qd::dicom::PartialVolume>)> onPartialVolume;

    // Any thread.
    void reportProgress(std::uint64_t done, std::uint64_t total);
    // GUI thread: the load ended, whatever its outcome.
    void finish();

private:
    bool live() const;
};

void removePaneCovers(QWidget* widget);
PaneLoadCover* visiblePaneCover(QWidget* pane);
bool paneHasCover(QWidget* pane);
int paneCoverSlice(QWidget* pane);
// Set by the load gate; runs after every creation and destruction of a cover.
std::function<void()>& paneCoverChangedHook();
// "QD_DESEMPENHO_ANTIGO" = 1 switches covers off (read once).
bool paneCoversDisabled();

} // namespace qd::app
