// Process-wide render batches of the slice views: inside a batch views only
// mark themselves dirty and are drawn once when the outermost batch ends.
#pragma once

#include <QtGlobal>

namespace qd::view {

void beginRenderBatch();
void endRenderBatch();
int renderBatchDepth();

// Opens a batch for its lifetime.
class RenderBatchScope
{
public:
    RenderBatchScope() { beginRenderBatch(); }
    ~RenderBatchScope() { endRenderBatch(); }
    RenderBatchScope(const RenderBatchScope&) = delete;
    RenderBatchScope& operator=(const RenderBatchScope&) = delete;
};

// Interactive steps (throttled drags, wheel steps): while one runs, a batch
// that dirtied several views draws the pane under the mouse first.
void beginInteractiveStep();
void endInteractiveStep();
int interactiveDepth();

// QD_DESEMPENHO_ANTIGO=1, read once per process.
bool legacyPerformanceMode();

// Monotonic milliseconds since the first call in this process.
qint64 frameClockMs();

} // namespace qd::view
