// Reverse dictionary: from a text shown in the interface language back to its
// Portuguese source, read from the program's compiled translation file.
#include "app/idioma/idioma.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QVariant>

#include <optional>

namespace qd::app::idioma {

namespace {

std::optional<QHash<QString, QString>>& dictionary()
{
    static std::optional<QHash<QString, QString>> dict;
    return dict;
}

constexpr int kMagicSize = 16;
constexpr uchar kMessagesTag = 0x69;
constexpr uchar kEndTag = 1;
constexpr uchar kTranslationTag = 3;
constexpr uchar kSourceTextTag = 6;

quint32 readBigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// One message of the file while it is being read.
struct Message
{
    QString source;
    QString translation;
    int translations = 0;
};

void finish(Message& message, QHash<QString, QString>& dict)
{
    // Plural forms have several translations and no single source to map to.
    if (message.translations == 1 && !message.source.isEmpty()) {
        const QString key = stripMnemonics(message.translation);
        if (!key.isEmpty() && !dict.contains(key))
            dict.insert(key, stripMnemonics(message.source));
    }
    message = Message();
}

} // namespace

void loadDictionary(const QByteArray& qm)
{
    dictionary().reset();
    const auto* data = reinterpret_cast<const uchar*>(qm.constData());
    const quint64 size = quint64(qm.size());

    // Sections: tag, big-endian length, bytes. 64-bit positions cannot wrap.
    std::optional<std::pair<quint64, quint64>> messages;
    quint64 pos = kMagicSize;
    while (pos + 5 <= size) {
        const uchar tag = data[pos];
        if (tag == 0)
            break;
        const quint64 begin = pos + 5;
        const quint64 end = begin + readBigEndian32(data + pos + 1);
        if (end > size)
            break;
        if (tag == kMessagesTag)
            messages = std::make_pair(begin, end);
        pos = end;
    }
    if (!messages)
        return;

    QHash<QString, QString> dict;
    Message message;
    bool damaged = false;
    quint64 p = messages->first;
    const quint64 end = messages->second;
    while (p < end) {
        const uchar tag = data[p++];
        if (tag == kEndTag) {
            finish(message, dict);
            continue;
        }
        if (p + 4 > end) {
            damaged = true;
            break;
        }
        const quint64 length = readBigEndian32(data + p);
        p += 4;
        if (p + length > end) {
            damaged = true;
            break;
        }
        if (tag == kSourceTextTag) {
            message.source = QString::fromUtf8(reinterpret_cast<const char*>(data + p), int(length));
        } else if (tag == kTranslationTag) {
            QString text;
            text.reserve(int(length / 2));
            for (quint64 i = 0; i + 1 < length; i += 2)
                text += QChar(ushort((data[p + i] << 8) | data[p + i + 1]));
            message.translation = text;
            ++message.translations;
        }
        p += length;
    }
    if (!damaged)
        finish(message, dict);
    dictionary() = std::move(dict);
}

QString stripMnemonics(const QString& text)
{
    static const QRegularExpression parenthesised(QStringLiteral("\\([A-Za-z0-9]\\)"));
    QString s = text;
    s.replace(QLatin1String("&&"), QString(QChar(0x0001)));
    s.remove(QLatin1Char('&'));
    s.replace(QChar(0x0001), QLatin1Char('&'));
    s.remove(parenthesised);
    return s.trimmed();
}

QString sourceText(const QString& shown)
{
    const auto& dict = dictionary();
    if (!dict || dict->isEmpty())
        return shown;
    const QString key = stripMnemonics(shown);
    if (auto it = dict->constFind(key); it != dict->constEnd())
        return it.value();
    if (auto it = dict->constFind(key + QStringLiteral("...")); it != dict->constEnd())
        return it.value().chopped(3);
    if (auto it = dict->constFind(key + QChar(0x2026)); it != dict->constEnd())
        return it.value().chopped(1);
    return shown;
}

QString translatePath(const QString& path)
{
    const auto& dict = dictionary();
    if (!dict || dict->isEmpty())
        return path;
    const QString separator = QStringLiteral(" \u203A ");
    QStringList pieces = path.split(separator, Qt::KeepEmptyParts);
    for (QString& piece : pieces) {
        if (!piece.isEmpty())
            piece = sourceText(piece);
    }
    return pieces.join(separator);
}

void setTextPt(QObject* object, const QString& shown, const QString& portuguese)
{
    if (!object)
        return;
    object->setProperty("text", shown);
    object->setProperty("qdTextoPt", portuguese);
}

QString portugueseText(const QObject* object)
{
    if (!object)
        return {};
    const QVariant pt = object->property("qdTextoPt");
    if (pt.userType() == QMetaType::QString && !pt.toString().isEmpty())
        return stripMnemonics(pt.toString());
    return sourceText(object->property("text").toString());
}

} // namespace qd::app::idioma
