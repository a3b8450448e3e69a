// The reverse dictionary: reading compiled translation files (real ones from
// lrelease and damaged ones made by hand) and mapping texts back to Portuguese.
#include "app/idioma/idioma.h"
#include "tests/support/test_env.h"

#include <QAction>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Readable failure messages for Qt texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace id = qd::app::idioma;

namespace {

// A compiled translation file made by hand: the 16-byte magic, then the given
// sections (tag, length, bytes).
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

QByteArray section(uchar tag, const QByteArray& bytes)
{
    return QByteArray(1, char(tag)) + be32(quint32(bytes.size())) + bytes;
}

QByteArray source(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QByteArray(1, 6) + be32(quint32(utf8.size())) + utf8;
}

QByteArray translation(const QString& text)
{
    QByteArray utf16;
    for (QChar c : text)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return QByteArray(1, 3) + be32(quint32(utf16.size())) + utf16;
}

const QByteArray kEnd(1, 1);
const QByteArray kMagic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

QByteArray qmFile(const QByteArray& messages, const QByteArray& before = {})
{
    return kMagic + before + section(0x69, messages);
}

class IdiomaDictionary : public ::testing::Test
{
protected:
    void TearDown() override { id::loadDictionary({}); }
};

TEST(IdiomaMnemonics, Strip)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"&Cancelar", "Cancelar"},
        {"保存(&S)", "保存"},
        {"Salvar && sair", "Salvar & sair"},
        {"  &Abrir...  ", "Abrir..."},
        {"Arquivo (A)", "Arquivo"},
        {"Série (AB)", "Série (AB)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(id::stripMnemonics(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(IdiomaDictionary, WithoutDictionaryEverythingComesBackUnchanged)
{
    EXPECT_EQ(id::sourceText(QStringLiteral("&Open")), QStringLiteral("&Open"));
    EXPECT_EQ(id::translatePath(QStringLiteral("File › Open")), QStringLiteral("File › Open"));
    QAction action(QStringLiteral("&Open"));
    EXPECT_EQ(id::portugueseText(&action), QStringLiteral("&Open"));
    EXPECT_EQ(id::portugueseText(nullptr), QString());
}

TEST_F(IdiomaDictionary, RealTranslationFileFromLrelease)
{
    const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    if (lrelease.isEmpty())
        GTEST_SKIP() << "lrelease is not installed";
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("t.ts"));
    QFile f(ts);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context><name>Menu</name>
<message><source>&amp;Arquivo</source><translation>&amp;File</translation></message>
<message><source>&amp;Abrir...</source><translation>&amp;Open...</translation></message>
<message><source>Exportar…</source><translation>Export…</translation></message>
<message><source>Pesquisar &amp;&amp; trocar</source><translation>Find &amp;&amp; replace</translation></message>
<message numerus="yes"><source>%n exame(s)</source><translation><numerusform>%n exam</numerusform><numerusform>%n exams</numerusform></translation></message>
</context>
</TS>
)");
    f.close();
    const QString qm = dir.filePath(QStringLiteral("t.qm"));
    const auto result =
        qd::test::runProcess(lrelease, {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile in(qm);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    id::loadDictionary(in.readAll());

    EXPECT_EQ(id::sourceText(QStringLiteral("&File")), QStringLiteral("Arquivo"));
    EXPECT_EQ(id::sourceText(QStringLiteral("Open...")), QStringLiteral("Abrir..."));
    EXPECT_EQ(id::sourceText(QStringLiteral("&Open")), QStringLiteral("Abrir"));     // via "..."
    EXPECT_EQ(id::sourceText(QStringLiteral("Export")), QStringLiteral("Exportar")); // via "…"
    EXPECT_EQ(id::sourceText(QStringLiteral("Find && replace")), QStringLiteral("Pesquisar & trocar"));
    EXPECT_EQ(id::sourceText(QStringLiteral("%n exams")), QStringLiteral("%n exams")); // plural left out
    EXPECT_EQ(id::sourceText(QStringLiteral("&Unknown && co")), QStringLiteral("&Unknown && co"));

    EXPECT_EQ(id::translatePath(QStringLiteral("&File › Open... › ")),
              QStringLiteral("Arquivo › Abrir... › "));
    EXPECT_EQ(id::translatePath(QStringLiteral(" › File")), QStringLiteral(" › Arquivo"));

    QAction action;
    id::setTextPt(&action, QStringLiteral("Delete 3 exams"), QStringLiteral("&Excluir 3 exames"));
    EXPECT_EQ(action.text(), QStringLiteral("Delete 3 exams"));
    EXPECT_EQ(id::portugueseText(&action), QStringLiteral("Excluir 3 exames"));
    id::setTextPt(&action, QStringLiteral("&File"), QString());
    EXPECT_EQ(id::portugueseText(&action), QStringLiteral("Arquivo")); // empty qdTextoPt falls back
    id::setTextPt(nullptr, QStringLiteral("x"), QStringLiteral("y"));
}

TEST_F(IdiomaDictionary, HandMadeFilesAndDamage)
{
    // First value wins for a translation met twice; sections before the
    // messages are skipped; a missing final end tag still closes the message.
    id::loadDictionary(qmFile(source("Apagar") + translation("Delete") + kEnd + source("Excluir") +
                                  translation("Delete") + kEnd + source("Fechar") + translation("Close"),
                              section(0x42, QByteArray(7, 'x'))));
    EXPECT_EQ(id::sourceText(QStringLiteral("Delete")), QStringLiteral("Apagar"));
    EXPECT_EQ(id::sourceText(QStringLiteral("Close")), QStringLiteral("Fechar"));

    // A damaged item keeps what was read before it and drops the open message.
    QByteArray damaged =
        source("Abrir") + translation("Open") + kEnd + source("Salvar") + translation("Save");
    damaged.append(char(8)).append(be32(1000)).append("curto");
    id::loadDictionary(qmFile(damaged));
    EXPECT_EQ(id::sourceText(QStringLiteral("Open")), QStringLiteral("Abrir"));
    EXPECT_EQ(id::sourceText(QStringLiteral("Save")), QStringLiteral("Save"));

    // A length near 2^32 must not wrap around into a valid position.
    id::loadDictionary(
        qmFile(source("Abrir") + translation("Open") + kEnd + QByteArray(1, 8) + be32(0xFFFFFFFFu)));
    EXPECT_EQ(id::sourceText(QStringLiteral("Open")), QStringLiteral("Abrir"));

    // An odd last byte of a translation is ignored; a message without a source
    // or with an empty translation adds nothing.
    QByteArray odd = translation("Help");
    odd[4] = char(odd[4] + 1);
    odd.append('\x41');
    id::loadDictionary(qmFile(source("Ajuda") + odd + kEnd + translation("Orphan") + kEnd + source("Vazio") +
                              translation("") + kEnd));
    EXPECT_EQ(id::sourceText(QStringLiteral("Help")), QStringLiteral("Ajuda"));
    EXPECT_EQ(id::sourceText(QStringLiteral("Orphan")), QStringLiteral("Orphan"));

    // A section running past the end, a zero tag or a tiny file: no dictionary.
    const QByteArray good = source("Abrir") + translation("Open") + kEnd;
    for (const QByteArray& bytes :
         {kMagic + QByteArray(1, 0x69) + be32(500) + good,
          kMagic + section(0, QByteArray()) + section(0x69, good), kMagic + "1234", QByteArray()}) {
        id::loadDictionary(bytes);
        EXPECT_EQ(id::sourceText(QStringLiteral("Open")), QStringLiteral("Open"));
    }
}

TEST_F(IdiomaDictionary, ProgramTranslationsAreEmbedded)
{
    for (const char* code : {"en", "es"}) {
        QFile file(QStringLiteral(":/traducoes/orvane_%1.qm").arg(QLatin1String(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        id::loadDictionary(file.readAll());
    }
    EXPECT_EQ(id::sourceText(QStringLiteral("otras")), QStringLiteral("outras"));
}

} // namespace
