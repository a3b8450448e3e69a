// Audit trail writer and audit subjects.
#include "app/audit/audit.h"

#include "app/log/program_log.h"
#include "db/study_database.h"
#include "dicom/series_info.h"
#include "platform/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <mutex>

namespace qd::app::audit {
namespace {

std::mutex& auditMutex()
{
    static std::mutex m;
    return m;
}

std::function<void(const Event&)>& observer()
{
    static std::function<void(const Event&)> o;
    return o;
}

QString auditFolder()
{
    return QDir(QFile::decodeName(qd::db::dataFolder().string().c_str()))
        .filePath(QStringLiteral("auditoria"));
}

// Private folder: created owner-only.
bool ensureFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QByteArray pseudonymKey()
{
    // Once this run has fallen back to a key of its own it keeps it, so its
    // pseudonyms stay comparable with each other.
    static QByteArray runKeyInUse;
    if (!runKeyInUse.isEmpty())
        return runKeyInUse;
    const QString folder = auditFolder();
    const QString path = QDir(folder).filePath(QStringLiteral("chave-pseudonimo"));
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray key = in.readAll();
        if (key.size() >= 32)
            return key;
    }
    const auto randomKey = [] {
        QByteArray key(32, '\0');
        for (char& c : key)
            c = static_cast<char>(QRandomGenerator::system()->bounded(256));
        return key;
    };
    // A key file that cannot be read is never replaced (every earlier
    // pseudonym depends on it), and no pseudonym is ever made without a key:
    // this run then uses a key of its own.
    const auto runKey = [&randomKey](const QString& why) {
        logLine(QStringLiteral("Auditoria: %1; esta execução usa uma chave própria").arg(why));
        runKeyInUse = randomKey();
        return runKeyInUse;
    };
    if (QFileInfo::exists(path) || !ensureFolder(folder))
        return runKey(QStringLiteral("a chave dos pseudônimos não pôde ser lida"));
    const QByteArray key = randomKey();
    // Only a whole key file may appear: a short one would be refused at the
    // next start and never replaced.
    const qd::platform::WriteResult written = qd::platform::writeFileAtomically(path, key, 0600);
    if (!written.ok)
        return runKey(QStringLiteral("não deu para gravar a chave dos pseudônimos (%1)").arg(written.error));
    return key;
}

QString joined(const std::vector<qd::dicom::SeriesInfo>& series, std::string qd::dicom::SeriesInfo::*field)
{
    return QString::fromStdString(qd::dicom::distinctValues(series, field));
}

} // namespace

void record(const QString& action, const Object& object, const QString& destination, bool success,
            const QString& detail)
{
    if (action.isEmpty())
        return;
    const Event event{action, object, destination, success, detail};
    if (observer())
        observer()(event);
    QJsonObject line{
        {QStringLiteral("quando"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("acao"), action},
        {QStringLiteral("estudo"), object.studyUid},
        {QStringLiteral("acesso"), object.accession},
        {QStringLiteral("paciente"), object.patientId},
        {QStringLiteral("modalidade"), object.modality},
        {QStringLiteral("descricao"), object.description},
        {QStringLiteral("destino"), destination},
        {QStringLiteral("resultado"), success ? 1 : 0},
        {QStringLiteral("detalhe"), detail},
        {QStringLiteral("usuario"), qEnvironmentVariable("USER")},
        {QStringLiteral("estacao"), QHostInfo::localHostName()},
    };
    std::lock_guard<std::mutex> lock(auditMutex());
    const QString folder = auditFolder();
    if (!ensureFolder(folder))
        return;
    QFile file(QDir(folder).filePath(QStringLiteral("eventos.jsonl")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        logLine(QStringLiteral("Auditoria: não deu para gravar o evento %1").arg(action));
        return;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void setObserver(std::function<void(const Event&)> o)
{
    observer() = std::move(o);
}

QString pseudonym(const QString& kind, const QString& text)
{
    const QString clean = text.trimmed().toUpper();
    if (clean.isEmpty())
        return {};
    QByteArray key;
    {
        std::lock_guard<std::mutex> lock(auditMutex());
        key = pseudonymKey();
    }
    const QByteArray digest =
        QMessageAuthenticationCode::hash(clean.toUtf8(), key, QCryptographicHash::Sha256).toHex();
    return kind + QLatin1Char(':') + QString::fromLatin1(digest.left(16));
}

Object objectForSeriesList(const std::vector<qd::dicom::SeriesInfo>& series)
{
    using S = qd::dicom::SeriesInfo;
    return Object{joined(series, &S::studyUid), joined(series, &S::accessionNumber),
                  joined(series, &S::patientId), joined(series, &S::modality),
                  joined(series, &S::studyDescription)};
}

Object objectForStudy(const Source* window, const QString& studyUid)
{
    if (window) {
        std::vector<qd::dicom::SeriesInfo> ofStudy;
        for (const auto& s : window->seriesList())
            if (QString::fromStdString(s.studyUid) == studyUid)
                ofStudy.push_back(s);
        if (!ofStudy.empty())
            return objectForSeriesList(ofStudy);
    }
    Object o;
    o.studyUid = studyUid;
    return o;
}

Object objectForActiveView(const Source* window)
{
    if (!window)
        return {};
    return objectForStudy(window, window->activeStudyUid());
}

} // namespace qd::app::audit
