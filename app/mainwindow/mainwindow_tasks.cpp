// The main window's side of its task queue (app/jobs/task_queue.h): the
// running task's caption, progress and cancel button.
#include "app/jobs/task_queue.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/status_label.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace qd::app {
namespace {

int narrowed(std::uint64_t v)
{
    return static_cast<int>(
        std::min<std::uint64_t>(v, static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
}

// The box layout (at any depth under root) whose direct item is widget.
QBoxLayout* boxHolding(QLayout* root, QWidget* widget, int& index)
{
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return qobject_cast<QBoxLayout*>(root);
        }
        if (QBoxLayout* inner = boxHolding(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

} // namespace

void MainWindow::submitTask(const QString& name, BackgroundTask::Job job,
                            std::function<void(const QString&)> done, int kind,
                            std::shared_ptr<std::atomic<bool>> cancelFlag)
{
    tasks_->submit(name, std::move(job), std::move(done), kind, std::move(cancelFlag));
}

bool MainWindow::taskRunning() const
{
    return tasks_->busy();
}

void MainWindow::wireTaskQueue()
{
    connect(tasks_, &TaskQueue::queued, this, [this](const QString& name, const QString& running) {
        if (statusLabel_)
            statusLabel_->showText(tr("Na fila: %1 Começa quando terminar: %2")
                                       .arg(name.toHtmlEscaped(), running.toHtmlEscaped()));
    });
    connect(tasks_, &TaskQueue::started, this, [this](const QString& name, int kind) {
        if (statusLabel_)
            statusLabel_->showCaption(name.toHtmlEscaped());
        if (statusProgress_) {
            statusProgress_->setRange(0, 0);
            statusProgress_->show();
        }
        if (QToolButton* cancel = taskCancelButton()) {
            cancel->setEnabled(true);
            cancel->setVisible(kind != BackgroundTask::kNotCancellable);
        }
    });
    connect(tasks_, &TaskQueue::progressed, this, [this](quint64 done, quint64 total) {
        if (!statusProgress_)
            return;
        statusProgress_->setRange(0, narrowed(total));
        statusProgress_->setValue(narrowed(std::min<quint64>(done, total)));
        statusProgress_->show();
    });
    connect(tasks_, &TaskQueue::finished, this, [this](const QString& result) {
        if (QToolButton* cancel = taskCancelButton())
            cancel->hide();
        if (statusProgress_)
            statusProgress_->hide();
        // Results may carry data (names, descriptions): shown literally.
        if (statusLabel_)
            statusLabel_->showPlain(result);
    });
}

QToolButton* MainWindow::taskCancelButton()
{
    if (!statusProgress_ || !statusProgress_->parentWidget())
        return nullptr;
    // Looked up beside the bar only: other windows may hang below this one.
    if (auto* existing = statusProgress_->parentWidget()->findChild<QToolButton*>(
            QStringLiteral("cancelarTarefa"), Qt::FindDirectChildrenOnly))
        return existing;
    int index = -1;
    QBoxLayout* box = boxHolding(statusProgress_->parentWidget()->layout(), statusProgress_, index);
    if (!box)
        return nullptr;
    auto* button = new QToolButton(statusProgress_->parentWidget());
    button->setObjectName(QStringLiteral("cancelarTarefa"));
    button->setText(tr("Cancelar"));
    button->setToolTip(tr("Para a tarefa em andamento"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) {
        // The bar moves into a row of its own with the button after it.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        box->removeWidget(statusProgress_);
        row->addWidget(statusProgress_, 1);
        row->addWidget(button, 0, Qt::AlignVCenter);
        box->insertLayout(index, row);
    } else {
        box->insertWidget(index + 1, button, 0, Qt::AlignVCenter);
    }
    connect(button, &QToolButton::clicked, tasks_, &TaskQueue::cancelCurrent);
    return button;
}

} // namespace qd::app
