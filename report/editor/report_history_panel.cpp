// The report history panel.
#include "report/editor/report_history_panel.h"

#include "report/text/word_diff.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace qd::app {

ReportHistoryPanel::ReportHistoryPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reportHistory"));
    setFixedWidth(280);
    setStyleSheet(QStringLiteral("QFrame#reportHistory { background: #242424; border-left: 1px solid "
                                 "#2e2e2e; }QFrame#reportHistory QLabel { "
                                 "color: #e8e8e8; font-size: 12px; background: transparent; "
                                 "}QFrame#reportHistory QToolButton { color: "
                                 "#a0a0a0; background: transparent; border: none; font-size: 13px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(tr("<b>Histórico</b>"), this);
    title->setToolTip(
        tr("Cada estado salvo do laudo, do mais novo ao mais antigo. Escolha um para comparar com o "
           "texto da tela; Restaurar põe a versão no editor sem salvar."));
    top->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(tr("Fechar o histórico"));
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    top->addWidget(close);
    layout->addLayout(top);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setStyleSheet(QStringLiteral("color: #a0a0a0; font-size: 11px;"));
    layout->addWidget(status_);
    list_ = new QListWidget(this);
    layout->addWidget(list_, 1);
    diff_ = new QTextBrowser(this);
    diff_->setOpenLinks(false);
    layout->addWidget(diff_, 1);
    restoreButton_ = new QPushButton(tr("Restaurar no editor"), this);
    restoreButton_->setEnabled(false);
    restoreButton_->setToolTip(
        tr("Põe esta versão no editor. O texto atual fica guardado no histórico; nada é salvo "
           "até você salvar."));
    layout->addWidget(restoreButton_);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { showEntry(row); });
    connect(restoreButton_, &QPushButton::clicked, this, &ReportHistoryPanel::restoreSelected);
    hide();
}

void ReportHistoryPanel::setReport(const QString& reportPath, const QString& examTitle)
{
    reportPath_ = reportPath;
    examTitle_ = examTitle;
}

void ReportHistoryPanel::refresh()
{
    const int generation = ++generation_;
    loading_ = true;
    status_->setText(tr("Lendo as versões..."));
    QPointer<ReportHistoryPanel> self(this);
    const QString path = reportPath_;
    const QString title = examTitle_;
    // Every version is read and parsed: that stays off the GUI thread.
    QThreadPool::globalInstance()->start([self, generation, path, title] {
        auto entries = std::make_shared<std::vector<ReportHistoryEntry>>(collectReportHistory(path, title));
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, entries] {
                if (!self || self->generation_ != generation)
                    return;
                self->loading_ = false;
                self->entries_ = std::move(*entries);
                self->list_->clear();
                const QLocale locale;
                for (const ReportHistoryEntry& e : self->entries_) {
                    QString text = historyEntryLabel(e) + QStringLiteral(" — ") +
                                   locale.toString(e.time, QLocale::ShortFormat);
                    if (e.isCurrent)
                        text += tr(" (atual)");
                    auto* item = new QListWidgetItem(text, self->list_);
                    item->setToolTip(tr("%n palavra(s): %1", nullptr, e.words).arg(e.preview));
                }
                self->status_->setText(self->entries_.empty() ? tr("Nenhuma versão salva ainda.")
                                                              : QString());
                self->diff_->clear();
                self->restoreButton_->setEnabled(false);
                emit self->loaded();
            },
            Qt::QueuedConnection);
    });
}

void ReportHistoryPanel::showEntry(int row)
{
    restoreButton_->setEnabled(row >= 0 && row < static_cast<int>(entries_.size()));
    diff_->clear();
    if (!restoreButton_->isEnabled())
        return;
    const ReportHistoryEntry& e = entries_[static_cast<std::size_t>(row)];
    const ReportFileRead r = readReportFile(e.path);
    if (r.state != ReportFileRead::Read)
        return;
    const std::string older = reportBodyTextFromHtml(QString::fromUtf8(r.bytes), examTitle_).toStdString();
    const std::string newer = currentText ? currentText().toStdString() : std::string();
    QString html;
    for (const report::DiffSegment& s : report::diffWords(older, newer)) {
        QString text = QString::fromStdString(s.text).toHtmlEscaped();
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        if (s.kind == report::Inserted)
            html += QStringLiteral("<span style=\"background:#1f4d2e;\">%1</span> ").arg(text);
        else if (s.kind == report::Removed)
            html +=
                QStringLiteral("<span style=\"background:#5a2323; text-decoration:line-through;\">%1</span> ")
                    .arg(text);
        else
            html += text + QLatin1Char(' ');
    }
    diff_->setHtml(html);
}

void ReportHistoryPanel::restoreSelected()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || !restore)
        return;
    const ReportFileRead r = readReportFile(entries_[static_cast<std::size_t>(row)].path);
    if (r.state == ReportFileRead::Read)
        restore(QString::fromUtf8(r.bytes));
}

} // namespace qd::app
