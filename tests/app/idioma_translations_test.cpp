// The translation files: every interface text of the sources has a finished
// English and Spanish translation that keeps its placeholders, links, mnemonic
// and edge blanks, and the committed files follow the sources.
#include "tests/support/test_env.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const char* const kLanguages[] = {"en", "es"};

struct Message
{
    QString context;
    QString source;
    QString comment;
    QString type;      // "", "unfinished", "obsolete", "vanished"
    QStringList texts; // one translation, or the plural forms
    bool numerus = false;

    QString key() const { return context + QLatin1Char('\x1f') + source + QLatin1Char('\x1f') + comment; }
    QString shown() const
    {
        QString text = source;
        text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        return QStringLiteral("  [%1] \"%2\"").arg(context, text);
    }
};

struct TsFile
{
    bool read = false;
    QString error;
    QVector<Message> messages;
};

TsFile readTs(const QString& path)
{
    TsFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("cannot read ") + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                message = Message();
                message.context = context;
                message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                inMessage = true;
            } else if (inMessage && name == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                message.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                if (!message.numerus)
                    message.texts.append(xml.readElementText());
            } else if (inMessage && name == QLatin1String("numerusform")) {
                message.texts.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            out.messages.append(message);
            inMessage = false;
        }
    }
    if (xml.hasError())
        out.error = path + QStringLiteral(": ") + xml.errorString();
    out.read = out.error.isEmpty();
    return out;
}

QString committedPath(const char* language)
{
    return qd::test::sourceDir() +
           QStringLiteral("/resources/traducoes/orvane_%1.ts").arg(QLatin1String(language));
}

// The build's copy of the file, refreshed by lupdate from today's sources.
QString refreshedPath(const char* language, const char* suffix = "ts")
{
    return QStringLiteral(QD_TRADUCOES_BUILD_DIR "/orvane_%1.%2")
        .arg(QLatin1String(language), QLatin1String(suffix));
}

QString howToUpdate(const char* language)
{
    return QStringLiteral("Run `bash tools/update-translations.sh`, then fill these entries in "
                          "resources/traducoes/orvane_%1.ts (write the translation and remove "
                          "type=\"unfinished\") and build again.")
        .arg(QLatin1String(language));
}

bool finished(const Message& m)
{
    if (!m.type.isEmpty() || m.texts.isEmpty())
        return false;
    for (const QString& text : m.texts)
        if (text.isEmpty())
            return false;
    return true;
}

QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%(\\d{1,2})"));
    QSet<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(0));
    return out;
}

QStringList links(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("href=\"[^\"]*\""));
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.append(it.next().captured(0));
    out.sort();
    return out;
}

// A keyboard mnemonic: one "&" before a letter or digit, not "&&" and not an
// HTML entity such as "&nbsp;".
int mnemonics(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("&&"));
    t.remove(QRegularExpression(QStringLiteral("&#?[A-Za-z0-9]+;")));
    return static_cast<int>(t.count(QRegularExpression(QStringLiteral("&[\\w]"))));
}

QString edges(const QString& text)
{
    const auto blank = [](QChar c) { return c.isSpace() ? QStringLiteral("blank") : QStringLiteral("text"); };
    if (text.isEmpty())
        return {};
    return blank(text.front()) + QLatin1Char('/') + blank(text.back());
}

TsFile parseTs(const QByteArray& bytes)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(bytes);
    file.close();
    return readTs(file.fileName());
}

// Entries of the sources that the committed file lacks or leaves unfinished.
QStringList missingTexts(const TsFile& committed, const TsFile& refreshed)
{
    QSet<QString> inCommitted;
    for (const Message& m : committed.messages)
        inCommitted.insert(m.key());
    QStringList out;
    for (const Message& m : refreshed.messages)
        if (!finished(m) || !inCommitted.contains(m.key()))
            out.append(m.shown());
    return out;
}

// Entries of the committed file that the sources no longer have.
QStringList staleTexts(const TsFile& committed, const TsFile& refreshed)
{
    QSet<QString> inSources;
    for (const Message& m : refreshed.messages)
        inSources.insert(m.key());
    QStringList out;
    for (const Message& m : committed.messages)
        if (!inSources.contains(m.key()) || m.type == QLatin1String("obsolete") ||
            m.type == QLatin1String("vanished"))
            out.append(m.shown());
    return out;
}

// Finished translations that lose a placeholder, a link, the mnemonic or a
// blank at either end (the pieces that code joins together).
QStringList damagedTranslations(const TsFile& file)
{
    QStringList out;
    for (const Message& m : file.messages) {
        if (!finished(m))
            continue;
        for (const QString& text : m.texts) {
            QStringList why;
            if (placeholders(text) != placeholders(m.source))
                why << QStringLiteral("placeholders");
            if (links(text) != links(m.source))
                why << QStringLiteral("links");
            if (mnemonics(text) != mnemonics(m.source))
                why << QStringLiteral("mnemonic");
            if (edges(text) != edges(m.source))
                why << QStringLiteral("leading or trailing blank");
            if (!why.isEmpty())
                out.append(m.shown() + QStringLiteral(" → \"") + text + QStringLiteral("\": ") +
                           why.join(QStringLiteral(", ")));
        }
    }
    return out;
}

TEST(Translations, EveryTextOfTheSourcesIsTranslatedInTheCommittedFiles)
{
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const TsFile committed = readTs(committedPath(language));
        const TsFile refreshed = readTs(refreshedPath(language));
        ASSERT_TRUE(committed.read) << committed.error.toStdString();
        ASSERT_TRUE(refreshed.read) << refreshed.error.toStdString()
                                    << " (the build writes it: build the target qd_resources)";
        ASSERT_FALSE(refreshed.messages.isEmpty());

        // lupdate's warnings: a tr() whose context it cannot work out, so
        // its text would never be translated at run time.
        QFile warnings(refreshedPath(language, "avisos"));
        ASSERT_TRUE(warnings.open(QIODevice::ReadOnly));
        const QString warningText = QString::fromUtf8(warnings.readAll()).trimmed();
        EXPECT_TRUE(warningText.isEmpty())
            << "lupdate could not place these texts in a translation context; use tr() in a class "
               "with Q_OBJECT, QObject::tr() or QCoreApplication::translate(\"Context\", ...) "
               "outside classes:\n"
            << warningText.toStdString();

        const QStringList missing = missingTexts(committed, refreshed);
        EXPECT_TRUE(missing.isEmpty()) << "resources/traducoes/orvane_" << language
                                       << ".ts lacks the translation of " << missing.size() << " text(s):\n"
                                       << missing.join(QLatin1Char('\n')).toStdString() << "\n"
                                       << howToUpdate(language).toStdString();

        const QStringList stale = staleTexts(committed, refreshed);
        EXPECT_TRUE(stale.isEmpty()) << "resources/traducoes/orvane_" << language << ".ts holds "
                                     << stale.size() << " text(s) that are no longer in the sources:\n"
                                     << stale.join(QLatin1Char('\n')).toStdString()
                                     << "\nRun `bash tools/update-translations.sh`; it drops them.";

        const QStringList damaged = damagedTranslations(committed);
        EXPECT_TRUE(damaged.isEmpty()) << "resources/traducoes/orvane_" << language << ".ts:\n"
                                       << damaged.join(QLatin1Char('\n')).toStdString();
    }
}

// The same checks on small files with one fault each, so a check that stops
// seeing its fault fails here.
TEST(Translations, TheChecksSeeEachFault)
{
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><TS version=\"2.1\"><context><name>C</name>";
    const QByteArray tail = "</context></TS>";
    const auto ts = [&](const QByteArray& messages) { return parseTs(head + messages + tail); };

    const TsFile sources =
        ts("<message><source>Abrir</source><translation type=\"unfinished\"></translation>"
           "</message><message><source>%1 de %2</source><translation>%1 of %2</translation>"
           "</message><message numerus=\"yes\"><source>%n série(s)</source><translation>"
           "<numerusform>%n series</numerusform><numerusform></numerusform></translation>"
           "</message>");
    const TsFile committed =
        ts("<message><source>%1 de %2</source><translation>%1 of %2</translation></message>"
           "<message><source>Fechar</source><translation>Close</translation></message>");
    EXPECT_EQ(missingTexts(committed, sources),
              (QStringList{"  [C] \"Abrir\"", "  [C] \"%n série(s)\""})); // new, empty plural form
    EXPECT_EQ(staleTexts(committed, sources), QStringList{"  [C] \"Fechar\""});
    EXPECT_TRUE(missingTexts(sources, sources).size() == 2); // unfinished stays missing

    const TsFile damaged =
        ts("<message><source>%1 de %2</source><translation>%1 of</translation></message>"
           "<message><source>&amp;Arquivo</source><translation>File</translation></message>"
           "<message><source> e </source><translation>and</translation></message>"
           "<message><source>&lt;a href=\"x\"&gt;y&lt;/a&gt;</source><translation>&lt;a "
           "href=\"z\"&gt;y&lt;/a&gt;"
           "</translation></message>"
           "<message><source>Pesquisar &amp;&amp; trocar &amp;nbsp;</source><translation>Find &amp;&amp; "
           "replace &amp;nbsp;</translation></message>");
    const QStringList faults = damagedTranslations(damaged);
    ASSERT_EQ(faults.size(), 4) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].endsWith(QLatin1String("placeholders")));
    EXPECT_TRUE(faults[1].endsWith(QLatin1String("mnemonic")));
    EXPECT_TRUE(faults[2].endsWith(QLatin1String("leading or trailing blank")));
    EXPECT_TRUE(faults[3].endsWith(QLatin1String("links")));
}

} // namespace
