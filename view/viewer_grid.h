// The image area of the main window: twelve slice panes and a volume pane laid
// out as a regular grid (at most 3 rows by 4 columns), a layout preset, one pane
// maximized, the MPR, volume-only and cinematic arrangements.
#pragma once

#include "dicom/volume.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <limits>
#include <vector>

class QFrame;
class QGridLayout;

namespace qd::view {

class CineView;
class SliceView;
class VolumeView;

// The station pane finish lives in the interface layer above the views; it is
// handed in once at start-up.
void setStationPaneFinisher(std::function<void(QWidget*)> finisher);

// One widget of an arrangement and the grid cells it covers.
struct GridPlacement
{
    QWidget* widget = nullptr;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

class ViewerGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 3;
    static constexpr int kMaxColumns = 4;
    static constexpr int kPaneCount = kMaxRows * kMaxColumns;

    explicit ViewerGrid(QWidget* parent = nullptr);

    // A regular grid of rows × columns panes, clamped to 1..3 × 1..4, row by
    // row. Every special arrangement ends first.
    void setGrid(int rows, int columns);
    void setGridSize(int rows, int columns) { setGrid(rows, columns); }
    // A named layout preset ("1+2", "2+1", "1+3", "1+3v", "1/2", "2/1",
    // "2x2+", "2x2r", "abc"); false, with nothing changed, for any other name.
    bool applyLayoutPreset(const QString& name);
    // The names applyLayoutPreset knows, in menu order.
    static QStringList layoutPresetNames();
    // One slice pane alone over the whole grid, or back to the arrangement.
    void toggleMaximized(int index);
    void setActivePane(int index);
    void enterMpr(const qd::dicom::Volume& volume, const QString& seriesName, bool withVolumePane);
    bool showVolumeOnly(const qd::dicom::Volume& volume, const QString& seriesName);
    CineView* enterCinematic();
    void ensureSecondVolumePane();
    // Ends the cinematic, volume-pane and MPR arrangements; the layout itself
    // is left to the caller.
    void leaveModes();
    void updatePaneHighlight();
    void updateReferenceLines(int active);
    void setReferenceLinesEnabled(bool on);
    void setReferenceLinesVisible(bool on) { setReferenceLinesEnabled(on); }
    // The other panes take over the scroll position (panes of the same frame
    // of reference showing the same plane, while linked scrolling is on) of
    // pane `index`, and with `zoom` its zoom too; in the MPR the shared cursor
    // follows that pane's slice.
    void syncFromPane(int index, bool zoom = true);
    // Camera, plane and place of every other pane with a volume follow pane
    // `index` while linked views are on (never in the MPR).
    void alignPanesTo(int index);
    // Outside the MPR the active pane leaves its oblique plane; in the MPR the
    // three panes return to orthogonal planes and the cursor keeps its place.
    void resetToOrthogonalPlanes();
    // The reference lines of any view (also one of another window) on this
    // grid's panes; null hides them all.
    void showReferenceLinesOf(const SliceView* source);
    // The one routine that puts widgets into the grid layout.
    void applyPlacements(const std::vector<GridPlacement>& newPlacements,
                         const std::vector<int>& newRowStretches, const std::vector<int>& newColumnStretches);

    int rows() const { return gridRows_; }
    int columns() const { return gridColumns_; }
    SliceView* pane(int index) const;
    QFrame* paneFrame(int index) const;
    int activePane() const { return activeIndex_; }
    SliceView* activeView() const { return pane(activeIndex_); }

    // Wraps a station panel in the frame the grid shows it in, marks the panel
    // as a station panel and gives it the station finish.
    QWidget* buildStationPane(QWidget* stationPanel);

    // The arrangement as it stands, for the main window, the stations and
    // the screen protocols.
    QString stationName() const { return stationName_; }
    QString presetName() const { return presetName_; }
    const std::vector<GridPlacement>& placements() const { return placements_; }
    int maximizedPane() const { return maximizedPane_; }
    int paneCount() const { return paneCount_; }
    QGridLayout* gridLayout() const { return gridLayout_; }
    const std::array<QFrame*, kPaneCount>& paneFrames() const { return paneFrames_; }
    QFrame* volumeFrame() const { return volumeFrame_; }
    VolumeView* volumeView() const { return volumeView_; }
    QFrame* secondVolumeFrame() const { return secondVolumeFrame_; }
    QFrame* cinematicFrame() const { return cinematicFrame_; }
    CineView* cinematicView() const { return cinematicView_; }
    bool cinematicMode() const { return cinematicMode_; }
    bool mprMode() const { return mprMode_; }
    // Marks the MPR arrangement on or off without building or leaving it:
    // the checks that wait for the plain grid read only this mark.
    void setMprMode(bool on) { mprMode_ = on; }
    bool volumePaneInUse() const { return volumePaneInUse_; }
    const std::array<double, 3>& mprCrosshair() const { return mprCrosshair_; }
    // Moves the shared MPR cursor (volume coordinates) and brings the three
    // MPR panes to the slices through it; nothing outside the MPR.
    void setMprCrosshair(const std::array<double, 3>& point);
    // Linked scrolling (the other panes follow a pane's slice position).
    bool linkedScrolling() const { return linkedScrolling_; }
    void setLinkedScrolling(bool on) { linkedScrolling_ = on; }
    bool referenceLinesEnabled() const { return referenceLines_; }

    // ---- settings propagation between panes (and other windows' grids)
    // Master switch, window/level too, and the same-plane restriction.
    void setPropagation(bool on, bool windowLevel, bool samePlane);
    // Panes of these modalities neither send nor receive (trimmed, upper case).
    void setExcludedModalities(const QStringList& modalities);
    void setZoomAcrossScreens(bool on) { propagateToOtherWindows_ = on; }
    bool propagationOn() const { return linkedViews_; }
    bool windowPropagation() const { return linkedWindowLevel_; }
    bool samePlaneOnly() const { return samePlaneOnly_; }
    const QStringList& excludedModalities() const { return excludedModalities_; }
    bool zoomAcrossScreens() const { return propagateToOtherWindows_; }
    // Zoom, pan and rotation, or window/level, of pane `index` reach the
    // other panes under the settings; with zoom across screens on, the grid
    // then emits `propagated` for the grids of the other windows.
    void propagateCamera(int index);
    void propagateWindowLevel(int index);
    // A multi-phase pane's phase goes to every pane with as many phases.
    void propagatePhase(int index);
    // What another window's grid sends: applied here under this grid's own
    // settings, never sent on.
    void receiveCamera(const SliceView* source);
    void receiveWindowLevel(const SliceView* source);

signals:
    void propagated(std::function<void(qd::view::ViewerGrid*)> applyElsewhere);
    void activeChanged(int index);
    void mprExited();
    void stationExited(QString name, QWidget* side, QList<QWidget*> widgets);
    void stationPanesChanged();
    void stationSideReady(QString name, QWidget* side);

private:
    void takeOutOfLayout(QWidget* w);
    void clearStretches();
    void keepActiveBelowCount();
    bool putVolumeInPane(const qd::dicom::Volume& volume, const QString& seriesName);
    void emptyVolumePane();

    QString stationName_;
    std::vector<QFrame*> stationFramePool_;
    QPointer<QWidget> sidePanel_;
    QWidget* minimizeStrip_ = nullptr;
    QPointer<QWidget> alternativeSideWidget_;
    QString presetName_;
    std::vector<GridPlacement> placements_;
    std::vector<int> rowStretches_;
    std::vector<int> columnStretches_;
    int maximizedPane_ = -1;
    QGridLayout* gridLayout_ = nullptr;
    std::array<QFrame*, kPaneCount> paneFrames_{};
    std::array<SliceView*, kPaneCount> paneViews_{};
    QFrame* volumeFrame_ = nullptr;
    VolumeView* volumeView_ = nullptr;
    QFrame* cinematicFrame_ = nullptr;
    QFrame* secondVolumeFrame_ = nullptr;
    VolumeView* secondVolumeView_ = nullptr;
    CineView* cinematicView_ = nullptr;
    bool cinematicMode_ = false;
    int paneCount_ = 1;
    int gridRows_ = 1;
    int gridColumns_ = 1;
    int activeIndex_ = 0;
    bool linkedScrolling_ = true;
    bool linkedViews_ = true;
    QStringList excludedModalities_;
    bool linkedWindowLevel_ = false;
    bool samePlaneOnly_ = true;
    bool referenceLines_ = true;
    bool propagateToOtherWindows_ = true;
    bool busy_ = false;
    std::array<double, kPaneCount> lastPlaneOffsets_;
    bool mprMode_ = false;
    bool volumePaneInUse_ = false;
    // The shared MPR cursor in the volume coordinates the slice views work in
    // (image origin + index × spacing, voxel row 0 the last stored DICOM row);
    // qd::dicom::volumeToPatient gives its patient position.
    std::array<double, 3> mprCrosshair_{0, 0, 0};
};

} // namespace qd::view
