// Identifier scrubbing: header lines, terms, then fixed patterns.
#include "app/usererror/scrub_identifiers.h"

#include <QRegularExpression>

#include <algorithm>

namespace qd::app::usererror {
namespace {

const QString kRemoved = QStringLiteral("[removido]");
const QString kDate = QStringLiteral("[data]");

// 0 other, 1 letter, 2 digit: the boundaries of a term.
int charKind(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return 1;
    if (u >= '0' && u <= '9')
        return 2;
    if (u > 0x7f && c.isLetter())
        return 1;
    if (u > 0x7f && c.category() == QChar::Number_DecimalDigit)
        return 2;
    return 0;
}

const QRegularExpression& headerPattern()
{
    static const QRegularExpression re(QString::fromUtf8(
        R"re(^\s*(?:(?:paciente|nome(?: do paciente| social)?|data de nascimento|nascimento|nasc\.?|d\.?n\.?|prontuario|registro|atendimento|convenio|plano(?: de saude)?|carteirinha|solicitante|medic[oa](?: solicitante| requisitante| responsavel)?|requisitante|pedido|acesso|n[ºo°]? ?(?:de )?acesso|accession|id(?: do paciente)?|cpf|rg|cns|cartao sus|endereco|telefone|celular|e-?mail|data(?: do exame| de realizacao)?|realizado em|unidade|hospital|clinica|instituicao|origem|setor|leito|idade)\s*[:=]|(?:dr|dra)\.?\s|crm\b|rqe\b|assinad[oa]|assinatura|laudad[oa] por|responsavel tecnic[oa]|documento assinado))re"));
    return re;
}

struct Rule
{
    QRegularExpression re;
    QString marker;
};

const std::vector<Rule>& patternRules()
{
    static const std::vector<Rule> rules = [] {
        const auto opts =
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        std::vector<Rule> r;
        auto add = [&](const char* pattern, const QString& marker) {
            r.push_back({QRegularExpression(QString::fromUtf8(pattern), opts), marker});
        };
        add(R"re([\w.+-]+@[\w-]+(?:\.[\w-]+)+)re", kRemoved);
        add(R"re(\b\d{3}\.\d{3}\.\d{3}-\d{2}\b)re", kRemoved);
        add(R"re(\bCRM\b[\s/:-]*(?:[A-Z]{2}[\s/:-]*)?\d{3,7}(?:[\s/-]*[A-Z]{2}\b)?)re", kRemoved);
        add(R"re(\b\d{1,2}[/.-]\d{1,2}[/.-](?:\d{4}|\d{2})\b|\b\d{4}-\d{2}-\d{2}\b)re", kDate);
        add(R"re(\b\d{1,2}\s+de\s+(?:janeiro|fevereiro|março|marco|abril|maio|junho|julho|agosto|setembro|outubro|novembro|dezembro)(?:\s+de\s+\d{4})?\b)re",
            kDate);
        add(R"re((?:\(?\b\d{2}\)?\s*)?\b9?\d{4}[-\s]\d{4}\b)re", kRemoved);
        add(R"re(\b\d{6,}\b)re", kRemoved);
        return r;
    }();
    return rules;
}

// "@@ipN@@" placeholders become single private-use characters while the
// rules run: no rule sees a letter, digit or blank in them, and no term can
// match across them.
constexpr ushort kShieldBase = 0xE000;
constexpr int kShieldCount = 0x1000;

bool hasShieldRange(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= kShieldBase && c.unicode() < kShieldBase + kShieldCount;
    });
}

const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral("@@ip(\\d{1,4})@@"));
    return re;
}

QString shield(const QString& text, bool& shielded)
{
    shielded = false;
    if (!text.contains(QLatin1String("@@ip")) || hasShieldRange(text))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const int n = m.captured(1).toInt();
        if (n >= kShieldCount)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QChar(ushort(kShieldBase + n));
        last = m.capturedEnd();
        shielded = true;
    }
    out += QStringView(text).mid(last);
    return out;
}

QString unshield(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c.unicode() >= kShieldBase && c.unicode() < kShieldBase + kShieldCount)
            out += QStringLiteral("@@ip%1@@").arg(c.unicode() - kShieldBase);
        else
            out += c;
    }
    return out;
}

} // namespace

QString foldText(const QString& text, QList<int>* sourceMap)
{
    QString out;
    out.reserve(text.size());
    if (sourceMap) {
        sourceMap->clear();
        sourceMap->reserve(text.size());
    }
    for (int p = 0; p < text.size(); ++p) {
        const QChar c = text.at(p);
        const ushort u = c.unicode();
        auto push = [&](QChar f) {
            out += f;
            if (sourceMap)
                sourceMap->append(p);
        };
        if (u == '^') {
            push(QLatin1Char(' '));
        } else if (u < 0x80) {
            push(QChar(u >= 'A' && u <= 'Z' ? ushort(u + 32) : u));
        } else if (c.isSurrogate()) {
            push(c);
        } else {
            const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
            for (QChar d : decomposed) {
                if (d.category() != QChar::Mark_NonSpacing)
                    push(d.toLower());
            }
        }
    }
    return out;
}

QList<QPair<int, int>> findTerm(const QString& foldedText, const QString& foldedTerm)
{
    QList<QPair<int, int>> hits;
    if (foldedTerm.isEmpty())
        return hits;
    const int startKind = charKind(foldedTerm.front());
    const int endKind = charKind(foldedTerm.back());
    const int len = foldedTerm.size();
    for (int p = foldedText.indexOf(foldedTerm, 0, Qt::CaseSensitive); p >= 0;
         p = foldedText.indexOf(foldedTerm, p + 1, Qt::CaseSensitive)) {
        if (startKind != 0 && p > 0 && charKind(foldedText.at(p - 1)) == startKind)
            continue;
        const int end = p + len;
        if (endKind != 0 && end < foldedText.size() && charKind(foldedText.at(end)) == endKind)
            continue;
        hits.append({p, end});
    }
    return hits;
}

QString scrubIdentifiers(const QString& input, const QStringList& extraTerms)
{
    bool shielded = false;
    QString text = shield(input, shielded);

    // Header and signature lines go whole, whatever follows the label.
    QStringList kept;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!headerPattern().match(foldText(line)).hasMatch())
            kept.append(line);
    }
    text = kept.join(QLatin1Char('\n'));

    // Longest terms first, so a full name goes before its parts.
    QStringList terms;
    for (const QString& term : extraTerms) {
        const QString folded = foldText(term).simplified();
        if (folded.size() >= 3 && !terms.contains(folded))
            terms.append(folded);
    }
    std::stable_sort(terms.begin(), terms.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });

    for (const QString& term : terms) {
        QList<int> map;
        const QString folded = foldText(text, &map);
        const auto hits = findTerm(folded, term);
        if (hits.isEmpty())
            continue;
        // Overlapping hits merge into one span, so every character of every
        // occurrence is covered and nothing else is touched.
        QList<QPair<int, int>> spans;
        for (const auto& h : hits) {
            const int from = map.at(h.first);
            const int to = map.at(h.second - 1) + 1;
            if (!spans.isEmpty() && from <= spans.back().second)
                spans.back().second = std::max(spans.back().second, to);
            else
                spans.append({from, to});
        }
        for (auto it = spans.crbegin(); it != spans.crend(); ++it)
            text.replace(it->first, it->second - it->first, kRemoved);
    }

    for (const Rule& rule : patternRules())
        text.replace(rule.re, rule.marker);

    text = text.trimmed();
    return shielded ? unshield(text) : text;
}

} // namespace qd::app::usererror
