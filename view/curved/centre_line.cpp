// The process-wide vessel centre line and its history (GUI thread only).
#include "view/curved/centre_line.h"

#include "view/slice_view.h"

#include <vtkImageData.h>
#include <vtkWeakPointer.h>

#include <deque>
#include <utility>

namespace qd::view {

namespace {

constexpr std::size_t kHistoryLimit = 100;

struct SharedLine
{
    std::vector<CenterlinePoint> points;
    // Weak: the line must not keep a closed series' voxels alive.
    vtkWeakPointer<vtkImageData> volume;
    quint64 revision = 0;
    std::deque<std::vector<CenterlinePoint>> undo;
    std::vector<std::vector<CenterlinePoint>> redo;
    bool editing = false;
    bool editStep = false;
    int selected = -1;
    qint64 lastClickMs = 0;
};

SharedLine& line()
{
    static SharedLine shared;
    return shared;
}

void forgetHistory(SharedLine& s)
{
    s.undo.clear();
    s.redo.clear();
    s.selected = -1;
}

void redrawViews()
{
    for (SliceView* view : SliceView::liveViews())
        view->redrawCenterline();
}

void install(std::vector<CenterlinePoint> points, bool editStep)
{
    SharedLine& s = line();
    s.points = std::move(points);
    ++s.revision;
    const bool previous = s.editStep;
    s.editStep = editStep;
    redrawViews();
    s.editStep = previous;
}

} // namespace

std::vector<CenterlinePoint> sharedCenterline()
{
    return line().points;
}

vtkImageData* sharedCenterlineVolume()
{
    return line().volume.GetPointer();
}

quint64 sharedCenterlineRevision()
{
    return line().revision;
}

void setSharedCenterline(vtkImageData* volume, std::vector<CenterlinePoint> points)
{
    SharedLine& s = line();
    if (points.empty())
        volume = nullptr;
    if (points.empty() || volume != s.volume.GetPointer())
        forgetHistory(s);
    s.volume = volume;
    install(std::move(points), false);
}

void setCenterlineFromEdit(std::vector<CenterlinePoint> points)
{
    install(std::move(points), true);
}

bool centerlineEditInProgress()
{
    return line().editStep;
}

void pushCenterlineUndo(const std::vector<CenterlinePoint>& points)
{
    if (points.empty())
        return;
    SharedLine& s = line();
    s.undo.push_back(points);
    while (s.undo.size() > kHistoryLimit)
        s.undo.pop_front();
    s.redo.clear();
}

void clearCenterlineHistory()
{
    forgetHistory(line());
}

int centerlineUndoDepth()
{
    return static_cast<int>(line().undo.size());
}

int centerlineRedoDepth()
{
    return static_cast<int>(line().redo.size());
}

bool undoCenterlineEdit()
{
    SharedLine& s = line();
    if (s.undo.empty())
        return false;
    std::vector<CenterlinePoint> previous = std::move(s.undo.back());
    s.undo.pop_back();
    s.redo.push_back(s.points);
    install(std::move(previous), true);
    return true;
}

bool redoCenterlineEdit()
{
    SharedLine& s = line();
    if (s.redo.empty())
        return false;
    std::vector<CenterlinePoint> next = std::move(s.redo.back());
    s.redo.pop_back();
    s.undo.push_back(s.points);
    while (s.undo.size() > kHistoryLimit)
        s.undo.pop_front();
    install(std::move(next), true);
    return true;
}

void setCenterlineEditing(bool on)
{
    line().editing = on;
}

bool isCenterlineEditing()
{
    return line().editing;
}

int centerlineSelectedPoint()
{
    return line().selected;
}

void setCenterlineSelectedPoint(int index)
{
    line().selected = index;
}

qint64 lastCenterlineClickMs()
{
    return line().lastClickMs;
}

void setLastCenterlineClickMs(qint64 ms)
{
    line().lastClickMs = ms;
}

} // namespace qd::view
