// The report windows' services and their defaults.
#include "report/editor/report_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

namespace qd::app {

namespace {

QMessageBox::StandardButton defaultAsk(QWidget* parent, const ReportQuestion& q)
{
    QMessageBox box(q.icon, q.title, q.text, q.buttons, parent);
    if (!q.informative.isEmpty())
        box.setInformativeText(q.informative);
    if (q.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(q.defaultButton);
    for (const auto& [button, text] : q.renamed)
        if (QAbstractButton* b = box.button(button))
            b->setText(text);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

ReportServices makeDefaults()
{
    ReportServices s;
    s.presentationMode = [] { return false; };
    s.demoPatientName = [](const QString& name) {
        return name.trimmed().isEmpty() ? QString() : QStringLiteral("PACIENTE DEMO 01");
    };
    s.demoInstitutionName = [] { return QStringLiteral("CLÍNICA DEMONSTRAÇÃO"); };
    s.lowDiskSpace = [](const QString&) { return false; };
    s.diskFullText = [] {
        return QCoreApplication::translate("ReportDialog",
                                           "Sem espaço em disco. Libere espaço e tente de novo.");
    };
    s.pdfFailedText = [] {
        return QCoreApplication::translate(
            "ReportDialog", "Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.");
    };
    s.clipboardFrom = [](QWidget*) { return QApplication::clipboard(); };
    s.ask = defaultAsk;
    s.savePath = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                    const QString& suffix) {
        QFileDialog dialog(parent, caption, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    s.openPath = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
    return s;
}

} // namespace

ReportServices& reportServices()
{
    static ReportServices services = makeDefaults();
    return services;
}

QMessageBox::StandardButton askReport(QWidget* parent, const ReportQuestion& question)
{
    const auto& ask = reportServices().ask;
    return ask ? ask(parent, question) : defaultAsk(parent, question);
}

QString reportLabelStyle(int tone, int sizePx, bool bold)
{
    if (reportServices().labelStyle)
        return reportServices().labelStyle(tone, sizePx, bold);
    static const char* const tones[] = {"#cccccc", "#a0a0a0", "#e0a840", "#f07a72",
                                        "#75d8af", "#8fd0ff", "#29aeaa"};
    QString style = QStringLiteral("color: %1;")
                        .arg(QLatin1String(tone >= 1 && tone <= 7 ? tones[tone - 1] : "#e8e8e8"));
    if (sizePx > 0)
        style += QStringLiteral(" font-size: %1px;").arg(sizePx);
    if (bold)
        style += QStringLiteral(" font-weight: 600;");
    return style;
}

void logReport(const QString& line)
{
    if (reportServices().log)
        reportServices().log(line);
}

bool reportPresentationMode()
{
    return reportServices().presentationMode && reportServices().presentationMode();
}

} // namespace qd::app
