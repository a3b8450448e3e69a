// The study-date presets for fixed moments: labels, ranges and order.
#include "app/database/period_presets.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qd::app::PeriodPreset;

std::map<QString, PeriodPreset> byKey(const std::vector<PeriodPreset>& list)
{
    std::map<QString, PeriodPreset> m;
    for (const auto& p : list)
        m[p.key] = p;
    return m;
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

TEST(PeriodPresets, WednesdayLabelsAndRanges)
{
    const auto list = qd::app::periodPresets(at(2024, 5, 15, 10, 30));
    ASSERT_EQ(list.size(), 28u);
    EXPECT_EQ(list.front().key, QStringLiteral("nenhum"));
    EXPECT_EQ(list.back().key, QStringLiteral("personalizado"));
    EXPECT_EQ(list[13].key, QStringLiteral("segunda"));
    EXPECT_EQ(list[19].key, QStringLiteral("domingo"));
    const auto m = byKey(list);

    const struct
    {
        const char* key;
        const char* label;
        QDateTime from;
        QDateTime to;
    } cases[] = {
        {"hoje", "Hoje : 15/05/2024", at(2024, 5, 15), at(2024, 5, 16)},
        {"1h", "1 hora : 09:30 → agora", at(2024, 5, 15, 9, 30), {}},
        {"6h", "6 horas : 04:30 → agora", at(2024, 5, 15, 4, 30), {}},
        {"24h", "24 horas : 14/05/2024, 10:30 → agora", at(2024, 5, 14, 10, 30), {}},
        {"72h", "72 horas : 12/05/2024, 10:30 → agora", at(2024, 5, 12, 10, 30), {}},
        {"ontem", "Ontem : 14/05/2024", at(2024, 5, 14), at(2024, 5, 15)},
        {"ultimos2dias", "Últimos 2 dias : 14/05/2024 e 15/05/2024", at(2024, 5, 14), at(2024, 5, 16)},
        {"anteontem", "Anteontem : 13/05/2024", at(2024, 5, 13), at(2024, 5, 14)},
        {"fimdesemana", "Fim de semana atual : 18/05/2024 e 19/05/2024", at(2024, 5, 18), at(2024, 5, 20)},
        {"ultimofimdesemana", "Último fim de semana : 11/05/2024 e 12/05/2024", at(2024, 5, 11),
         at(2024, 5, 13)},
        {"segunda", "Última segunda-feira : 13/05/2024", at(2024, 5, 13), at(2024, 5, 14)},
        {"quarta", "Última quarta-feira : 08/05/2024", at(2024, 5, 8), at(2024, 5, 9)},
        {"sabado", "Último sábado : 11/05/2024", at(2024, 5, 11), at(2024, 5, 12)},
        {"domingo", "Último domingo : 12/05/2024", at(2024, 5, 12), at(2024, 5, 13)},
        {"semana", "Semana atual : 12/05/2024 → agora", at(2024, 5, 12), {}},
        {"ultimasemana", "Última semana : 05/05/2024 → 11/05/2024", at(2024, 5, 5), at(2024, 5, 12)},
        {"7dias", "Últimos 7 dias : 08/05/2024 → agora", at(2024, 5, 8, 10, 30), {}},
        {"14dias", "Últimos 14 dias : 01/05/2024 → agora", at(2024, 5, 1, 10, 30), {}},
        {"ummes", "Um mês : 15/04/2024 → agora", at(2024, 4, 15, 10, 30), {}},
        {"mes", "Mês atual : 01/05/2024 → agora", at(2024, 5, 1), {}},
        {"ultimomes", "Último mês : 01/04/2024 → 30/04/2024", at(2024, 4, 1), at(2024, 5, 1)},
        {"nenhum", "Nenhum", {}, {}},
        {"personalizado", "Personalizado", {}, {}},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        ASSERT_EQ(m.count(key), 1u) << c.key;
        const auto& p = m.at(key);
        EXPECT_EQ(p.label, QString::fromUtf8(c.label)) << c.key;
        EXPECT_EQ(p.from, c.from) << c.key;
        EXPECT_EQ(p.to, c.to) << c.key;
    }
}

TEST(PeriodPresets, SundayAndMonthEnds)
{
    auto m = byKey(qd::app::periodPresets(at(2024, 5, 12, 8, 0)));
    EXPECT_EQ(m.at("fimdesemana").label, QStringLiteral("Fim de semana atual : 18/05/2024 e 19/05/2024"));
    EXPECT_EQ(m.at("ultimofimdesemana").label,
              QStringLiteral("Último fim de semana : 11/05/2024 e 12/05/2024"));
    EXPECT_EQ(m.at("domingo").label, QStringLiteral("Último domingo : 05/05/2024")); // never today
    EXPECT_EQ(m.at("semana").from, at(2024, 5, 12));

    m = byKey(qd::app::periodPresets(at(2024, 3, 31, 12, 0)));
    EXPECT_EQ(m.at("ummes").from, at(2024, 2, 29, 12, 0)); // clamped to February's end
    EXPECT_EQ(m.at("ultimomes").label, QStringLiteral("Último mês : 01/02/2024 → 29/02/2024"));
    m = byKey(qd::app::periodPresets(at(2024, 1, 10, 12, 0)));
    EXPECT_EQ(m.at("ultimomes").from, at(2023, 12, 1));
    EXPECT_EQ(m.at("ultimomes").to, at(2024, 1, 1));
}

} // namespace
