// Messages window of the status card.
#include "app/status/messages_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qd::app::status {

MessagesWindow::MessagesWindow(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("statusMessages"));
    setWindowTitle(tr("Mensagens do processamento"));
    resize(520, 420);
    setStyleSheet(QStringLiteral(
        "QDialog#statusMessages { background: #131313; }"
        "QTextBrowser { background: #171717; border: 1px solid #2e2e2e; border-radius: 6px; padding: 8px; }"
        "QPushButton { color: white; background: #2e2e2e; border: none; border-radius: 6px; padding: 6px "
        "16px; }"
        "QPushButton:hover { background: #3a3a3a; }"));

    view_ = new QTextBrowser(this);
    // Links are handed to the window's own link handler, never followed here.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    connect(view_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit linkClicked(url.toString()); });

    auto* clear = new QPushButton(tr("Limpar"), this);
    clear->setObjectName(QStringLiteral("limparMensagens"));
    auto* close = new QPushButton(tr("Fechar"), this);
    close->setObjectName(QStringLiteral("fecharMensagens"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (onClear)
            onClear();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
}

void MessagesWindow::setPage(const QString& html)
{
    view_->setHtml(html);
}

} // namespace qd::app::status
