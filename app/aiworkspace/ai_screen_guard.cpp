// The AI workspace's screen guard, swap scope and series marks.
#include "app/aiworkspace/ai_screen_guard.h"

#include "app/log/program_log.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace qd::app {
namespace {

// Report windows stay on screen whatever the assistant does: the user reads
// and signs them. They are recognised by class name, to keep this room below
// the report widgets.
bool isReportWindow(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const char* name = p->metaObject()->className();
        if (qstrcmp(name, "qd::app::ReportDialog") == 0 || qstrcmp(name, "qd::app::AiReportDialog") == 0)
            return true;
    }
    return false;
}

// isAncestorOf stops at window borders; tool windows are windows of their own.
bool ownedBy(const QWidget* owner, const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == owner)
            return true;
    return false;
}

} // namespace

AiScreenGuard::AiScreenGuard(QWidget* window, QProgressBar* progress, std::function<bool()> active)
    : QObject(window), window_(window), progress_(progress), active_(std::move(active))
{
    qApp->installEventFilter(this);
}

AiScreenGuard::~AiScreenGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool AiScreenGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!active_ || !active_() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && progress_ && widget == progress_.data()) {
        QPointer<QProgressBar> bar = progress_;
        QTimer::singleShot(0, bar, [bar] {
            if (bar)
                bar->hide();
        });
        return false;
    }
    // Polish comes before the first show; Show comes before the window is
    // mapped, for a window polished before the workspace went in.
    const bool showing = event->type() == QEvent::Polish || event->type() == QEvent::Show;
    if (showing && widget->isWindow() && window_ && widget != window_.data() &&
        ownedBy(window_.data(), widget) && !qobject_cast<QMessageBox*>(widget) && !widget->isModal() &&
        !isReportWindow(widget) && !widget->testAttribute(Qt::WA_DontShowOnScreen)) {
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        held_.append(widget);
    }
    return false;
}

void AiScreenGuard::releaseWindows()
{
    const QList<QPointer<QWidget>> held = std::exchange(held_, {});
    for (const QPointer<QWidget>& w : held) {
        if (!w)
            continue;
        if (w->isVisible())
            w->hide();
        w->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
}

int AiScreenGuard::heldWindows() const
{
    int n = 0;
    for (const auto& w : held_)
        n += w ? 1 : 0;
    return n;
}

AiSwapScope::AiSwapScope(std::function<void()> swap)
    : swap_(std::move(swap)), loopRan_(std::make_shared<bool>(false))
{
    swap_();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        std::shared_ptr<bool> ran = loopRan_;
        watch_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [ran] {
            if (!*ran)
                logLine(QStringLiteral("Laço de eventos aberto dentro da área de trabalho do Sovra"));
            *ran = true;
        });
    }
}

AiSwapScope::~AiSwapScope()
{
    QObject::disconnect(watch_);
    swap_();
}

SeriesMark seriesMark(int seriesIndex, const std::vector<int>& paneSeries, int n, int activePane)
{
    SeriesMark mark;
    QStringList frames;
    const int count = std::min<int>(n, static_cast<int>(paneSeries.size()));
    for (int i = 0; i < count; ++i)
        if (paneSeries[std::size_t(i)] == seriesIndex) {
            frames.append(QString::number(i + 1));
            mark.active = mark.active || i == activePane;
        }
    if (n >= 2)
        mark.frames = frames.join(QLatin1Char(','));
    return mark;
}

} // namespace qd::app
