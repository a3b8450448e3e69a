// The curved layout "abc" of the main window: the plane with the marked curve
// (pane 0), the curved reformat (pane 1) and three cross-sections A, B and C
// (panes 2 to 4), the marking bar over pane 0, the measuring bar over pane 1,
// the last curve of each series, the wheel rotation and stretch of the
// reformat, the cut lines, and the saving of the screens as series of the
// study. The window holds one and forwards to it; the room reaches the window
// only through its host functions.
#pragma once

#include "app/curved/curved_cuts.h"
#include "app/jobs/background_task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

class QImage;
class QPushButton;

namespace qd::dicom {
struct CaptureImage;
struct SeriesInfo;
struct Volume;
} // namespace qd::dicom
namespace qd::view {
class SliceView;
class ViewerGrid;
} // namespace qd::view

namespace qd::app {

// The last curve of a series: its points in the plane, the plane and slice
// it was marked on, each point's slice, and the plane shown when the layout
// was left.
struct CurveRecord
{
    std::vector<std::array<double, 2>> points;
    int curveAxis = 2;
    int curveSlice = 0;
    std::vector<int> pointSlices;
    int viewAxis = 2;
    std::array<double, 16> resliceMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// What the room needs of its window.
struct CurvedLayoutHost
{
    std::function<qd::view::ViewerGrid*()> grid;
    // Texts of the tool-status label (rich text, the room's own texts only).
    std::function<void(const QString&)> showText;
    std::function<void(int tool)> checkTool;
    std::function<void(int pane)> cancelPaneLoad;
    std::function<int(int pane)> paneSeries;
    std::function<void(int pane, int series)> setPaneSeries;
    std::function<const std::vector<qd::dicom::SeriesInfo>&()> seriesList;
    // The grid shows MPR, 3D, cinematic or a station; leaveMode goes to 1×1.
    std::function<bool()> modeOn;
    std::function<void()> leaveMode;
    // "Sair do Curvo": the 1×1 layout, its entry checked.
    std::function<void()> chooseSinglePane;
    std::function<void()> refreshViewBar;
    // Asks before measurements of the reformat are dropped; true goes on.
    std::function<bool(const QString&)> confirm;
    std::function<void(const QString& name, BackgroundTask::Job job, std::function<void(const QString&)> done,
                       int kind)>
        submitTask;
    std::function<void(const std::vector<std::filesystem::path>& files, const QString& label)> importFiles;
    // The study database's data folder.
    std::function<QString()> dataFolder;
};

// The marking bar over pane 0: dragged by its handle, kept inside the pane.
class CurvoBar : public QWidget
{
    Q_OBJECT
public:
    explicit CurvoBar(QWidget* parent);
    ~CurvoBar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPoint userPosition() const { return userPosition_; }
    bool movedByUser() const { return movedByUser_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPoint grabOffset_;
    QPoint userPosition_;
    bool dragging_ = false;
    bool movedByUser_ = false;
};

// Lays the bar out (vertically when its parent is too narrow) and moves it
// to its place inside the parent, 4 px from every edge at least.
void placeCurvoBar(QWidget* bar);

// The picture as the capture writer takes it: RGB, rows packed.
qd::dicom::CaptureImage toCaptureImage(const QImage& image);

class CurvedLayout : public QObject
{
    Q_OBJECT
public:
    CurvedLayout(CurvedLayoutHost host, QObject* parent);
    ~CurvedLayout() override;

    // Connects the panes' curve, slice and cross-section signals.
    void wirePanes();

    void openCurvedLayout();
    void startCurveMarking();
    void leaveCurvedLayout();
    void rebuildCurvedMpr();
    void updateCurvedLayout();
    void drawCutLines();
    void saveCurvoSeries();
    // A wheel step over the reformat: `degrees` is added to the remainder and
    // its whole part turns the reformat.
    void rotateBy(double degrees);
    void setStretched(bool on);
    void setCutLinesShown(bool on);

    bool active() const { return active_; }
    double rotation() const { return rotation_; }
    bool stretched() const { return stretched_; }
    bool cutLinesShown() const { return cutLinesShown_; }
    const std::array<CurvedCut, 3>& cuts() const { return cuts_; }
    const CurveRecord* rememberedCurve(const QString& seriesUid) const;
    CurvoBar* curvoBar() const { return curvoBar_; }
    QWidget* measuringBar() const { return measuringBar_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The layout came on (from the menu entry or a pane's "Curvo" button).
    void entered();

private:
    qd::view::SliceView* pane(int index) const;
    QString seriesUidOf(int seriesIndex) const;
    void makeCurvoBar(qd::view::SliceView* plane);
    void makeMeasuringBar(qd::view::SliceView* reformat);
    QPushButton* addCurvedBarButton(const QString& text, const QString& tooltip, const QString& style);
    // Pane 1 takes a new reformat; zoom and centre stay when `keepCamera`.
    void showReformat(const qd::dicom::Volume& reformat, double width, double centre, bool keepCamera);
    bool mayDropMeasurements();
    QString droppedMeasurementsNote() const;

    CurvedLayoutHost host_;
    bool active_ = false;
    double rotation_ = 0.0;
    bool stretched_ = false;
    double rotationRemainder_ = 0.0;
    bool cutLinesShown_ = false;
    QHash<QString, CurveRecord> rememberedCurves_;
    std::array<CurvedCut, 3> cuts_{};
    QPointer<CurvoBar> curvoBar_;
    QPointer<QWidget> measuringBar_;
    QPushButton* stretchButton_ = nullptr;
    QPushButton* linesButton_ = nullptr;
    bool wired_ = false;
    bool linkedScrollingBefore_ = true;
    // "N medidas apagadas" of the last rebuild, for the text that follows it.
    QString droppedNote_;
};

} // namespace qd::app
