// Render batches across slice views: one render per view per action, the pane
// under the mouse first and the others on a 16 ms timer.
#include "view/render/render_batch.h"

#include "view/slice_view.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>

namespace qd::view {
namespace {
int gBatchDepth = 0;
int gInteractiveDepth = 0;
bool gDeferredQueued = false;

void renderDeferredViews()
{
    gDeferredQueued = false;
    for (SliceView* v : SliceView::liveViews()) {
        if (v->deferredToPaint())
            v->renderNow();
    }
}
} // namespace

bool legacyPerformanceMode()
{
    static const bool legacy = qEnvironmentVariableIntValue("QD_DESEMPENHO_ANTIGO") == 1;
    return legacy;
}

qint64 frameClockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

int renderBatchDepth()
{
    return gBatchDepth;
}

void beginRenderBatch()
{
    ++gBatchDepth;
}

void beginInteractiveStep()
{
    ++gInteractiveDepth;
}

void endInteractiveStep()
{
    if (gInteractiveDepth > 0)
        --gInteractiveDepth;
}

int interactiveDepth()
{
    return gInteractiveDepth;
}

void endRenderBatch()
{
    if (gBatchDepth <= 0)
        return;
    if (--gBatchDepth > 0)
        return;
    const auto views = SliceView::liveViews(); // a render may create or destroy nothing, but copy anyway
    int dirty = 0;
    SliceView* underMouse = nullptr;
    for (SliceView* v : views) {
        if (!v->dirtyInBatch())
            continue;
        ++dirty;
        if (!underMouse && v->isVisible() && v->underMouse())
            underMouse = v;
    }
    if (underMouse && dirty >= 2 && gInteractiveDepth > 0 && !legacyPerformanceMode()) {
        underMouse->clearDirtyInBatch();
        underMouse->renderNow();
        bool needTimer = false;
        for (SliceView* v : views) {
            if (!v->dirtyInBatch())
                continue;
            v->clearDirtyInBatch();
            if (!v->deferredToPaint()) {
                v->setDeferredToPaint(true);
                needTimer = true;
            } else {
                v->renderNow(); // never postponed twice in a row
            }
        }
        if (needTimer && !gDeferredQueued) {
            gDeferredQueued = true;
            QTimer::singleShot(16, Qt::PreciseTimer, [] { renderDeferredViews(); });
        }
        return;
    }
    for (SliceView* v : views) {
        if (v->dirtyInBatch()) {
            v->clearDirtyInBatch();
            v->renderNow();
        }
    }
}

} // namespace qd::view
