// Start-up steps: DICOM toolkit paths and logging, VTK threads, toolkit
// translation and the move of the earlier product's data.
#include "app/startup/startup_steps.h"

#include "app/log/program_log.h"
#include "app/startup/opengl_check.h"
#include "db/study_database.h"
#include "platform/private_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/oflog/oflog.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace qd::app {

QString runningExecutablePath()
{
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? QString() : QString::fromStdString(exe.string());
}

QString findDcmtkFolder(const QString& executablePath)
{
    if (executablePath.isEmpty())
        return {};
    const QString real = QFileInfo(executablePath).canonicalFilePath();
    if (real.isEmpty())
        return {};
    const QDir exeDir = QFileInfo(real).dir();
    const QString shared =
        QDir::cleanPath(exeDir.absolutePath() + QStringLiteral("/../share/orvane-pro/dcmtk"));
    const QString beside = exeDir.absoluteFilePath(QStringLiteral("dcmtk"));
    for (const QString& candidate : {shared, beside})
        if (QFileInfo(candidate + QStringLiteral("/dicom.dic")).isFile())
            return candidate;
    return {};
}

void prepareDicomPaths(const QString& executablePath)
{
    const QString folder = findDcmtkFolder(executablePath);
    if (folder.isEmpty())
        return;
    if (!qEnvironmentVariableIsSet("DCMDICTPATH"))
        qputenv("DCMDICTPATH", QFile::encodeName(folder + QStringLiteral("/dicom.dic")));
    if (!qEnvironmentVariableIsSet("DCMICONVPATH"))
        qputenv("DCMICONVPATH", QFile::encodeName(folder + QLatin1Char('/')));
}

DcmtkLogLevel dcmtkLogLevelFor(const QByteArray& value)
{
    if (value == "info")
        return DcmtkLogLevel::Info;
    if (value == "debug")
        return DcmtkLogLevel::Debug;
    return DcmtkLogLevel::Warn;
}

void configureDcmtkLog()
{
    switch (dcmtkLogLevelFor(qgetenv("QD_DCMTK_LOG"))) {
    case DcmtkLogLevel::Info:
        OFLog::configure(OFLogger::INFO_LOG_LEVEL);
        break;
    case DcmtkLogLevel::Debug:
        OFLog::configure(OFLogger::DEBUG_LOG_LEVEL);
        break;
    case DcmtkLogLevel::Warn:
        OFLog::configure(OFLogger::WARN_LOG_LEVEL);
        break;
    }
}

int vtkThreadCount(int performanceCores, int idealThreads, const QByteArray& requested)
{
    bool ok = false;
    const int asked = requested.trimmed().toInt(&ok);
    if (ok && asked > 0)
        return std::min(asked, kMaxVtkThreads);
    const int cores = performanceCores >= 1 ? performanceCores : idealThreads;
    return std::clamp(cores, 1, 4);
}

void checkDicomDictionary()
{
    const QString path = qEnvironmentVariableIsSet("DCMDICTPATH") ? qEnvironmentVariable("DCMDICTPATH")
                                                                  : QStringLiteral("padrão do DCMTK");
    const bool loaded = dcmDataDict.isDictionaryLoaded();
    qInfo("%s", qUtf8Printable(
                    QStringLiteral("Dicionário DICOM: %1 (%2)")
                        .arg(path, loaded ? QStringLiteral("carregado") : QStringLiteral("NÃO CARREGADO"))));
    if (!loaded)
        showCriticalMessage(
            QObject::tr("O dicionário DICOM não foi encontrado (%1). Sem ele as imagens não podem "
                        "ser lidas. Reinstale o Orvane Pro a partir do pacote de instalação.")
                .arg(path));
}

bool installToolkitTranslation()
{
    static std::unique_ptr<QTranslator> translator;
    if (!translator)
        translator = std::make_unique<QTranslator>();
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders{appDir + QStringLiteral("/../share/orvane-pro/translations"),
                              appDir + QStringLiteral("/translations"),
                              QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_pt_BR"), folder))
            return QCoreApplication::installTranslator(translator.get());
    }
    return false;
}

QStringList userSettingsFiles()
{
    const QString dataDir = qEnvironmentVariable("QD_DATA_DIR");
    const bool ini = !dataDir.isEmpty();
    const QString folder =
        ini ? dataDir : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    const QString suffix = ini ? QStringLiteral(".ini") : QStringLiteral(".conf");
    const QString organization = QCoreApplication::organizationName();
    const QDir base(folder);
    QStringList files;
    if (!QCoreApplication::applicationName().isEmpty())
        files << base.filePath(organization + QLatin1Char('/') + QCoreApplication::applicationName() +
                               suffix);
    files << base.filePath(organization + suffix)
          << base.filePath(organization + QStringLiteral("/Qendra") + suffix);
    return files;
}

QStringList setAsideIrregularSettings(const QStringList& files)
{
    QStringList messages;
    bool stuck = false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString& file : files) {
        const QByteArray native = QFile::encodeName(file);
        struct stat st = {};
        // A name that is absent, or a link to nothing, is simply no settings.
        if (::stat(native.constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        const QString aside = file + QStringLiteral(".posto-de-lado-") + stamp;
        if (::rename(native.constData(), QFile::encodeName(aside).constData()) == 0) {
            messages << QObject::tr(
                            "O arquivo de preferências %1 não era um arquivo comum e foi posto de lado "
                            "como %2; o programa abriu com as preferências padrão.")
                            .arg(QDir::toNativeSeparators(file), QFileInfo(aside).fileName());
        } else {
            stuck = true;
            messages << QObject::tr(
                            "O arquivo de preferências %1 não é um arquivo comum e não pôde ser posto "
                            "de lado (%2); nesta sessão o programa usa as preferências padrão, "
                            "guardadas à parte.")
                            .arg(QDir::toNativeSeparators(file),
                                 QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    if (stuck) {
        // The settings of this run go to a folder of their own, which the
        // toolkit reads instead of the blocked ones.
        QDir().mkpath(qd::platform::userCacheFolder());
        const QString own =
            qd::platform::makeUniqueFolder(qd::platform::userCacheFolder(), QStringLiteral("preferencias-"));
        if (!own.isEmpty()) {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, own);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, own);
        }
    }
    return messages;
}

void copyEarlierSettings()
{
    QSettings mine(QStringLiteral("Brennic"), QStringLiteral("Orvane Pro"));
    QSettings earlier(QStringLiteral("Brennic"), QStringLiteral("Qendra"));
    if (!mine.allKeys().isEmpty())
        return;
    const QStringList keys = earlier.allKeys();
    if (keys.isEmpty())
        return;
    for (const QString& key : keys)
        mine.setValue(key, earlier.value(key));
    mine.sync();
}

bool moveEarlierDataFolder(const QString& oldFolder, const QString& newFolder)
{
    if (newFolder.isEmpty() || QFileInfo::exists(newFolder) || !QFileInfo::exists(oldFolder))
        return false;
    const QByteArray from = QFile::encodeName(oldFolder);
    const QByteArray to = QFile::encodeName(newFolder);
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        std::fprintf(stderr, "não foi possível mover %s: %s\n", oldFolder.toLocal8Bit().constData(),
                     std::strerror(err));
        return false;
    }
    const std::filesystem::path dbFile = std::filesystem::path(to.toStdString()) / "estudos.sqlite";
    qd::db::StudyDatabase db;
    if (!db.open(dbFile)) {
        // The images are in place but the list would point at the old folder.
        const QString text =
            QStringLiteral("Banco de estudos movido de %1 não abriu; caminhos não atualizados: %2")
                .arg(oldFolder, QString::fromStdString(db.lastError()));
        logLine(text);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return true;
    }
    const int changed =
        db.rebasePaths(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()));
    if (changed < 0 || !db.lastError().empty())
        logLine(QStringLiteral("Caminhos do banco após mover a pasta: %1 trocado(s); %2")
                    .arg(changed)
                    .arg(QString::fromStdString(db.lastError())));
    return true;
}

void takeOverEarlierProduct()
{
    if (!qEnvironmentVariableIsEmpty("QD_DATA_DIR"))
        return;
    copyEarlierSettings();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return;
    const QString earlier = QFileInfo(data).dir().absoluteFilePath(QStringLiteral("Qendra"));
    moveEarlierDataFolder(earlier, data);
}

} // namespace qd::app
