// Status sentences of the angio-CT commands.
#include "app/volume3d/angio_sentences.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace qd::app {
namespace {

QString oneDecimal(double v)
{
    return QLocale().toString(v, 'f', 1);
}

QString whole(const QJsonObject& o, const char* key)
{
    return QString::number(static_cast<long long>(std::llround(o.value(QLatin1String(key)).toDouble(0.0))));
}

} // namespace

QString angioSentence(const QJsonObject& a)
{
    return QCoreApplication::translate("qd::app::Volume3dActions",
                                       "Angio-TC: %1 ml de vasos em %2 peças (contraste médio %3 HU).")
        .arg(oneDecimal(a.value(QStringLiteral("vasos_ml")).toDouble(0.0)), whole(a, "pecas_de_vaso"),
             whole(a, "hu_medio_no_lumen"));
}

QString subtractionSentence(const QJsonObject& a, bool removeVeins)
{
    QString s =
        QCoreApplication::translate(
            "qd::app::Volume3dActions",
            "Subtração: %1 ml de vasos em %2 peças; séries alinhadas com deslocamento de %3 mm (osso "
            "coincidente %4%).")
            .arg(oneDecimal(a.value(QStringLiteral("vasos_ml")).toDouble(0.0)), whole(a, "pecas_de_vaso"),
                 oneDecimal(a.value(QStringLiteral("deslocamento_mm")).toDouble(0.0)),
                 whole(a, "osso_coincidente_pct"));
    if (!removeVeins)
        return s;
    if (a.contains(QStringLiteral("veias_removidas_ml")))
        s += QCoreApplication::translate("qd::app::Volume3dActions",
                                         " Veias: %1 ml tirados com a fase venosa.")
                 .arg(oneDecimal(a.value(QStringLiteral("veias_removidas_ml")).toDouble(0.0)));
    else if (a.contains(QStringLiteral("fase_venosa_erro")))
        s += QLatin1Char(' ') + a.value(QStringLiteral("fase_venosa_erro")).toString();
    return s;
}

} // namespace qd::app
