// Translators for the texts of Qt's standard buttons: Portuguese behind every
// language, and the chosen language's own words in front of Qt's classes.
#pragma once

#include <QString>
#include <QTranslator>

namespace qd::app {

// Answers the standard buttons of Qt's dialogs, message boxes and file dialogs
// in Portuguese; every other text is left to the next translator.
class StandardButtonsPt : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

namespace idioma {

// Answers every text of Qt's own classes in the chosen language: the table's
// word for the standard buttons, the English source for everything else, so
// the Portuguese translators behind it are never reached for another language.
class BotoesPadrao : public QTranslator
{
    Q_OBJECT
public:
    explicit BotoesPadrao(const QString& language, QObject* parent = nullptr);
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
    QString language() const { return language_; }

private:
    QString language_;
};

} // namespace idioma
} // namespace qd::app
