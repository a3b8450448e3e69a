// The learned-corrections files and markers.
#include "report/learn/learned_store.h"

#include "platform/atomic_file.h"
#include "report/store/json_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>

namespace qd::app {

namespace {

// Never changes once files exist: it is part of every profile's name.
constexpr char kProfileTag[] = "orvane-sovra:1";
static_assert(sizeof kProfileTag == 15, "the profile tag has 14 characters");

int intOf(const QJsonValue& v, int fallback)
{
    return v.isDouble() ? v.toInt(fallback) : fallback;
}

} // namespace

bool learnCorrectionsEnabled()
{
    return QSettings().value(QStringLiteral("sovra/aprenderCorrecoes"), false).toBool();
}

std::filesystem::path learnedStoreDir(const std::filesystem::path& base)
{
    return base / "modelos" / "aprendidas";
}

QString learnedProfileIdFor(const QString& identity)
{
    const QString t = identity.trimmed();
    if (t.isEmpty())
        return QStringLiteral("local");
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(kProfileTag) + t.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("u-") + QString::fromLatin1(digest.left(24));
}

QString learnedProfileText(const QString& profileId)
{
    return profileId == QLatin1String("local")
               ? QCoreApplication::translate("LearnedCorrections",
                                             "Perfil local (sem login): vale para quem usar este computador.")
               : QCoreApplication::translate(
                     "LearnedCorrections",
                     "Só do usuário conectado; outro médico neste computador tem as dele.");
}

LearnedStore::LearnedStore(std::filesystem::path folder, const QString& profile) : folder_(std::move(folder))
{
    for (const QChar c : profile)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            profile_ += c;
    if (profile_.isEmpty())
        profile_ = QStringLiteral("local");
}

QString LearnedStore::filePath() const
{
    return QFile::decodeName(
        QByteArray::fromStdString((folder_ / (profile_.toStdString() + ".json")).native()));
}

std::optional<std::vector<LearnedItem>> LearnedStore::load(QString* error) const
{
    bool unreadable = false;
    const std::optional<QJsonObject> object = loadStoreJson(filePath(), &unreadable);
    if (!object) {
        if (!unreadable)
            return std::vector<LearnedItem>{};
        if (error)
            *error = QCoreApplication::translate(
                "LearnedCorrections",
                "Não foi possível ler as preferências aprendidas. Os arquivos foram preservados.");
        return std::nullopt;
    }
    return parseLearnedFile(*object, profile_, error);
}

bool LearnedStore::save(const std::vector<LearnedItem>& items, QString* error, bool dropBackup) const
{
    int revision = 1;
    if (const std::optional<QJsonObject> old = loadStoreJson(filePath()))
        revision = intOf(old->value(QStringLiteral("revision")), 0) + 1;
    if (!saveStoreJson(filePath(), learnedFileJson(items, profile_, revision, utcTimestamp()))) {
        if (error)
            *error = QCoreApplication::translate("LearnedCorrections",
                                                 "Falha ao salvar as preferências aprendidas em %1.")
                         .arg(filePath());
        return false;
    }
    if (dropBackup)
        QFile::remove(filePath() + QStringLiteral(".bak"));
    return true;
}

bool LearnedStore::removeAll(QString* error) const
{
    QFile::remove(filePath() + QStringLiteral(".bak"));
    if (!QFileInfo::exists(filePath()))
        return true;
    if (QFile::remove(filePath()))
        return true;
    if (error)
        *error =
            QCoreApplication::translate("LearnedCorrections", "Não foi possível apagar %1.").arg(filePath());
    return false;
}

QJsonObject learnedFileJson(const std::vector<LearnedItem>& items, const QString& profile, int revision,
                            const QString& updatedAt)
{
    QJsonArray list;
    for (const LearnedItem& it : items) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), QString::fromStdString(it.id));
        o.insert(QStringLiteral("modalidade"), QString::fromStdString(it.modalidade));
        o.insert(QStringLiteral("regiao"), QString::fromStdString(it.regiao));
        o.insert(QStringLiteral("sovra"), QString::fromStdString(it.sovra));
        o.insert(QStringLiteral("medico"), QString::fromStdString(it.medico));
        o.insert(QStringLiteral("vezes"), it.vezes);
        o.insert(QStringLiteral("primeira"), QString::fromStdString(it.primeira));
        o.insert(QStringLiteral("ultima"), QString::fromStdString(it.ultima));
        list.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("ferramenta"), QStringLiteral("sovra_aprende"));
    root.insert(QStringLiteral("schemaVersion"), 1);
    root.insert(QStringLiteral("perfil"), profile);
    root.insert(QStringLiteral("revision"), revision);
    root.insert(QStringLiteral("updatedAt"), updatedAt);
    root.insert(QStringLiteral("itens"), list);
    return root;
}

std::optional<std::vector<LearnedItem>> parseLearnedFile(const QJsonObject& object, const QString& profile,
                                                         QString* error)
{
    const QJsonValue tool = object.value(QStringLiteral("ferramenta"));
    if (!tool.isString() || tool.toString() != QLatin1String("sovra_aprende") ||
        intOf(object.value(QStringLiteral("schemaVersion")), 0) != 1 ||
        !object.value(QStringLiteral("itens")).isArray() ||
        object.value(QStringLiteral("perfil")).toString() != profile) {
        if (error)
            *error = QCoreApplication::translate(
                "LearnedCorrections",
                "Arquivo de preferências aprendidas inválido ou de versão não suportada. Os dados "
                "salvos foram preservados.");
        return std::nullopt;
    }
    std::vector<LearnedItem> items;
    std::set<std::string> seen;
    for (const QJsonValue& element : object.value(QStringLiteral("itens")).toArray()) {
        const QJsonObject o = element.toObject();
        const auto text = [&](const char* key) {
            const QJsonValue v = o.value(QLatin1String(key));
            return v.isString() ? v.toString().toStdString() : std::string();
        };
        LearnedItem it;
        it.modalidade = text("modalidade");
        it.regiao = text("regiao");
        it.sovra = text("sovra");
        it.medico = text("medico");
        it.primeira = text("primeira");
        it.ultima = text("ultima");
        it.vezes = std::max(1, intOf(o.value(QStringLiteral("vezes")), 1));
        if (isUnlearnable(it.sovra) || isUnlearnable(it.medico))
            continue;
        it.id = learnedItemId(it.modalidade, it.regiao, it.sovra);
        if (!seen.insert(it.id).second)
            continue;
        items.push_back(std::move(it));
    }
    return items;
}

QString learnedMarkerPath(const QString& draftCopyPath)
{
    return draftCopyPath + QStringLiteral(".aprendido");
}

QString reportTextHash(const QStringList& lines)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

LearnedMarker readLearnedMarker(const QString& path)
{
    LearnedMarker marker;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > 262144)
        return marker;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return marker;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("texto ")))
        return marker;
    marker.hash = lines.first().mid(6).trimmed();
    for (int k = 1; k < lines.size(); ++k) {
        const QString id = lines[k].trimmed();
        if (!id.isEmpty())
            marker.ids.insert(id.toStdString());
    }
    return marker;
}

bool writeLearnedMarker(const QString& path, const QStringList& finalLines, const std::set<std::string>& ids)
{
    QByteArray content = "texto " + reportTextHash(finalLines).toLatin1() + "\n";
    for (const std::string& id : ids)
        content += QByteArray::fromStdString(id) + "\n";
    return platform::writeFileAtomically(path, content).ok;
}

} // namespace qd::app
