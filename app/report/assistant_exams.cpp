// Exams of an assistant request.
#include "app/report/assistant_exams.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace qd::app::sovra::exams {

Resolution resolveNumber(const std::string& raw, const std::vector<Exam>& list, bool jointReport,
                         const std::string& openPatientId)
{
    const QString text = QString::fromStdString(raw).trimmed();
    Resolution r;
    if (text.isEmpty())
        return r;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(text).hasMatch()) {
        r.code = 5;
        r.number = 0;
        return r;
    }
    r.number = text.toInt();
    if (r.number == 1)
        return r;
    if (r.number < 1 || r.number > static_cast<int>(list.size())) {
        r.code = 2;
        return r;
    }
    const Exam& exam = list[static_cast<std::size_t>(r.number - 1)];
    const QString open = QString::fromStdString(openPatientId).trimmed();
    if (open.isEmpty() || QString::fromStdString(exam.patientId).trimmed() != open) {
        r.code = 3;
        return r;
    }
    if (jointReport) {
        r.code = 4;
        return r;
    }
    r.code = 1;
    r.studyUid = exam.studyUid;
    return r;
}

} // namespace qd::app::sovra::exams

namespace qd::app {

QString examFromToolArgs(const QJsonObject& arguments, const ToolExamContext& context, QString* error,
                         int* number)
{
    if (error)
        error->clear();
    if (number)
        *number = 1;
    const QJsonValue value = arguments.value(QStringLiteral("exame"));
    if (value.isUndefined() || value.isNull())
        return {};
    QString text;
    if (value.isDouble()) {
        const double d = value.toDouble();
        text = d == static_cast<double>(static_cast<int>(d)) ? QString::number(static_cast<int>(d))
                                                             : QStringLiteral("-1");
    } else if (value.isString()) {
        text = value.toString();
    }
    const sovra::exams::Resolution r = sovra::exams::resolveNumber(
        text.toStdString(), context.list, context.jointReport, context.openPatientId);
    if (number)
        *number = r.number;
    const auto refuse = [&](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    switch (r.code) {
    case 0:
    case 4:
        return {};
    case 2:
        return refuse(QObject::tr("O exame %1 não está na lista deste pedido: laude só os exames da lista.")
                          .arg(r.number));
    case 3:
        return refuse(QObject::tr("O exame %1 é de outro paciente: recusado.").arg(r.number));
    case 5:
        return refuse(QObject::tr("O campo exame é o número do exame na lista deste pedido (1 = o aberto)."));
    default:
        break;
    }
    const std::vector<qd::dicom::SeriesInfo> series =
        context.storedSeries ? context.storedSeries(r.studyUid) : std::vector<qd::dicom::SeriesInfo>{};
    if (series.empty())
        return refuse(QObject::tr("As imagens do exame %1 não estão neste computador.").arg(r.number));
    const QString open = QString::fromStdString(context.openPatientId).trimmed();
    if (open.isEmpty() || QString::fromStdString(series.front().patientId).trimmed() != open)
        return refuse(QObject::tr("O exame %1 é de outro paciente: recusado.").arg(r.number));
    return QString::fromStdString(r.studyUid);
}

QString saveOtherExamDraft(const DraftSaver& saveDraft, const QString& studyUid, const QJsonObject& arguments)
{
    if (!saveDraft)
        return QObject::tr("O laudo de outro exame não pode ser guardado nesta janela.");
    QJsonObject draft = arguments;
    draft.remove(QStringLiteral("exame"));
    QString error;
    if (!saveDraft(studyUid, draft, &error))
        return error.isEmpty() ? QObject::tr("O rascunho deste exame não foi guardado.") : error;
    return {};
}

std::string priorDateKey(const QString& shortDate)
{
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(shortDate.trimmed(), format);
    if (!date.isValid())
        return {};
    if (!format.contains(QLatin1String("yyyy"))) {
        // Qt reads "yy" as 1900-1999: take the century that puts the date
        // nearest to today without passing it by more than a year.
        while (date.addYears(100) <= QDate::currentDate().addYears(1))
            date = date.addYears(100);
    }
    return date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

} // namespace qd::app
