// The cine bar floating over the active pane: play/pause, the rate in frames
// per second and the phase label of multi-phase series.
#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QSpinBox;
class QToolButton;

namespace qd::app {

class CineBar : public QFrame
{
    Q_OBJECT
public:
    explicit CineBar(QWidget* parent = nullptr);

    void setFps(int fps);
    int fps() const;
    // The play button shows pause while playing.
    void setPlaying(bool playing);
    bool playing() const { return playing_; }
    // "fase %1/%2" for a count above 1, else nothing.
    void setPhaseLabel(int phase, int count);
    QString phaseText() const;

    // Play/pause pressed; the rate changed.
    std::function<void()> onToggle;
    std::function<void(int)> onFps;

private:
    QToolButton* play_ = nullptr;
    QSpinBox* fps_ = nullptr;
    QLabel* phase_ = nullptr;
    bool playing_ = false;
};

} // namespace qd::app
