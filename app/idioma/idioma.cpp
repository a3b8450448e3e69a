// Choosing the interface language at start-up and installing its translators,
// locale, decimal separator and fallback fonts.
#include "app/idioma/idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

// The program's translations are compiled into the resource tree of a static
// library; naming the initialiser keeps the linker from dropping them.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(traducoes);
}

namespace qd::app::idioma {

namespace {

QString& current()
{
    static QString language = QStringLiteral("pt");
    return language;
}

const Language* findLanguage(const QString& code)
{
    for (const Language& row : availableLanguages()) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// The folder that stands for the application bundle's resources.
QString resourcesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvane-pro");
}

QString programTranslationFile(const QString& code)
{
    const QString folder = qEnvironmentVariableIsSet("QD_TRADUCOES_DIR")
                               ? qEnvironmentVariable("QD_TRADUCOES_DIR")
                               : QStringLiteral(":/traducoes");
    return folder + QStringLiteral("/orvane_") + code + QStringLiteral(".qm");
}

void installQtTranslation(QObject* app, const QString& code)
{
    auto* translator = new QTranslator(app);
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {resourcesFolder() + QStringLiteral("/translations"),
                                 exeDir + QStringLiteral("/translations"),
                                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_") + code, folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

void installProgramTranslation(QObject* app, const QString& code)
{
    initTranslationResources();
    const QString path = programTranslationFile(code);
    auto* translator = new QTranslator(app);
    if (!translator->load(path)) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        loadDictionary(file.readAll());
}

// Scripts the Latin interface fonts lack are drawn from these families.
void addFallbackFonts(QObject* app, const QString& code)
{
    QStringList fallbacks;
    if (code == QLatin1String("ja"))
        fallbacks = QStringList{"Hiragino Sans", "Hiragino Kaku Gothic ProN", "Yu Gothic UI",
                                "Meiryo UI",     "Noto Sans CJK JP",          "Noto Sans JP"};
    else if (code == QLatin1String("zh_CN"))
        fallbacks = QStringList{"PingFang SC",      "Microsoft YaHei UI", "Microsoft YaHei",
                                "Noto Sans CJK SC", "Noto Sans SC",       "Heiti SC"};
    if (fallbacks.isEmpty())
        return;
    QStringList families = {"Inter", "Noto Sans", "Helvetica Neue", ".AppleSystemUIFont", "Segoe UI"};
    if (qobject_cast<QGuiApplication*>(app))
        families << QGuiApplication::font().family();
    for (const QString& family : families)
        QFont::insertSubstitutions(family, fallbacks);
}

} // namespace

const QVector<Language>& availableLanguages()
{
    static const QVector<Language> languages = {
        {QStringLiteral("pt"), QStringLiteral("Português"), QStringLiteral("pt_BR")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("en_US")},
        {QStringLiteral("es"), QStringLiteral("Español"), QStringLiteral("es_ES")},
    };
    return languages;
}

QString currentLanguage()
{
    return current();
}

QString normalizeLanguage(const QString& code)
{
    QString text = code.trimmed().toLower();
    text.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (text.isEmpty())
        return {};
    if (text == QLatin1String("zh") || text.startsWith(QLatin1String("zh_"))) {
        for (const char* traditional : {"hant", "_tw", "_hk", "_mo"}) {
            if (text.contains(QLatin1String(traditional)))
                return {};
        }
        return findLanguage(QStringLiteral("zh_CN")) ? QStringLiteral("zh_CN") : QString();
    }
    const QString base = text.section(QLatin1Char('_'), 0, 0);
    return findLanguage(base) ? base : QString();
}

QString defaultLanguage(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.read(64));
        const QString code = normalizeLanguage(text.section(QLatin1Char('\n'), 0, 0));
        if (!code.isEmpty())
            return code;
    }
    return {};
}

QString defaultLanguage()
{
    const QString fileName = QStringLiteral("/idioma-padrao.txt");
    return defaultLanguage({resourcesFolder() + fileName, QCoreApplication::applicationDirPath() + fileName});
}

QString savedLanguage()
{
    QSettings settings;
    return normalizeLanguage(settings.value(QLatin1String(kLanguageKey)).toString());
}

void saveLanguage(const QString& code)
{
    const QString normalized = normalizeLanguage(code);
    if (normalized.isEmpty())
        return;
    QSettings settings;
    settings.setValue(QLatin1String(kLanguageKey), normalized);
    settings.sync();
}

bool onlySystemKeys(const QStringList& keys)
{
    static const char* const kSystemPrefixes[] = {"Apple", "NS", "com/apple", "com.apple", "AK", "PK"};
    for (const QString& key : keys) {
        if (key == QLatin1String("preferencias/marca"))
            continue;
        bool system = false;
        for (const char* prefix : kSystemPrefixes)
            system = system || key.startsWith(QLatin1String(prefix));
        if (!system)
            return false;
    }
    return true;
}

QString chooseLanguage(const QString& forced, const QString& saved, const QString& installDefault,
                       bool untouchedStore, bool dataDirSet, const QStringList& systemLanguages)
{
    for (const QString& candidate : {forced, saved, installDefault}) {
        const QString code = normalizeLanguage(candidate);
        if (!code.isEmpty())
            return code;
    }
    // Only a first start follows the system; an installation that already
    // holds settings but never stored a language keeps Portuguese.
    if (untouchedStore && !dataDirSet) {
        for (const QString& system : systemLanguages) {
            const QString code = normalizeLanguage(system);
            if (!code.isEmpty())
                return code;
        }
    }
    return QStringLiteral("pt");
}

QString languageForRun(bool readSettings)
{
    QString saved;
    bool untouched = true;
    if (readSettings) {
        saved = savedLanguage();
        QSettings own;
        own.setFallbacksEnabled(false);
        untouched = onlySystemKeys(own.allKeys());
    }
    return chooseLanguage(qEnvironmentVariable("QD_IDIOMA"), saved, defaultLanguage(), untouched,
                          !qEnvironmentVariableIsEmpty("QD_DATA_DIR"), QLocale::system().uiLanguages());
}

void installCommandLineTranslators(QObject* app, const QString& code)
{
    if (code == QLatin1String("pt")) {
        // Qt's own texts of the command line ("Usage:", "Unknown option")
        // in Brazilian Portuguese; the program's texts are Portuguese already.
        installQtTranslation(app, QStringLiteral("pt_BR"));
        return;
    }
    installQtTranslation(app, code);
    installProgramTranslation(app, code);
}

void install(QObject* app)
{
    QSettings settings;
    const QString saved = normalizeLanguage(settings.value(QLatin1String(kLanguageKey)).toString());
    QStringList keys;
    {
        QSettings own;
        own.setFallbacksEnabled(false);
        keys = own.allKeys();
    }
    const QString forced = qEnvironmentVariable("QD_IDIOMA");
    const QString chosen =
        chooseLanguage(forced, saved, defaultLanguage(), onlySystemKeys(keys),
                       !qEnvironmentVariableIsEmpty("QD_DATA_DIR"), QLocale::system().uiLanguages());
    // A forced language is for this run only.
    if (saved.isEmpty() && forced.isEmpty()) {
        settings.setValue(QLatin1String(kLanguageKey), chosen);
        settings.sync();
    }
    current() = chosen;
    if (app)
        app->setProperty("qdSeparadorDecimal",
                         chosen == QLatin1String("en") ? QStringLiteral(".") : QStringLiteral(","));
    if (chosen == QLatin1String("pt"))
        return;

    // A system already in the chosen language keeps its regional formats
    // (British English dates, Argentine numbers).
    if (const Language* row = findLanguage(chosen);
        row && normalizeLanguage(QLocale::system().name()) != chosen)
        QLocale::setDefault(QLocale(row->locale));

    QCoreApplication::installTranslator(new BotoesPadrao(chosen, app));
    installQtTranslation(app, chosen);
    installProgramTranslation(app, chosen);
    addFallbackFonts(app, chosen);
}

} // namespace qd::app::idioma
