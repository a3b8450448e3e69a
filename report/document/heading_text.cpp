// Folding and recognition of report section headings.
#include "report/document/heading_text.h"

#include <QSet>

namespace qd::app {

QString foldHeadingText(const QString& text)
{
    const QString nfd = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (const QChar c : nfd) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            out.append(QLatin1Char(' '));
        else
            out.append(c.toLower());
    }
    return out.simplified();
}

QString stripHeadingColon(const QString& text)
{
    QString out = text.trimmed();
    while (out.endsWith(QLatin1Char(':')) || out.endsWith(QChar(0xFF1A))) {
        out.chop(1);
        out = out.trimmed();
    }
    return out;
}

bool isReportSectionHeading(const QString& text)
{
    static const QSet<QString> known = [] {
        QSet<QString> s;
        for (const char* h : {"tecnica",
                              "tecnica do exame",
                              "metodo",
                              "achados",
                              "relatorio",
                              "analise",
                              "descricao",
                              "impressao",
                              "impressao diagnostica",
                              "conclusao",
                              "conclusoes",
                              "conclusao diagnostica",
                              "opiniao",
                              "hipotese diagnostica",
                              "hipoteses diagnosticas",
                              "comparacao",
                              "indicacao",
                              "indicacao clinica",
                              "informacoes clinicas",
                              "dados clinicos",
                              "historia clinica",
                              "imagens chave",
                              "observacoes",
                              "observacao",
                              "recomendacoes",
                              "recomendacao",
                              "exame anterior",
                              "exames anteriores",
                              "technique",
                              "method",
                              "findings",
                              "report",
                              "analysis",
                              "description",
                              "impression",
                              "conclusion",
                              "conclusions",
                              "opinion",
                              "comparison",
                              "indication",
                              "clinical indication",
                              "clinical information",
                              "clinical history",
                              "key images",
                              "key image",
                              "recommendation",
                              "recommendations",
                              "prior exam",
                              "prior exams",
                              "hallazgos",
                              "informe",
                              "impresion",
                              "impresion diagnostica",
                              "conclusion diagnostica",
                              "conclusiones",
                              "opinion diagnostica",
                              "comparacion",
                              "indicacion",
                              "indicacion clinica",
                              "informacion clinica",
                              "datos clinicos",
                              "imagenes clave",
                              "observaciones",
                              "recomendaciones",
                              "estudio previo",
                              "estudios previos",
                              "examen anterior"})
            s.insert(QLatin1String(h));
        return s;
    }();
    return known.contains(foldHeadingText(stripHeadingColon(text)));
}

} // namespace qd::app
