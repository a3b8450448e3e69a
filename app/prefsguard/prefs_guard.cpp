// Preferences guard: backup of the settings store, its file format, the
// filters that keep credentials out of it, and the restore at start-up.
#include "app/prefsguard/prefs_guard.h"

#include "platform/atomic_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace qd::app::prefsguard {

namespace {

// "QDPF" read as a big-endian 32-bit integer.
constexpr qint32 kMagic = 0x51445046;
constexpr qint32 kFormatVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_15;
constexpr int kLargestExaminedBytes = 4095;

// lupdate reads the context of Tr::tr from the macro; a free function named
// tr would be filed under the enclosing namespace and never found.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::prefsguard)
};

QString markOf(QSettings& store)
{
    return store.value(QLatin1String(kMarkKey)).toString();
}

QString groupOf(const QString& key)
{
    const int slash = key.indexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("(raiz)") : key.left(slash);
}

// Splits a key section into words at separators, camel-case humps and
// letter/digit changes ("smtpPw" -> smtp, pw; "userPIN2" -> user, pin, 2).
QStringList wordsOf(const QString& section)
{
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty())
            words << word.toLower();
        word.clear();
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        if (!word.isEmpty()) {
            const QChar prev = section.at(i - 1);
            const bool nextLower = i + 1 < section.size() && section.at(i + 1).isLower();
            if ((prev.isLower() && c.isUpper()) || (prev.isUpper() && c.isUpper() && nextLower) ||
                (prev.isDigit() != c.isDigit()))
                flush();
        }
        word += c;
    }
    flush();
    return words;
}

// Names that plainly denote a credential but slip past the substring list:
// short words ("pw", "pin", "key") only count as whole words, so "spinbox",
// "pinned" or "hotkey" stay ordinary settings.
bool namesSecretWord(const QString& section, const QString& lower)
{
    if (lower.contains(QLatin1String("bearer")) || lower.contains(QLatin1String("hmac")))
        return true;
    static const QStringList kWords = {QStringLiteral("pw"), QStringLiteral("pin"), QStringLiteral("key")};
    const QStringList words = wordsOf(section);
    return std::any_of(words.begin(), words.end(), [](const QString& w) { return kWords.contains(w); });
}

// The copy a restore reads: the previous backup wins when it has a mark and
// the current one has none or shrank to less than half of it.
std::optional<QVariantMap> chooseCopy(const QString& folder)
{
    std::optional<QVariantMap> backup = readBackup(folder + QLatin1Char('/') + QLatin1String(kBackupFile));
    std::optional<QVariantMap> previous =
        readBackup(folder + QLatin1Char('/') + QLatin1String(kPreviousBackupFile));
    if (hasMark(previous) && !(hasMark(backup) && 2 * backup->size() >= previous->size()))
        return previous;
    return backup;
}

} // namespace

bool isExcludedKey(const QString& key)
{
    if (key.isEmpty())
        return true;
    static const char* const kSystemPrefixes[] = {"Apple", "NS", "com/apple", "com.apple",
                                                  "AK",    "PK", "seguranca/"};
    for (const char* prefix : kSystemPrefixes) {
        if (key.startsWith(QLatin1String(prefix)))
            return true;
    }
    if (key == QLatin1String("ia/chave") || key == QLatin1String("atualizacao/chave") ||
        key == QLatin1String("minipacs/usuarios"))
        return true;
    if (key.startsWith(QLatin1String("atalhos/")))
        return false;
    const QString section = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
    const QString lower = section.toLower();
    if (lower.endsWith(QLatin1String("nocofre")))
        return false;
    static const char* const kSecretParts[] = {"auth",   "cred",  "priv",   "pass",   "pwd",
                                               "cookie", "jwt",   "token",  "secret", "segredo",
                                               "senha",  "chave", "apikey", "api_key"};
    for (const char* part : kSecretParts) {
        if (lower.contains(QLatin1String(part)))
            return true;
    }
    return namesSecretWord(section, lower);
}

bool looksLikeSecret(const QString& text)
{
    if (text.isEmpty())
        return false;
    static const QRegularExpression webToken(QStringLiteral("eyJ[A-Za-z0-9_-]{5,}\\."));
    static const QRegularExpression urlWithPassword(
        QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://[^/@\\s:]+:[^/@\\s]*@"));
    static const QRegularExpression wordAndToken(
        QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9_-]{1,24}\\s+([A-Za-z0-9._~+/-]{12,}=*)\\s*$"));
    if (webToken.match(text).hasMatch())
        return true;
    if (urlWithPassword.match(text).hasMatch())
        return true;
    const QRegularExpressionMatch m = wordAndToken.match(text);
    if (!m.hasMatch())
        return false;
    const QString token = m.captured(1);
    return std::any_of(token.begin(), token.end(),
                       [](QChar c) { return c.isDigit() || QStringLiteral("+-./=_").contains(c); });
}

bool holdsSecret(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::any_of(list.begin(), list.end(), [](const QVariant& v) { return holdsSecret(v); });
    }
    case QMetaType::QString:
        return looksLikeSecret(value.toString());
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        return std::any_of(list.begin(), list.end(), [](const QString& s) { return looksLikeSecret(s); });
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return bytes.size() <= kLargestExaminedBytes && looksLikeSecret(QString::fromLatin1(bytes));
    }
    default:
        return false;
    }
}

QVariantMap snapshot(QSettings& store)
{
    QVariantMap map;
    const QStringList keys = store.allKeys();
    for (const QString& key : keys) {
        if (isExcludedKey(key))
            continue;
        const QVariant value = store.value(key);
        if (!holdsSecret(value))
            map.insert(key, value);
    }
    return map;
}

std::optional<QVariantMap> readBackup(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    qint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFormatVersion)
        return std::nullopt;
    // Read entry by entry: a repeated key replaces the earlier one, and a
    // short or damaged file is not a backup at all.
    quint32 count = 0;
    in >> count;
    QVariantMap map;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        QVariant value;
        in >> key >> value;
        if (in.status() == QDataStream::Ok)
            map.insert(key, value);
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return map;
}

bool writeBackup(const QString& path, const QVariantMap& map)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    const QString previousPath = dir.path() + QLatin1Char('/') + QLatin1String(kPreviousBackupFile);

    // A backup about to shrink to less than half survives as the previous one,
    // unless that already holds at least as many keys.
    const std::optional<QVariantMap> current = readBackup(path);
    if (current && 2 * map.size() < current->size()) {
        const std::optional<QVariantMap> previous = readBackup(previousPath);
        if (!(previous && previous->size() >= current->size())) {
            QFile source(path);
            if (source.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = source.readAll();
                if (source.error() == QFileDevice::NoError)
                    qd::platform::writeFileAtomically(previousPath, bytes);
            }
        }
    }

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        stream.setVersion(kStreamVersion);
        stream << kMagic << kFormatVersion;
        // Written by hand: Qt 5 streams a map in descending key order, the file
        // keeps them ascending.
        stream << quint32(map.size());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            stream << it.key() << it.value();
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    // Only a whole backup replaces the one on disc: a full disc keeps the old.
    return qd::platform::writeFileAtomically(path, bytes).ok;
}

bool hasMark(const std::optional<QVariantMap>& map)
{
    return map && !map->value(QLatin1String(kMarkKey)).toString().isEmpty();
}

bool saveAtQuit(QSettings& store, const QString& folder)
{
    if (markOf(store).isEmpty())
        return false;
    return writeBackup(folder + QLatin1Char('/') + QLatin1String(kBackupFile), snapshot(store));
}

QSet<QString> inheritedKeys(QSettings& store, QSettings& earlierStore)
{
    QSet<QString> keys;
    const QStringList earlierKeys = earlierStore.allKeys();
    for (const QString& key : earlierKeys) {
        if (store.contains(key) && store.value(key) == earlierStore.value(key))
            keys.insert(key);
    }
    return keys;
}

Outcome run(QSettings& store, const QString& folder, const QSet<QString>& inherited)
{
    Outcome outcome;
    const QString markKey = QLatin1String(kMarkKey);
    if (markOf(store).isEmpty()) {
        const std::optional<QVariantMap> copy = chooseCopy(folder);
        if (hasMark(copy)) {
            const QVariantMap own = snapshot(store);
            for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
                if (it.key() != markKey && !inherited.contains(it.key())) {
                    outcome.heldBack = true;
                    break;
                }
            }
        }
        if (hasMark(copy) && !outcome.heldBack) {
            const QStringList listed = store.allKeys();
            // A restored array must not mix with leftover elements of a longer one.
            QSet<QString> prefixes;
            for (auto it = copy->constBegin(); it != copy->constEnd(); ++it) {
                if (it.key().endsWith(QLatin1String("/size")))
                    prefixes.insert(it.key().chopped(5));
            }
            for (const QString& prefix : qAsConst(prefixes)) {
                const QString under = prefix + QLatin1Char('/');
                if (std::any_of(listed.begin(), listed.end(),
                                [&](const QString& k) { return k.startsWith(under); }))
                    store.remove(prefix);
            }
            QSet<QString> groups;
            for (auto it = copy->constBegin(); it != copy->constEnd(); ++it) {
                const QString& key = it.key();
                if (isExcludedKey(key) || holdsSecret(it.value()))
                    continue;
                if (store.contains(key) && !inherited.contains(key))
                    continue;
                store.setValue(key, it.value());
                if (key != markKey) {
                    ++outcome.restoredCount;
                    groups.insert(groupOf(key));
                }
            }
            outcome.restored = outcome.restoredCount > 0;
            outcome.groups = QStringList(groups.begin(), groups.end());
            std::sort(outcome.groups.begin(), outcome.groups.end());
            if (store.value(QStringLiteral("sovra/auto/ligado")).toBool()) {
                // Automatic reporting brought back from a copy only applies to
                // exams that arrive from now on.
                store.setValue(
                    QStringLiteral("sovra/auto/desde"),
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                outcome.autoReportFromNow = true;
            }
        }
        if (markOf(store).isEmpty())
            store.setValue(markKey, QUuid::createUuid().toString(QUuid::WithoutBraces));
        store.sync();
    }
    if (!outcome.heldBack)
        outcome.backupWritten =
            writeBackup(folder + QLatin1Char('/') + QLatin1String(kBackupFile), snapshot(store));
    return outcome;
}

QString summaryText(const Outcome& outcome)
{
    QStringList parts;
    bool others = false;
    for (const QString& group : outcome.groups) {
        if (group == QLatin1String("pacs"))
            parts << QStringLiteral("PACS");
        else if (group == QLatin1String("sovra"))
            parts << QStringLiteral("Sovra");
        else
            others = true;
    }
    if (others)
        parts << Tr::tr("outras");
    return Tr::tr("Preferências devolvidas: %1").arg(parts.join(QLatin1String(", ")));
}

QString noticeText(const Outcome& outcome)
{
    QString text =
        Tr::tr("Ao abrir, as preferências estavam vazias (atualização ou troca de lugar). Voltaram as "
               "da cópia guardada neste computador, sem senhas.");
    if (outcome.autoReportFromNow)
        text += QLatin1Char(' ') +
                Tr::tr("O laudo automático do Sovra vale só para exames que chegarem a partir de agora.");
    text += QLatin1Char(' ') + Tr::tr("Clique para fechar este aviso.");
    return text;
}

void install(QCoreApplication* app)
{
    if (!app || !qEnvironmentVariableIsEmpty("QD_DATA_DIR") || qgetenv("QD_PREFS_GUARDA") == "0")
        return;
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    if (organization != QLatin1String("Brennic") || application.isEmpty())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return;

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    store.setFallbacksEnabled(false);
    QSet<QString> inherited;
    {
        QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brennic"),
                          QStringLiteral("Qendra"));
        earlier.setFallbacksEnabled(false);
        inherited = inheritedKeys(store, earlier);
    }

    const Outcome outcome = run(store, folder, inherited);
    if (outcome.restored) {
        const QString line =
            QStringLiteral(
                "Preferências: o lugar delas estava vazio; %1 chave(s) devolvidas da cópia guardada "
                "(grupos: %2)%3. Ver docs/configuracoes-na-atualizacao.md.")
                .arg(outcome.restoredCount)
                .arg(outcome.groups.join(QLatin1String(", ")),
                     outcome.autoReportFromNow ? QStringLiteral("; laudo automático vale a partir de agora")
                                               : QString());
        qWarning("%s", qUtf8Printable(line));
        if (app->inherits("QApplication"))
            showNoticeWhenReady(app, outcome);
    } else if (outcome.heldBack) {
        qWarning("%s",
                 "Preferências: sem a marca, mas o lugar já tem preferências; nada devolvido (não mistura)");
    }
    if (!outcome.backupWritten)
        qWarning("%s", "Preferências: não foi possível gravar a cópia de segurança das preferências");

    // The backup follows every change made during the run.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [folder, organization, application] {
        QSettings current(QSettings::NativeFormat, QSettings::UserScope, organization, application);
        current.setFallbacksEnabled(false);
        saveAtQuit(current, folder);
    });
}

} // namespace qd::app::prefsguard
