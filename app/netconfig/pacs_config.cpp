// Reading and writing the DICOM network configuration (see pacs_config.h).
#include "app/netconfig/pacs_config.h"

#include "app/log/program_log.h"
#include "secure/vault.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <mutex>
#include <utility>

namespace qd::app {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(qd::app::PacsConfig)
};

// The vault warning of this run and the credentials the vault would not
// give back, guarded together.
struct VaultNotes
{
    std::mutex lock;
    QString pendingWarning;
    bool warningShown = false;
    QSet<QString> unreadNames; // vault names
};

VaultNotes& notes()
{
    static VaultNotes n;
    return n;
}

void raiseWarning(const QString& text)
{
    auto& n = notes();
    std::lock_guard guard(n.lock);
    if (!n.warningShown)
        n.pendingWarning = text;
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), int(s.size()));
}

std::string toUtf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

int clampParallel(int value)
{
    value = std::min(value, 32);
    return value < 2 ? 1 : value;
}

QString identityOf(const QString& aeTitle, const QString& host, const QString& wadoUrl)
{
    return aeTitle + QLatin1Char('|') + nodeWebKey(host, wadoUrl);
}

QString vaultNameFor(const QString& identity, int occurrence)
{
    QByteArray key = identity.toUtf8();
    if (occurrence > 0)
        key += '#' + QByteArray::number(occurrence);
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("pacs_wado_auth_") + QString::fromLatin1(digest);
}

QStringList vaultNamesOfIdentities(const QStringList& identities)
{
    QHash<QString, int> seen;
    QStringList names;
    for (const QString& id : identities)
        names.append(vaultNameFor(id, seen[id]++));
    return names;
}

bool envSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

PacsConfig::PacsConfig() : listen(!envSet("QD_DATA_DIR"))
{}

QString nodeWebKey(const QString& host, const QString& wadoUrl)
{
    return host + QLatin1Char('|') + wadoUrl;
}

QStringList nodeVaultNames(const std::vector<qd::net::Node>& nodes)
{
    QStringList ids;
    for (const auto& n : nodes)
        ids.append(identityOf(fromUtf8(n.aeTitle), fromUtf8(n.host), fromUtf8(n.wadoUrl)));
    return vaultNamesOfIdentities(ids);
}

bool saveNodeWebAuth(const QString& vaultName, const QString& credential)
{
    return qd::secure::saveSecret(vaultName, credential.toUtf8());
}

QString takePacsVaultWarning()
{
    auto& n = notes();
    std::lock_guard guard(n.lock);
    QString text = std::exchange(n.pendingWarning, QString());
    if (!text.isEmpty())
        n.warningShown = true;
    return text;
}

PacsConfig loadPacsConfig()
{
    PacsConfig config;
    QSettings settings;
    settings.beginGroup(QStringLiteral("pacs"));
    config.aeTitle = toUtf8(settings.value(QStringLiteral("aeTitle"), fromUtf8(config.aeTitle)).toString());
    config.port = settings.value(QStringLiteral("port"), config.port).toInt();
    config.timeout = settings.value(QStringLiteral("timeout"), config.timeout).toInt();
    config.listen = settings.value(QStringLiteral("listen"), config.listen).toBool();
    config.receiveOnlyFromNodes = settings.value(QStringLiteral("receberSoDaLista"), false).toBool();

    const int count = settings.beginReadArray(QStringLiteral("nodes"));
    // The names follow the nodes' addresses, so they are known only once
    // every element has been read.
    QStringList identities;
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        identities.append(identityOf(settings.value(QStringLiteral("aeTitle")).toString(),
                                     settings.value(QStringLiteral("host")).toString(),
                                     settings.value(QStringLiteral("wadoUrl")).toString()));
    }
    const QStringList names = vaultNamesOfIdentities(identities);

    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        qd::net::Node node;
        node.name = toUtf8(settings.value(QStringLiteral("name")).toString());
        node.aeTitle = toUtf8(settings.value(QStringLiteral("aeTitle")).toString());
        node.host = toUtf8(settings.value(QStringLiteral("host")).toString());
        node.port = settings.value(QStringLiteral("port"), 104).toInt();
        node.useGet = settings.value(QStringLiteral("useGet"), false).toBool();
        node.transferSyntax = toUtf8(settings.value(QStringLiteral("transferSyntax")).toString());
        node.localAeTitle = toUtf8(settings.value(QStringLiteral("localAeTitle")).toString());
        node.useWado = settings.value(QStringLiteral("useWado"), false).toBool();
        node.wadoUrl = toUtf8(settings.value(QStringLiteral("wadoUrl")).toString());

        const QString name = names.at(i);
        const bool inVault = settings.value(QStringLiteral("wadoAuthNoCofre"), false).toBool();
        const QString plain = settings.value(QStringLiteral("wadoAuth")).toString();
        QString credential;
        if (const auto session = qd::secure::sessionSecret(name)) {
            credential = *session;
            if (!plain.isEmpty()) {
                // The run's own copy holds; no credential stays in the clear.
                settings.remove(QStringLiteral("wadoAuth"));
                settings.setValue(QStringLiteral("wadoAuthNoCofre"), true);
            }
        } else if (!plain.isEmpty()) {
            // A plain copy (written by an older version or by hand) goes into
            // the vault and leaves the settings file in every case: a
            // credential never stays there in the clear.
            const auto held = inVault ? qd::secure::readSecretCached(name) : std::nullopt;
            if (held) {
                credential = QString::fromUtf8(*held);
            } else if (saveNodeWebAuth(name, plain)) {
                credential = plain;
                logLine(
                    QStringLiteral("PACS: senha/token do servidor %1 copiado das preferências para o cofre "
                                   "do sistema")
                        .arg(i + 1));
            } else {
                credential = plain;
                qd::secure::setSessionSecret(name, plain);
                logLine(
                    QStringLiteral("PACS: não foi possível mover a senha/token do servidor %1 para o cofre; "
                                   "vale só nesta sessão")
                        .arg(i + 1));
                raiseWarning(
                    Tr::tr("Não consegui passar a senha do PACS para o cofre do sistema; ela vale só "
                           "até fechar o programa. Digite-a de novo em Configurar..."));
            }
            settings.remove(QStringLiteral("wadoAuth"));
            // The next start asks the vault, and says so when it cannot answer.
            settings.setValue(QStringLiteral("wadoAuthNoCofre"), true);
        } else if (inVault) {
            if (const auto held = qd::secure::readSecretCached(name)) {
                credential = QString::fromUtf8(*held);
            } else {
                logLine(QStringLiteral(
                            "PACS: não foi possível ler a senha/token do servidor %1 no cofre do sistema")
                            .arg(i + 1));
                raiseWarning(
                    Tr::tr("Não consegui ler a senha do PACS no cofre do sistema; digite-a de novo em "
                           "Configurar..."));
                auto& n = notes();
                std::lock_guard guard(n.lock);
                n.unreadNames.insert(name);
            }
        }
        node.wadoAuth = toUtf8(credential);
        node.wadoParallel = clampParallel(settings.value(QStringLiteral("wadoParallel"), 16).toInt());
        node.wadoUri = settings.value(QStringLiteral("wadoUri"), false).toBool();
        node.sendSyntax = toUtf8(settings.value(QStringLiteral("sendSyntax")).toString());
        config.nodes.push_back(std::move(node));
    }
    settings.endArray();
    settings.endGroup();
    return config;
}

bool savePacsConfig(const PacsConfig& config)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("pacs"));
    settings.setValue(QStringLiteral("aeTitle"), fromUtf8(config.aeTitle));
    settings.setValue(QStringLiteral("port"), config.port);
    settings.setValue(QStringLiteral("timeout"), config.timeout);
    settings.setValue(QStringLiteral("listen"), config.listen);
    settings.setValue(QStringLiteral("receberSoDaLista"), config.receiveOnlyFromNodes);

    // The vault names the old list used, to delete those no node uses now.
    QStringList oldIdentities;
    const int oldCount = settings.beginReadArray(QStringLiteral("nodes"));
    for (int i = 0; i < oldCount; ++i) {
        settings.setArrayIndex(i);
        oldIdentities.append(identityOf(settings.value(QStringLiteral("aeTitle")).toString(),
                                        settings.value(QStringLiteral("host")).toString(),
                                        settings.value(QStringLiteral("wadoUrl")).toString()));
    }
    settings.endArray();
    const QStringList oldNames = vaultNamesOfIdentities(oldIdentities);

    QSet<QString> unread;
    {
        auto& n = notes();
        std::lock_guard guard(n.lock);
        unread = n.unreadNames;
    }

    bool ok = true;
    const QStringList names = nodeVaultNames(config.nodes);
    settings.remove(QStringLiteral("nodes"));
    settings.beginWriteArray(QStringLiteral("nodes"), int(config.nodes.size()));
    for (int i = 0; i < int(config.nodes.size()); ++i) {
        const qd::net::Node& node = config.nodes[std::size_t(i)];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("name"), fromUtf8(node.name));
        settings.setValue(QStringLiteral("aeTitle"), fromUtf8(node.aeTitle));
        settings.setValue(QStringLiteral("host"), fromUtf8(node.host));
        settings.setValue(QStringLiteral("port"), node.port);
        settings.setValue(QStringLiteral("useGet"), node.useGet);
        settings.setValue(QStringLiteral("transferSyntax"), fromUtf8(node.transferSyntax));
        settings.setValue(QStringLiteral("localAeTitle"), fromUtf8(node.localAeTitle));
        settings.setValue(QStringLiteral("useWado"), node.useWado);
        settings.setValue(QStringLiteral("wadoUrl"), fromUtf8(node.wadoUrl));

        const QString name = names.at(i);
        const QString credential = fromUtf8(node.wadoAuth);
        qd::secure::setSessionSecret(name, QString());
        if (!credential.isEmpty()) {
            const QByteArray bytes = credential.toUtf8();
            const auto held = qd::secure::readSecretCached(name);
            if ((held && *held == bytes) || saveNodeWebAuth(name, credential)) {
                settings.setValue(QStringLiteral("wadoAuthNoCofre"), true);
                auto& n = notes();
                std::lock_guard guard(n.lock);
                n.unreadNames.remove(name);
            } else {
                logLine(QStringLiteral(
                            "PACS: não foi possível guardar a senha/token do servidor %1 no cofre; vale "
                            "só nesta sessão")
                            .arg(i + 1));
                qd::secure::deleteSecret(name);
                qd::secure::setSessionSecret(name, credential);
                ok = false;
            }
        } else if (unread.contains(name)) {
            // The vault would not give the value back: an empty field does not
            // mean that the user cleared it.
            settings.setValue(QStringLiteral("wadoAuthNoCofre"), true);
        } else {
            qd::secure::deleteSecret(name);
        }
        settings.setValue(QStringLiteral("wadoParallel"), node.wadoParallel);
        settings.setValue(QStringLiteral("wadoUri"), node.wadoUri);
        settings.setValue(QStringLiteral("sendSyntax"), fromUtf8(node.sendSyntax));
    }
    settings.endArray();
    settings.endGroup();

    const QSet<QString> inUse(names.begin(), names.end());
    for (const QString& old : oldNames)
        if (!inUse.contains(old)) {
            qd::secure::deleteSecret(old);
            qd::secure::setSessionSecret(old, QString());
        }
    settings.sync();
    return ok;
}

} // namespace qd::app
