// The "exame" argument of the assistant's tools: resolved to a stored study
// of the same patient, with the fixed refusals, and the draft of another
// exam kept with the batch's own reason when it is refused.
#include "app/report/assistant_exams.h"

#include <QJsonObject>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace qd::app;
using sovra::exams::Exam;

ToolExamContext context()
{
    ToolExamContext c;
    c.openPatientId = "P1";
    c.list = {Exam{"1.1", "P1", "20250101", "CT", "TC", "", "", true},
              Exam{"1.2", "P1", "20240101", "CT", "TC", "", "", true},
              Exam{"1.3", " P2 ", "20230101", "MR", "RM", "", "", true},
              Exam{"1.4", "P1", "20220101", "CT", "TC", "", "", false}};
    c.storedSeries = [](const std::string& uid) {
        std::vector<qd::dicom::SeriesInfo> s;
        if (uid == "1.2" || uid == "1.3") {
            s.emplace_back();
            s.back().patientId = uid == "1.2" ? "P1" : "P2";
        }
        return s;
    };
    return c;
}

TEST(AssistantExams, TheExamArgumentOfTools)
{
    const ToolExamContext c = context();
    const struct
    {
        QJsonValue value;
        const char* uid;
        int number;
        const char* error;
    } cases[] = {
        {QJsonValue(), "", 1, ""},
        {QJsonValue(QStringLiteral("1")), "", 1, ""},
        {QJsonValue(1), "", 1, ""},
        {QJsonValue(QStringLiteral("02")), "1.2", 2, ""},
        {QJsonValue(2.0), "1.2", 2, ""},
        {QJsonValue(QStringLiteral(" 3 ")), "", 3, "O exame 3 é de outro paciente: recusado."},
        {QJsonValue(4), "", 4, "As imagens do exame 4 não estão neste computador."},
        {QJsonValue(9), "", 9, "O exame 9 não está na lista deste pedido: laude só os exames da lista."},
        {QJsonValue(2.5), "", 0, "O campo exame é o número do exame na lista deste pedido (1 = o aberto)."},
        {QJsonValue(QStringLiteral("2a")), "", 0,
         "O campo exame é o número do exame na lista deste pedido (1 = o aberto)."},
        {QJsonValue(QStringLiteral("1000")), "", 0,
         "O campo exame é o número do exame na lista deste pedido (1 = o aberto)."},
    };
    for (const auto& k : cases) {
        QJsonObject args;
        if (!k.value.isNull())
            args.insert(QStringLiteral("exame"), k.value);
        QString error;
        int number = -5;
        EXPECT_EQ(examFromToolArgs(args, c, &error, &number), QString::fromUtf8(k.uid)) << k.error;
        EXPECT_EQ(number, k.number) << k.error;
        EXPECT_EQ(error, QString::fromUtf8(k.error));
    }
    ToolExamContext joint = context();
    joint.jointReport = true;
    EXPECT_TRUE(examFromToolArgs({{QStringLiteral("exame"), 2}}, joint).isEmpty());
    ToolExamContext noId = context();
    noId.openPatientId.clear();
    QString error;
    EXPECT_TRUE(examFromToolArgs({{QStringLiteral("exame"), 2}}, noId, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("O exame 2 é de outro paciente: recusado."));
}

TEST(AssistantExams, AnotherExamsDraftKeepsTheRealReason)
{
    QJsonObject stored;
    const DraftSaver ok = [&](const QString&, const QJsonObject& draft, QString*) {
        stored = draft;
        return true;
    };
    EXPECT_TRUE(saveOtherExamDraft(ok, QStringLiteral("1.2"),
                                   {{QStringLiteral("exame"), 2}, {QStringLiteral("texto"), 1}})
                    .isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("exame")));
    const DraftSaver full = [](const QString&, const QJsonObject&, QString* error) {
        *error = QStringLiteral("Sem espaço em disco.");
        return false;
    };
    EXPECT_EQ(saveOtherExamDraft(full, QStringLiteral("1.2"), {}), QStringLiteral("Sem espaço em disco."));
    EXPECT_EQ(saveOtherExamDraft({}, QStringLiteral("1.2"), {}),
              QStringLiteral("O laudo de outro exame não pode ser guardado nesta janela."));
}

TEST(AssistantExams, PriorDatesKeepTheirCentury)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // short dates with two-digit years
    EXPECT_EQ(priorDateKey(QStringLiteral("3/5/23")), "20230305");
    EXPECT_EQ(priorDateKey(QStringLiteral("3/5/85")), "19850305");
    EXPECT_EQ(priorDateKey(QStringLiteral("não é data")), "");
    QLocale::setDefault(saved);
}

} // namespace
