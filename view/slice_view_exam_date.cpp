// The exam-date label of a slice view: how old the pane's exam is, with
// prior exams marked.
#include "view/slice_view.h"

#include <QEvent>
#include <QLabel>
#include <QVariant>

namespace qd::view {
namespace {

const QString kName = QStringLiteral("dataExameRotulo");

// Keeps the label centred at the top of its view.
class TopCentre : public QObject
{
public:
    TopCentre(QLabel* label, QWidget* view) : QObject(label), label_(label)
    {
        view->installEventFilter(this);
    }

    void place()
    {
        QWidget* view = label_->parentWidget();
        label_->adjustSize();
        // Below the orientation letter at the top centre of the pane.
        label_->move((view->width() - label_->width()) / 2, 28);
        label_->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && label_->isVisible())
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* label_;
};

} // namespace

QLabel* SliceView::examDateLabel() const
{
    return findChild<QLabel*>(kName, Qt::FindDirectChildrenOnly);
}

void SliceView::setExamDateLabel(const QString& text, bool prior)
{
    QLabel* label = examDateLabel();
    if (text.isEmpty()) {
        if (label)
            label->hide();
        return;
    }
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(kName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        new TopCentre(label, this);
    }
    label->setText(text);
    label->setProperty("qdAnterior", prior);
    label->setStyleSheet(prior
                             ? QStringLiteral("QLabel { color: #ffb020; background: rgba(255, 176, 32, 50); "
                                              "border-radius: 4px; padding: 1px 6px; font-weight: 700; }")
                             : QStringLiteral("QLabel { color: #3ecf8e; background: transparent; "
                                              "padding: 1px 6px; font-weight: 600; }"));
    label->show();
    for (QObject* child : label->children())
        if (auto* placer = dynamic_cast<TopCentre*>(child))
            placer->place();
}

} // namespace qd::view
