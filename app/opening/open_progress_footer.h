// The compact open-progress line of the status bar: an elided text, a stop
// button and a 2-pixel progress line along the top of the status bar.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

namespace qd::app {

struct OpenProgressCounts
{
    int phase = 0; // 2 reading files, 3 loading series into panes, else opening
    std::uint64_t series = 0;
    std::uint64_t seriesDone = 0;
    std::uint64_t imagesTotal = 0;
    std::uint64_t imagesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t filesRead = 0;
};

QString openProgressText(const OpenProgressCounts& counts);

class OpenProgressLine : public QWidget
{
    Q_OBJECT
public:
    explicit OpenProgressLine(QWidget* host);

    double value() const { return value_; }
    double phase() const { return phase_; }
    // Stores a clamped fraction (−1: unknown) and repaints.
    void setValue(double fraction);
    // Segment length and position while the value is unknown.
    int segmentLength() const;
    int segmentX() const;
    bool animating() const { return timer_.isActive(); }
    void tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followHost();

    QPointer<QWidget> host_;
    QTimer timer_;
    double value_ = -1.0;
    double phase_ = 0.0;
};

class OpenProgressFooter : public QWidget
{
    Q_OBJECT
public:
    explicit OpenProgressFooter(QWidget* statusBar);
    ~OpenProgressFooter() override;

    std::function<void()> onStop;

    void showProgress(const QString& text, bool stopVisible, double fraction);
    void hideProgress();

    QLabel* textLabel() const { return label_; }
    QToolButton* stopButton() const { return stop_; }
    OpenProgressLine* line() const { return line_.data(); }

private:
    QLabel* label_ = nullptr;
    QToolButton* stop_ = nullptr;
    QPointer<OpenProgressLine> line_;
};

} // namespace qd::app
