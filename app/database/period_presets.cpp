// The study-date presets of the study list for one moment.
#include "app/database/period_presets.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace qd::app {
namespace {

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(DatabasePanel)
};

QString day(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString hour(const QDateTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

QDateTime midnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

std::vector<PeriodPreset> periodPresets(const QDateTime& now)
{
    const QDate t = now.date();
    const int dow = t.dayOfWeek() % 7; // Sunday 0 ... Saturday 6
    const QDate s = t.addDays(-dow);   // the Sunday that begins this week
    const QDate m(t.year(), t.month(), 1);
    const QDate p = m.addMonths(-1);

    std::vector<PeriodPreset> out;
    out.reserve(28);
    out.push_back({QStringLiteral("nenhum"), Tr::tr("Nenhum"), {}, {}});

    const QDateTime h1 = now.addSecs(-3600);
    out.push_back({QStringLiteral("1h"), Tr::tr("1 hora : %1 → agora").arg(hour(h1)), h1, {}});
    for (int hours : {6, 12}) {
        const QDateTime from = now.addSecs(-3600LL * hours);
        out.push_back({QStringLiteral("%1h").arg(hours),
                       Tr::tr("%1 horas : %2 → agora").arg(hours).arg(hour(from)),
                       from,
                       {}});
    }
    for (int hours : {24, 48, 72}) {
        const QDateTime from = now.addSecs(-3600LL * hours);
        out.push_back({QStringLiteral("%1h").arg(hours),
                       Tr::tr("%1 horas : %2, %3 → agora").arg(hours).arg(day(from.date()), hour(from)),
                       from,
                       {}});
    }

    out.push_back(
        {QStringLiteral("hoje"), Tr::tr("Hoje : %1").arg(day(t)), midnight(t), midnight(t.addDays(1))});
    out.push_back({QStringLiteral("ontem"), Tr::tr("Ontem : %1").arg(day(t.addDays(-1))),
                   midnight(t.addDays(-1)), midnight(t)});
    out.push_back({QStringLiteral("ultimos2dias"),
                   Tr::tr("Últimos 2 dias : %1 e %2").arg(day(t.addDays(-1)), day(t)),
                   midnight(t.addDays(-1)), midnight(t.addDays(1))});
    out.push_back({QStringLiteral("anteontem"), Tr::tr("Anteontem : %1").arg(day(t.addDays(-2))),
                   midnight(t.addDays(-2)), midnight(t.addDays(-1))});
    out.push_back({QStringLiteral("fimdesemana"),
                   Tr::tr("Fim de semana atual : %1 e %2").arg(day(s.addDays(6)), day(s.addDays(7))),
                   midnight(s.addDays(6)), midnight(s.addDays(8))});
    out.push_back({QStringLiteral("ultimofimdesemana"),
                   Tr::tr("Último fim de semana : %1 e %2").arg(day(s.addDays(-1)), day(s)),
                   midnight(s.addDays(-1)), midnight(s.addDays(1))});

    struct Weekday
    {
        const char* key;
        const char* label;
        int w;
    };
    static const Weekday weekdays[] = {
        {"segunda", QT_TRANSLATE_NOOP("DatabasePanel", "Última segunda-feira"), 1},
        {"terca", QT_TRANSLATE_NOOP("DatabasePanel", "Última terça-feira"), 2},
        {"quarta", QT_TRANSLATE_NOOP("DatabasePanel", "Última quarta-feira"), 3},
        {"quinta", QT_TRANSLATE_NOOP("DatabasePanel", "Última quinta-feira"), 4},
        {"sexta", QT_TRANSLATE_NOOP("DatabasePanel", "Última sexta-feira"), 5},
        {"sabado", QT_TRANSLATE_NOOP("DatabasePanel", "Último sábado"), 6},
        {"domingo", QT_TRANSLATE_NOOP("DatabasePanel", "Último domingo"), 0},
    };
    for (const auto& wd : weekdays) {
        int n = (dow - wd.w + 7) % 7;
        if (n == 0)
            n = 7; // strictly before today
        const QDate d = t.addDays(-n);
        out.push_back({QString::fromLatin1(wd.key), Tr::tr("%1 : %2").arg(Tr::tr(wd.label), day(d)),
                       midnight(d), midnight(d.addDays(1))});
    }

    out.push_back(
        {QStringLiteral("semana"), Tr::tr("Semana atual : %1 → agora").arg(day(s)), midnight(s), {}});
    out.push_back({QStringLiteral("ultimasemana"),
                   Tr::tr("Última semana : %1 → %2").arg(day(s.addDays(-7)), day(s.addDays(-1))),
                   midnight(s.addDays(-7)), midnight(s)});
    out.push_back({QStringLiteral("7dias"),
                   Tr::tr("Últimos 7 dias : %1 → agora").arg(day(t.addDays(-7))),
                   now.addDays(-7),
                   {}});
    out.push_back({QStringLiteral("14dias"),
                   Tr::tr("Últimos 14 dias : %1 → agora").arg(day(t.addDays(-14))),
                   now.addDays(-14),
                   {}});
    out.push_back({QStringLiteral("ummes"),
                   Tr::tr("Um mês : %1 → agora").arg(day(t.addMonths(-1))),
                   now.addMonths(-1),
                   {}});
    out.push_back({QStringLiteral("mes"), Tr::tr("Mês atual : %1 → agora").arg(day(m)), midnight(m), {}});
    out.push_back({QStringLiteral("ultimomes"),
                   Tr::tr("Último mês : %1 → %2").arg(day(p), day(m.addDays(-1))), midnight(p), midnight(m)});
    out.push_back({QStringLiteral("personalizado"), Tr::tr("Personalizado"), {}, {}});
    return out;
}

} // namespace qd::app
