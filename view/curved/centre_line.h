// The vessel centre line shared by every slice view of the process: its
// points (volume coordinates), the volume it belongs to, the touched point,
// the editing switch and an undo/redo history of point lists.
#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

class vtkImageData;

namespace qd::view {

using CenterlinePoint = std::array<double, 3>;

// Copy of the points; empty when no line is drawn.
std::vector<CenterlinePoint> sharedCenterline();
// The voxel image the line belongs to; null when there is none (or it is gone).
vtkImageData* sharedCenterlineVolume();
// Changes whenever the line changes.
quint64 sharedCenterlineRevision();
// Makes `points` the line of `volume` (no volume when the list is empty) and
// redraws every slice view. An empty list or another volume also empties the
// undo and redo stacks and forgets the touched point. Emits nothing.
void setSharedCenterline(vtkImageData* volume, std::vector<CenterlinePoint> points);
// The same for a step of an edit on the line's own volume: the history stays,
// and centerlineEditInProgress() reads true while the views redraw.
void setCenterlineFromEdit(std::vector<CenterlinePoint> points);
bool centerlineEditInProgress();

// Undo history: at most 100 point lists. Pushing a non-empty list drops the
// oldest beyond 100 and empties the redo stack.
void pushCenterlineUndo(const std::vector<CenterlinePoint>& points);
void clearCenterlineHistory();
int centerlineUndoDepth();
int centerlineRedoDepth();
// Brings back the previous (next) point list of the same volume; false when
// there is none.
bool undoCenterlineEdit();
bool redoCenterlineEdit();

// Editing of the line on the slice views (drag, insert, remove, undo).
void setCenterlineEditing(bool on);
bool isCenterlineEditing();

// The point last touched by the pointer (-1 none).
int centerlineSelectedPoint();
void setCenterlineSelectedPoint(int index);

// Time of the last single click of the centre-line tool (ms since the epoch,
// 0 none); a double click right after it takes that click back.
qint64 lastCenterlineClickMs();
void setLastCenterlineClickMs(qint64 ms);

} // namespace qd::view
