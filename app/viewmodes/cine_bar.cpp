// The cine bar: a small dark frame with its play button, rate box and phase label.
#include "app/viewmodes/cine_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace qd::app {

CineBar::CineBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("cineBar"));
    setStyleSheet(QStringLiteral("#cineBar { background: rgba(0,0,0,200); border-radius: 8px; }"
                                 "QLabel, QToolButton { color: white; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(6);
    play_ = new QToolButton(this);
    play_->setObjectName(QStringLiteral("cineReproduzir"));
    play_->setAutoRaise(true);
    play_->setFocusPolicy(Qt::NoFocus);
    play_->setCursor(Qt::PointingHandCursor);
    fps_ = new QSpinBox(this);
    fps_->setObjectName(QStringLiteral("cineFps"));
    fps_->setRange(1, 90);
    fps_->setSuffix(tr(" qps"));
    fps_->setToolTip(tr("Quadros por segundo"));
    fps_->setFocusPolicy(Qt::ClickFocus);
    phase_ = new QLabel(this);
    phase_->hide();
    row->addWidget(play_);
    row->addWidget(fps_);
    row->addWidget(phase_);
    setPlaying(false);
    setFps(15);
    connect(play_, &QToolButton::clicked, this, [this] {
        if (onToggle)
            onToggle();
    });
    connect(fps_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (onFps)
            onFps(v);
    });
}

void CineBar::setFps(int fps)
{
    const QSignalBlocker block(fps_);
    fps_->setValue(fps);
}

int CineBar::fps() const
{
    return fps_->value();
}

void CineBar::setPlaying(bool playing)
{
    playing_ = playing;
    play_->setText(playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    play_->setToolTip(playing ? tr("Pausar (M)") : tr("Reproduzir (M)"));
}

void CineBar::setPhaseLabel(int phase, int count)
{
    phase_->setVisible(count > 1);
    phase_->setText(count > 1 ? tr("fase %1/%2").arg(phase).arg(count) : QString());
    adjustSize();
}

QString CineBar::phaseText() const
{
    return phase_->text();
}

} // namespace qd::app
