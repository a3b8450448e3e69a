// Patient-name removal for the report PDFs.
#include "report/pdf/patient_name_scrub.h"

namespace qd::app {

namespace {

const QRegularExpression& partSeparator()
{
    static const QRegularExpression re(QStringLiteral("[\\s^]+"));
    return re;
}

// Lower case without accents, for comparisons that ignore both.
QString folded(const QString& text)
{
    const QString nfd = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(nfd.size());
    for (const QChar c : nfd) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    }
    return out;
}

int letterCount(const QString& text)
{
    int n = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u > 0x7f && c.isLetter()))
            ++n;
    }
    return n;
}

// One letter of a name as a pattern that also takes its accented forms (the
// stored name is often written without accents, the report with them) and
// combining marks after it (text in decomposed form).
QString letterPattern(const QChar c)
{
    static const struct
    {
        char base;
        const char16_t* forms;
    } kClasses[] = {
        {'a', u"aàáâãäåā"}, {'e', u"eèéêëē"}, {'i', u"iìíîïī"}, {'o', u"oòóôõöøō"},
        {'u', u"uùúûüū"},   {'c', u"cç"},     {'n', u"nñ"},     {'y', u"yýÿ"},
    };
    const QString base = folded(QString(c));
    if (base.size() == 1) {
        for (const auto& k : kClasses) {
            if (base.at(0) == QLatin1Char(k.base))
                return QLatin1Char('[') + QString::fromUtf16(k.forms) + QStringLiteral("]\\p{Mn}*");
        }
    }
    return QRegularExpression::escape(QString(c)) + QStringLiteral("\\p{Mn}*");
}

} // namespace

QStringList patientNameVariantsOf(const QString& storedName)
{
    QStringList variants;
    const auto add = [&variants](const QString& v) {
        if (!v.isEmpty() && !variants.contains(v))
            variants << v;
    };
    const QString stored = storedName.trimmed();
    add(stored);
    add(QString(stored).replace(QLatin1Char('^'), QLatin1Char(' ')).simplified());
    // DICOM order is family^given^middle; reports write the given names first.
    // Only the alphabetic group (before "=") is a name written in Latin letters.
    const QStringList components = stored.section(QLatin1Char('='), 0, 0).split(QLatin1Char('^'));
    if (components.size() >= 2) {
        QStringList ordered;
        for (int i = 1; i < qMin(components.size(), 3); ++i)
            ordered << components.at(i).simplified();
        ordered << components.at(0).simplified();
        add(ordered.join(QLatin1Char(' ')).simplified());
    }
    return variants;
}

PatientNameScrubber::PatientNameScrubber(const QStringList& variants)
{
    for (const QString& v : variants) {
        const QStringList parts = v.split(partSeparator(), Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        Variant out;
        if (letterCount(v) > 3) {
            QStringList escaped;
            for (const QString& part : parts) {
                QString p;
                for (const QChar c : part)
                    p += letterPattern(c);
                escaped << p;
            }
            // Between the parts: blanks or "^", or a comma ("Silva, João").
            out.pattern = QRegularExpression(
                QStringLiteral("(?<!\\w)") + escaped.join(QStringLiteral("(?:\\s*,\\s*|[\\s^]+)")) +
                    QStringLiteral("(?!\\w)"),
                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        } else {
            out.words = folded(parts.join(QLatin1Char(' ')));
        }
        variants_.push_back(std::move(out));
    }
}

QString PatientNameScrubber::scrub(const QString& text) const
{
    if (variants_.empty() || text.isEmpty())
        return text;
    QString out = text;
    for (const Variant& v : variants_) {
        if (v.pattern.isValid() && !v.pattern.pattern().isEmpty()) {
            out.remove(v.pattern);
            continue;
        }
        // Initials and very short names are removed only as a whole piece
        // between "·" separators, never from inside words or sentences.
        QStringList pieces = out.split(QChar(0x00B7));
        QStringList kept;
        for (const QString& piece : pieces) {
            if (folded(piece.split(partSeparator(), Qt::SkipEmptyParts).join(QLatin1Char(' '))) != v.words)
                kept << piece;
        }
        out = kept.join(QChar(0x00B7));
    }
    if (out == text)
        return text;
    static const QRegularExpression label(QStringLiteral("(?<!\\w)Paciente\\s*:\\s*(?=$|[·|,;])"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression doubleDot(QStringLiteral("\\s*·\\s*·\\s*"));
    static const QRegularExpression leading(QStringLiteral("^[\\s·|,;-]+"));
    static const QRegularExpression trailing(QStringLiteral("[\\s·|,;-]+$"));
    out.remove(label);
    out.replace(doubleDot, QStringLiteral("  ·  "));
    out.remove(leading);
    out.remove(trailing);
    return out.trimmed();
}

QString scrubPatientName(const QString& text, const QStringList& variants)
{
    return PatientNameScrubber(variants).scrub(text);
}

} // namespace qd::app
