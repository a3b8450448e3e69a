// The cut bar's session over the 3D view's cut history: the position below
// which cuts belong to earlier sessions, kept in step with every change of
// the history, and what the bar's buttons may do.
#pragma once

namespace qd::app {

class CutSession
{
public:
    // The scissors turned on with `applied` cuts in force.
    void start(unsigned applied) { baseline_ = applied; }
    // After every change of the history: a cut undone from elsewhere (the 3D
    // menu) below the baseline lowers it, so later cuts stay the session's.
    void follow(unsigned applied)
    {
        if (applied < baseline_)
            baseline_ = applied;
    }
    unsigned baseline() const { return baseline_; }
    bool canUndo(unsigned applied) const { return baseline_ < applied; }
    static bool canRedo(unsigned applied, unsigned recorded) { return applied < recorded; }

private:
    unsigned baseline_ = 0;
};

} // namespace qd::app
