// Measurement cards file, settings and list helpers.
#include "report/store/card_store.h"

#include "platform/atomic_file.h"
#include "report/store/json_store.h"
#include "report/text/card_sentence.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qd::report::medidalaudo {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string text(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().toStdString() : std::string();
}

bool flag(const QJsonObject& o, const char* key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

// A whole number within 32 bits; anything else is the fallback.
std::int32_t whole(const QJsonObject& o, const char* key, std::int32_t fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(d);
}

platform::JsonReadLimits cardLimits()
{
    platform::JsonReadLimits limits;
    limits.maxBytes = qd::app::kStoreJsonMaxBytes;
    limits.objectOnly = true;
    return limits;
}

int placeOrder(const std::string& key)
{
    const Orgao* o = findOrgan(key);
    return o ? o->posicao : 99;
}

} // namespace

QString storePath(const QString& reportFile)
{
    return reportFile + QStringLiteral(".medidas");
}

QJsonObject toJson(const Cartao& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), q(c.id));
    QJsonArray uids;
    for (const std::string& u : c.uids)
        uids.append(q(u));
    o.insert(QStringLiteral("uids"), uids);
    o.insert(QStringLiteral("serieUid"), q(c.serieUid));
    o.insert(QStringLiteral("serie"), c.serie);
    o.insert(QStringLiteral("imagem"), c.imagem);
    o.insert(QStringLiteral("plano"), c.plano);
    QJsonArray mm;
    for (double v : c.medidoMm)
        mm.append(v);
    o.insert(QStringLiteral("medidoMm"), mm);
    o.insert(QStringLiteral("medida"), q(c.medida));
    o.insert(QStringLiteral("medidaEditada"), c.medidaEditada);
    o.insert(QStringLiteral("tipo"), q(c.tipo));
    o.insert(QStringLiteral("tipoSugerido"), c.tipoSugerido);
    o.insert(QStringLiteral("chaveDoLocal"), q(c.chaveDoLocal));
    o.insert(QStringLiteral("local"), q(c.local));
    o.insert(QStringLiteral("localSugerido"), c.localSugerido);
    o.insert(QStringLiteral("observacao"), q(c.observacao));
    o.insert(QStringLiteral("anterior"), q(c.anterior));
    o.insert(QStringLiteral("frase"), q(c.frase));
    o.insert(QStringLiteral("fraseEditada"), c.fraseEditada);
    o.insert(QStringLiteral("marcado"), c.marcado);
    o.insert(QStringLiteral("daIa"), c.daIa);
    o.insert(QStringLiteral("ordem"), static_cast<double>(c.ordem));
    if (c.forma >= 0)
        o.insert(QStringLiteral("forma"), c.forma);
    if (c.centro)
        o.insert(QStringLiteral("centro"), QJsonArray{(*c.centro)[0], (*c.centro)[1], (*c.centro)[2]});
    return o;
}

Cartao fromJson(const QJsonObject& o)
{
    Cartao c;
    c.id = text(o, "id");
    for (const QJsonValue& v : o.value(QLatin1String("uids")).toArray())
        c.uids.push_back(v.isString() ? v.toString().toStdString() : std::string());
    c.serieUid = text(o, "serieUid");
    c.serie = whole(o, "serie", 0);
    c.imagem = whole(o, "imagem", 0);
    c.plano = whole(o, "plano", -1);
    for (const QJsonValue& v : o.value(QLatin1String("medidoMm")).toArray())
        c.medidoMm.push_back(v.isDouble() ? v.toDouble() : 0.0);
    c.medida = text(o, "medida");
    c.medidaEditada = flag(o, "medidaEditada", false);
    c.tipo = text(o, "tipo");
    c.tipoSugerido = flag(o, "tipoSugerido", false);
    c.chaveDoLocal = text(o, "chaveDoLocal");
    c.local = text(o, "local");
    c.localSugerido = flag(o, "localSugerido", false);
    c.observacao = text(o, "observacao");
    c.anterior = text(o, "anterior");
    c.frase = text(o, "frase");
    c.fraseEditada = flag(o, "fraseEditada", false);
    c.marcado = flag(o, "marcado", true);
    c.daIa = flag(o, "daIa", false);
    const QJsonValue ordem = o.value(QLatin1String("ordem"));
    if (ordem.isDouble() && std::isfinite(ordem.toDouble()) && std::fabs(ordem.toDouble()) < 9.2e18)
        c.ordem = static_cast<std::int64_t>(std::trunc(ordem.toDouble()));
    c.forma = whole(o, "forma", -1);
    const QJsonArray centro = o.value(QLatin1String("centro")).toArray();
    if (centro.size() == 3 && centro[0].isDouble() && centro[1].isDouble() && centro[2].isDouble())
        c.centro = std::array<double, 3>{centro[0].toDouble(), centro[1].toDouble(), centro[2].toDouble()};
    return c;
}

bool saveCards(const QString& path, const std::vector<Cartao>& cards)
{
    if (path.isEmpty())
        return false;
    if (cards.empty()) {
        // The backup goes too, or the next load would bring the cards back.
        const QString backup = platform::backupPathOf(path);
        if (QFile::exists(backup))
            QFile::remove(backup);
        return !QFile::exists(path) || QFile::remove(path);
    }
    QJsonArray list;
    for (const Cartao& c : cards)
        list.append(toJson(c));
    QJsonObject document;
    document.insert(QStringLiteral("versao"), 1);
    document.insert(QStringLiteral("cartoes"), list);
    return qd::app::saveStoreJson(path, document, QJsonDocument::Compact);
}

std::vector<Cartao> loadCards(const QString& path)
{
    std::vector<Cartao> cards;
    if (path.isEmpty())
        return cards;
    const std::optional<QJsonDocument> document = platform::readJsonWithBackup(path, nullptr, cardLimits());
    if (!document)
        return cards;
    for (const QJsonValue& v : document->object().value(QLatin1String("cartoes")).toArray())
        if (v.isObject())
            cards.push_back(fromJson(v.toObject()));
    return cards;
}

Lingua reportLanguage()
{
    return textLanguage(QLocale().name().toStdString());
}

bool seriesInPhrase()
{
    return QSettings().value(QStringLiteral("medidas/laudoSerie"), true).toBool();
}

std::string rememberedType(const std::string& placeKey)
{
    if (placeKey.empty())
        return {};
    const std::string stored =
        QSettings().value(QStringLiteral("medidas/laudoTipo/") + q(placeKey)).toString().toStdString();
    return lesionTypeWord(stored, 0).empty() ? std::string() : stored;
}

void rememberType(const std::string& placeKey, const std::string& typeKey)
{
    if (!placeKey.empty() && !typeKey.empty())
        QSettings().setValue(QStringLiteral("medidas/laudoTipo/") + q(placeKey), q(typeKey));
}

std::set<std::string> cardUids(const std::vector<Cartao>& cards)
{
    std::set<std::string> ids;
    for (const Cartao& c : cards)
        ids.insert(c.uids.begin(), c.uids.end());
    return ids;
}

void sortCards(std::vector<Cartao>& cards)
{
    std::stable_sort(cards.begin(), cards.end(), [](const Cartao& a, const Cartao& b) {
        const int pa = placeOrder(a.chaveDoLocal), pb = placeOrder(b.chaveDoLocal);
        if (pa != pb)
            return pa < pb;
        if (a.serie != b.serie)
            return a.serie < b.serie;
        if (a.imagem != b.imagem)
            return a.imagem < b.imagem;
        return a.ordem < b.ordem;
    });
}

std::string formatMeasured(const std::vector<double>& mm, Lingua lingua)
{
    return dimensionsText(mm, lingua);
}

std::string composePhrase(const Cartao& card, Lingua lingua, bool withReference)
{
    return cardSentence(card, lingua, withReference);
}

} // namespace qd::report::medidalaudo
