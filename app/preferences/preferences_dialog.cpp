// The preferences window's frame: side list, page stack and buttons.
#include "app/preferences/preferences_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qd::app {

PreferencesDialog::PreferencesDialog(QMenuBar* menuBar, const QStringList& samples, QWidget* parent)
    : QDialog(parent), menuBar_(menuBar), samples_(samples)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(tr("Preferências"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    pageList_ = new QListWidget(this);
    pageList_->setObjectName(QStringLiteral("paginasPreferencias"));
    pageList_->setFixedWidth(180);
    pages_ = new QStackedWidget(this);
    row->addWidget(pageList_);
    row->addWidget(pages_, 1);
    connect(pageList_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
    // No page is in this build yet: the window says so instead of showing
    // an empty frame.
    auto* notice = new QLabel(tr("As páginas de preferências ainda não estão disponíveis nesta versão do "
                                 "Orvane Pro."),
                              this);
    notice->setObjectName(QStringLiteral("preferenciasAviso"));
    notice->setWordWrap(true);
    pageList_->hide();
    pages_->hide();
    column->addWidget(notice);
    column->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(560, 200);
}

int PreferencesDialog::pageCount() const
{
    return pages_->count();
}

bool PreferencesDialog::selectAssistantPage()
{
    for (int i = 0; i < pageList_->count(); ++i) {
        if (pageList_->item(i)->text() != QLatin1String("Sovra"))
            continue;
        pageList_->setCurrentRow(i);
        pages_->setCurrentIndex(i);
        pageList_->scrollToItem(pageList_->item(i));
        return true;
    }
    return false;
}

} // namespace qd::app
