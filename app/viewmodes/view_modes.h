// The view modes of a main window (MPR, MPR with 3D, 3D) and their floating
// controls: the state the window keeps for them (slab, cine, exit button,
// slab panel, measurements of the MPR panes) and the pure rules of placing
// and stepping, testable without a window.
#pragma once

#include "measure/engine/measurement.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;

namespace qd::app {

class CineBar;

// The slice a cine step lands on, wrapping around at both ends.
int wrappedSlice(int current, int step, int count);
// Where the cine bar sits over its target (grid coordinates).
QPoint cineBarPosition(const QRect& target, const QSize& bar);
// Where the slab panel sits over its target, kept inside the grid.
QPoint slabDockPosition(const QRect& target, const QSize& panel, const QSize& grid);
// Where the exit button sits (grid coordinates): centred, its bottom 28 px
// above the grid's bottom, unless it would cover one of `taken` (texts,
// letters, controls, a 3D pane); then at the bottom centre of the first of
// the slice panes, lowest first, where it covers none; the centre when none is free.
QPoint exitButtonPosition(const QSize& grid, const QSize& button, const std::vector<QRect>& panes,
                          const std::vector<QRect>& taken);
// The slab panel's slider: value 0..100 to whole millimetres 1..200 and back.
double slabSliderThickness(int value);
int slabSliderValue(double thickness);
// "Espessura %1 mm" as the Projection menu writes it (shortest form).
QString thicknessEntryText(double thickness);
// The rate of the cine from an image's FrameTime text (ms), else `fallback`;
// 1..90 fps.
int cineRateFromFrameTime(const QString& frameTime, int fallback);

class ViewModes : public QObject
{
    Q_OBJECT
public:
    explicit ViewModes(QObject* parent) : QObject(parent) {}

    // Slab of the last MPR entry or slab choice, and the Projection menu's.
    int lastSlabMode = 0;
    double lastSlabThickness = 10.0;
    int slabMode = 0;
    double slabThickness = 10.0;

    // Floating controls.
    QPushButton* exitModeButton = nullptr;
    // While the exit button shows, it moves off texts that panes lay out later.
    QTimer* exitPlaceTimer = nullptr;
    CineBar* cineBar = nullptr;
    QTimer* cineTimer = nullptr;
    QAction* playAction = nullptr;
    int cineFps = 15;
    QPointer<QFrame> slabDock;
    QWidget* slabPanel = nullptr;
    QToolButton* slabExpandButton = nullptr;
    QComboBox* slabModeBox = nullptr;
    QSlider* slabSlider = nullptr;
    QLabel* slabValue = nullptr;
    QActionGroup* projectionModes = nullptr;
    QActionGroup* thicknessSteps = nullptr;

    // Measurements drawn on MPR panes 1 and 2, kept by series UID when the
    // MPR is left and given back when it is entered again.
    QHash<QString, std::array<std::vector<qd::measure::Measurement>, 2>> mprMeasurements;
};

} // namespace qd::app
