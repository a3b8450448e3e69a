// Interface language: choosing and installing it at start-up, the decimal
// separator, and the reverse dictionary from shown texts to Portuguese sources.
#pragma once

#include "app/idioma/standard_buttons.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QObject;

namespace qd::app::idioma {

// One offered interface language.
struct Language
{
    QString code;   // "pt", "en", "es"
    QString name;   // the language's own name
    QString locale; // "pt_BR", "en_US", "es_ES"
};

// Settings key of the stored language.
inline constexpr char kLanguageKey[] = "geral/idioma";

// Chooses and installs the language for this run (once, before any window).
void install(QObject* app);

QString currentLanguage();
const QVector<Language>& availableLanguages();
QString normalizeLanguage(const QString& code);

// The code of "idioma-padrao.txt" beside the program, or empty. `candidates`
// replaces the usual places (tests).
QString defaultLanguage();
QString defaultLanguage(const QStringList& candidates);

QString savedLanguage();
void saveLanguage(const QString& code);

// True when the store holds nothing the user set: no key at all, or only
// operating-system keys and the preferences guard's mark.
bool onlySystemKeys(const QStringList& keys);

// The order of choice: forced code, stored code, installation default, the
// system's languages (only for an untouched store without QD_DATA_DIR), "pt".
QString chooseLanguage(const QString& forced, const QString& saved, const QString& installDefault,
                       bool untouchedStore, bool dataDirSet, const QStringList& systemLanguages);

// The language this run chooses, as install() would, without storing it.
// `readSettings` false leaves the stored language out (settings that are not
// a regular file must not be opened).
QString languageForRun(bool readSettings);
// The translators for texts printed before any window (help, version and
// argument errors): Qt's own texts and the program's, in `code`.
void installCommandLineTranslators(QObject* app, const QString& code);

// Builds the reverse dictionary from the bytes of a compiled translation file.
void loadDictionary(const QByteArray& qm);

QString stripMnemonics(const QString& text);
QString sourceText(const QString& shown);
QString translatePath(const QString& path);

void setTextPt(QObject* object, const QString& shown, const QString& portuguese);
QString portugueseText(const QObject* object);

} // namespace qd::app::idioma
