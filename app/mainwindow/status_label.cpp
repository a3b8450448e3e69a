// The status line and its card.
#include "app/mainwindow/status_label.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace qd::app {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusLabel"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(false);
}

void StatusLabel::write(const QString& text, bool busy, bool notice)
{
    if (held_)
        return;
    busy_ = busy;
    notice_ = notice;
    setProperty("qdOcupado", busy);
    setText(text);
    if (onChange)
        onChange();
}

void StatusLabel::showText(const QString& richText, bool busy)
{
    write(richText, busy, false);
}

void StatusLabel::showNotice(const QString& richText)
{
    write(richText, false, true);
}

void StatusLabel::showPlain(const QString& text, bool busy)
{
    write(text.toHtmlEscaped(), busy, false);
}

StatusCard::StatusCard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("statusCard"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    label_ = new StatusLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("statusProgress"));
    progress_->setMaximumWidth(160);
    progress_->setMaximumHeight(12);
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(label_, 1);
    layout->addWidget(progress_, 0);
}

} // namespace qd::app
