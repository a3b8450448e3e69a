// Output copies of the report document and their anonymisation.
#include "report/document/output_copy.h"

#include "report/document/heading_blocks.h"
#include "report/document/report_landmarks.h"
#include "report/document/suggestion_marks.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qd::report {

namespace {

bool hasVisibleText(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Control && c != QChar(0xFFFC))
            return true;
    return false;
}

QString keyImagesTitle(const QString& text)
{
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A)))
        t = t.left(t.size() - 1).trimmed();
    return t;
}

// Deletes the blocks whose trimmed text starts with one of the prefixes.
void removeDraftLines(QTextDocument* document)
{
    QTextCursor cursor(document);
    QTextBlock b = document->begin();
    while (b.isValid()) {
        const QString t = b.text().trimmed();
        if (t.startsWith(QLatin1String("Rascunho gerado por IA")) ||
            t.startsWith(QStringLiteral("Análise gerada por IA"))) {
            const QTextBlock next = b.next();
            const int position = b.position();
            if (next.isValid()) {
                cursor.setPosition(position);
                cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                b = document->findBlock(position);
            } else {
                cursor.setPosition(position);
                cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            }
            continue;
        }
        b = b.next();
    }
}

void cutPriorReport(QTextDocument* document)
{
    const QTextBlock prior = qd::app::priorReportBlock(document);
    if (!prior.isValid())
        return;
    QTextBlock from = prior;
    const QTextBlock before = prior.previous();
    if (before.isValid() && before.text().trimmed().isEmpty())
        from = before;
    QTextCursor cursor(document);
    cursor.setPosition(std::max(0, from.position() - 1));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void cutKeyImagesSection(QTextDocument* document)
{
    QTextBlock heading;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() >= 2 &&
            keyImagesTitle(b.text()).compare(QStringLiteral("Imagens-chave"), Qt::CaseInsensitive) == 0) {
            heading = b;
            break;
        }
    if (!heading.isValid())
        return;
    QTextBlock next;
    for (QTextBlock b = heading.next(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() >= 2 && !b.text().trimmed().isEmpty()) {
            next = b;
            break;
        }
    QTextCursor cursor(document);
    cursor.setPosition(heading.position());
    if (next.isValid())
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool isSafeImageName(const QString& name)
{
    const QUrl url(name);
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return true;
    return url.scheme().isEmpty() && qd::app::isPlainRelativeName(name);
}

} // namespace

bool isBlankBlock(const QTextBlock& block)
{
    return block.isValid() && block.text().trimmed().isEmpty() &&
           !block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

bool isKeyImagesHeading(const QTextBlock& block)
{
    static const QRegularExpression pattern(QStringLiteral("^imagens[\\s-]*chave:?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return block.isValid() && block.blockFormat().headingLevel() >= 2 &&
           pattern.match(block.text().trimmed()).hasMatch();
}

bool isPatientHeaderLine(const QString& text)
{
    static const QStringList labels = {QStringLiteral("Paciente"),
                                       QStringLiteral("Nome"),
                                       QStringLiteral("Nome do paciente"),
                                       QStringLiteral("Data de nascimento"),
                                       QStringLiteral("Nascimento"),
                                       QStringLiteral("Idade"),
                                       QStringLiteral("Sexo"),
                                       QStringLiteral("ID do paciente"),
                                       QStringLiteral("ID"),
                                       QStringLiteral("Prontuário"),
                                       QStringLiteral("Número do acesso"),
                                       QStringLiteral("Acesso"),
                                       QStringLiteral("Data do exame"),
                                       QStringLiteral("Data"),
                                       QStringLiteral("Médico solicitante"),
                                       QStringLiteral("Solicitante"),
                                       QStringLiteral("Convênio"),
                                       QStringLiteral("Atendimento")};
    const QString t = text.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return false;
    const QString label = t.left(colon).trimmed();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QString& l) { return l.compare(label, Qt::CaseInsensitive) == 0; });
}

void removeBlock(QTextDocument* document, const QTextBlock& block)
{
    if (!document || !block.isValid())
        return;
    QTextCursor cursor(document);
    const QTextBlock next = block.next();
    const bool sameFrameNext =
        next.isValid() && QTextCursor(next).currentFrame() == QTextCursor(block).currentFrame();
    if (sameFrameNext) {
        cursor.setPosition(block.position());
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(std::max(0, block.position() - 1));
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void stripImagesForCopy(QTextDocument* document)
{
    if (!document)
        return;
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        blocks.push_back(b);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const QTextBlock block = *it;
        if (!block.isValid())
            continue;
        std::vector<std::pair<int, int>> doomed;
        bool hadImage = false;
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                hadImage = true;
                doomed.emplace_back(fragment.position(), fragment.position() + fragment.length());
            } else if (format.isAnchor() && fragment.text().contains(QChar(0x2197))) {
                doomed.emplace_back(fragment.position(), fragment.position() + fragment.length());
            }
        }
        if (doomed.empty())
            continue;
        QTextCursor cursor(document);
        for (auto d = doomed.rbegin(); d != doomed.rend(); ++d) {
            cursor.setPosition(d->first);
            cursor.setPosition(d->second, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        const QTextBlock now = document->findBlock(block.position());
        if (hasVisibleText(now.text()))
            continue;
        const QTextBlock next = now.next();
        if (hadImage && next.isValid() &&
            QTextCursor(next).currentFrame() == QTextCursor(now).currentFrame() &&
            next.text().trimmed().isEmpty() && next.blockFormat().headingLevel() == 0)
            removeBlock(document, next);
        removeBlock(document, document->findBlock(block.position()));
    }
}

void trimDocumentEnds(QTextDocument* document, bool trimStart)
{
    if (!document)
        return;
    QTextFrame* root = document->rootFrame();
    const auto lastRootBlock = [&]() {
        QTextBlock last;
        for (auto it = root->begin(); !it.atEnd(); ++it)
            if (!it.currentFrame())
                last = it.currentBlock();
        return last;
    };
    QTextCursor cursor(document);
    while (true) {
        const QTextBlock last = lastRootBlock();
        if (!last.isValid() || !last.previous().isValid())
            break;
        if (!isBlankBlock(last) && !isKeyImagesHeading(last))
            break;
        if (last != document->lastBlock())
            break;
        cursor.setPosition(last.position() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    QTextBlock lastText = lastRootBlock();
    while (lastText.isValid() && isBlankBlock(lastText))
        lastText = lastText.previous();
    if (lastText.isValid()) {
        const QString text = lastText.text();
        int end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end < text.size()) {
            cursor.setPosition(lastText.position() + end);
            cursor.setPosition(lastText.position() + text.size(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    for (const QTextBlock& b : {lastRootBlock(), lastText}) {
        if (!b.isValid() || b.blockFormat().bottomMargin() == 0)
            continue;
        QTextBlockFormat f = b.blockFormat();
        f.setBottomMargin(0);
        QTextCursor(b).setBlockFormat(f);
    }
    if (!trimStart)
        return;
    QTextBlock first = document->begin();
    QTextBlock keep = first;
    while (keep.isValid() && isBlankBlock(keep) && QTextCursor(keep).currentFrame() == root &&
           keep.next().isValid())
        keep = keep.next();
    if (keep != first) {
        const QTextBlockFormat blockFormat = keep.blockFormat();
        const QTextCharFormat charFormat = keep.charFormat();
        cursor.setPosition(0);
        cursor.setPosition(keep.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(0);
        cursor.setBlockFormat(blockFormat);
        cursor.setBlockCharFormat(charFormat);
    }
    const QString text = document->begin().text();
    int lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    if (lead > 0) {
        cursor.setPosition(0);
        cursor.setPosition(lead, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

int reportBodyStart(const QTextDocument* document, const QString& examDescription)
{
    if (!document)
        return 0;
    const QString title = examDescription.simplified();
    if (!title.isEmpty())
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            if (b.text().simplified().compare(title, Qt::CaseInsensitive) == 0)
                return b.position();
    QTextBlock remembered;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() >= 3 && hasVisibleText(b.text()))
            break;
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) ||
            isPatientHeaderLine(b.text()))
            remembered = b;
    }
    if (!remembered.isValid())
        return 0;
    for (QTextBlock b = remembered.next(); b.isValid(); b = b.next())
        if (hasVisibleText(b.text()) &&
            !b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return b.position();
    return document->characterCount();
}

std::unique_ptr<QTextDocument> outputCopy(const QTextDocument& source, bool keepKeyImages)
{
    std::unique_ptr<QTextDocument> copy(source.clone());
    // The clone would load any image name from the disk on its own: every
    // picture is pinned from the source (which only loads its own images),
    // and a name that is not a plain name of the reports folder stays empty.
    for (const QString& name : qd::app::documentImageNames(&source, 0)) {
        const QUrl url(name);
        QVariant image;
        if (isSafeImageName(name))
            image = const_cast<QTextDocument&>(source).resource(QTextDocument::ImageResource, url);
        if (!image.isValid() || image.isNull())
            image = QImage();
        copy->addResource(QTextDocument::ImageResource, url, image);
    }
    clearSuggestions(copy.get());
    qd::app::addHeadingColons(copy.get());
    cutPriorReport(copy.get());
    removeDraftLines(copy.get());
    if (!keepKeyImages)
        cutKeyImagesSection(copy.get());
    return copy;
}

} // namespace qd::report

namespace qd::app {

namespace {

struct LabelTables
{
    QStringList names;
    QStringList others;
    QStringList institutions;
};

const LabelTables& labelTables()
{
    static const LabelTables t = {{QStringLiteral("Paciente"), QStringLiteral("Nome"),
                                   QStringLiteral("Nome do paciente"), QStringLiteral("Patient"),
                                   QStringLiteral("Patient name"), QStringLiteral("Name"),
                                   QStringLiteral("Nombre"), QStringLiteral("Nombre del paciente")},
                                  {QStringLiteral("Data de nascimento"),
                                   QStringLiteral("Nascimento"),
                                   QStringLiteral("ID do paciente"),
                                   QStringLiteral("ID"),
                                   QStringLiteral("Prontuário"),
                                   QStringLiteral("Número do acesso"),
                                   QStringLiteral("Número de acesso"),
                                   QStringLiteral("Acesso"),
                                   QStringLiteral("Médico solicitante"),
                                   QStringLiteral("Solicitante"),
                                   QStringLiteral("Atendimento"),
                                   QStringLiteral("Date of birth"),
                                   QStringLiteral("Birth date"),
                                   QStringLiteral("Patient ID"),
                                   QStringLiteral("Accession number"),
                                   QStringLiteral("Accession"),
                                   QStringLiteral("Referring physician"),
                                   QStringLiteral("Fecha de nacimiento"),
                                   QStringLiteral("Nacimiento"),
                                   QStringLiteral("ID del paciente"),
                                   QStringLiteral("Número de acceso"),
                                   QStringLiteral("Número de accession"),
                                   QStringLiteral("Acceso"),
                                   QStringLiteral("Historia clínica")},
                                  {QStringLiteral("Instituição"), QStringLiteral("Clínica"),
                                   QStringLiteral("Institution"), QStringLiteral("Institución")}};
    return t;
}

bool inLabels(const QStringList& list, const QString& label)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const QString& l) { return l.compare(label, Qt::CaseInsensitive) == 0; });
}

void replaceRange(QTextDocument* document, int start, int end, const QString& replacement, int& limit)
{
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    cursor.insertText(replacement, format);
    limit += replacement.size() - (end - start);
}

} // namespace

QString identifyingLabelReplacement(const QString& label, const AnonymousReplacements& r, bool* identifying)
{
    const LabelTables& t = labelTables();
    bool found = true;
    QString replacement;
    if (inLabels(t.names, label))
        replacement = r.patientName;
    else if (inLabels(t.others, label))
        replacement = r.dash;
    else if (inLabels(t.institutions, label))
        replacement = r.institution;
    else
        found = false;
    if (identifying)
        *identifying = found;
    return replacement;
}

int anonymizeHeaderLines(QTextDocument* document, const AnonymousReplacements& r, int& limit)
{
    if (!document)
        return 0;
    int count = 0;
    for (int n = 0;; ++n) {
        const QTextBlock block = document->findBlockByNumber(n);
        if (!block.isValid() || block.position() >= limit)
            break;
        const QString text = block.text();
        const int c = text.indexOf(QLatin1Char(':'));
        if (c > 0 && !text.mid(c + 1).trimmed().isEmpty()) {
            bool identifying = false;
            const QString replacement = identifyingLabelReplacement(text.left(c).trimmed(), r, &identifying);
            if (!identifying)
                continue;
            int v = c + 1;
            while (v < text.size() &&
                   (text.at(v).isSpace() || text.at(v) == QChar(0x85) || text.at(v) == QChar(0xA0)))
                ++v;
            const QString value = text.mid(v);
            const QString trimmedValue = value.trimmed();
            if (trimmedValue.isEmpty() || trimmedValue == replacement ||
                trimmedValue.contains(QLatin1Char(':')) || trimmedValue.contains(QChar(0xFFFC)))
                continue;
            int end = text.size();
            while (end > v && text.at(end - 1).isSpace())
                --end;
            replaceRange(document, block.position() + v, block.position() + end, replacement, limit);
            ++count;
        } else {
            count += anonymizeHeaderCell(document, block, r, limit);
        }
    }
    return count;
}

int anonymizeHeaderCell(QTextDocument* document, const QTextBlock& block, const AnonymousReplacements& r,
                        int& limit)
{
    if (!document || !block.isValid())
        return 0;
    QString label = block.text().trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label = label.left(label.size() - 1).trimmed();
    bool identifying = false;
    const QString replacement = identifyingLabelReplacement(label, r, &identifying);
    if (!identifying)
        return 0;
    QTextCursor at(block);
    QTextTable* table = at.currentTable();
    if (!table)
        return 0;
    const QTextTableCell cell = table->cellAt(block.position());
    if (!cell.isValid() || cell.firstPosition() != block.position() ||
        block.position() + block.length() - 1 != cell.lastPosition())
        return 0;
    const int column = cell.column() + cell.columnSpan();
    if (column >= table->columns())
        return 0;
    const QTextTableCell right = table->cellAt(cell.row(), column);
    if (!right.isValid() || right.firstPosition() >= limit)
        return 0;
    QTextCursor content(document);
    content.setPosition(right.firstPosition());
    content.setPosition(right.lastPosition(), QTextCursor::KeepAnchor);
    const QString value = content.selectedText();
    const QString trimmedValue = value.trimmed();
    if (trimmedValue.isEmpty() || trimmedValue == replacement || value.contains(QChar(0xFFFC)) ||
        value.contains(QChar(0x2029)))
        return 0;
    replaceRange(document, right.firstPosition(), right.lastPosition(), replacement, limit);
    return 1;
}

QRegularExpression flexibleNamePattern(const QString& name)
{
    const QStringList words = name.split(QRegularExpression(QStringLiteral("[\\s\\^]+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QRegularExpression();
    QStringList escaped;
    for (const QString& w : words)
        escaped << QRegularExpression::escape(w);
    return QRegularExpression(
        QStringLiteral("(?<![\\p{L}\\p{N}])") + escaped.join(QStringLiteral("[\\s\\^,]+")) +
            QStringLiteral("(?![\\p{L}\\p{N}])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

int nameWordCount(const QString& name)
{
    return static_cast<int>(
        name.split(QRegularExpression(QStringLiteral("[\\s\\^,]+")), Qt::SkipEmptyParts).size());
}

int replaceNameInDocument(QTextDocument* document, const QString& name, const QString& replacement,
                          int* limit)
{
    if (!document)
        return 0;
    const QString simplified = name.simplified();
    if (simplified.isEmpty())
        return 0;
    const QRegularExpression pattern = flexibleNamePattern(simplified);
    if (pattern.pattern().isEmpty() || !pattern.isValid())
        return 0;
    int count = 0;
    QTextCursor from(document);
    while (true) {
        QTextCursor match = document->find(pattern, from);
        if (match.isNull())
            break;
        if (limit && match.selectionStart() >= *limit)
            break;
        const int length = match.selectionEnd() - match.selectionStart();
        const QTextCharFormat format = match.charFormat();
        match.insertText(replacement, format);
        if (limit)
            *limit += replacement.size() - length;
        ++count;
        from = match;
        from.clearSelection();
    }
    return count;
}

QStringList documentImageNames(const QTextDocument* document, int start)
{
    QStringList names;
    if (!document)
        return names;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.position() < start)
            continue;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat()) {
                const QString name = f.charFormat().toImageFormat().name();
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
            }
        }
    }
    return names;
}

QString imageIdentityKey(const QImage& image)
{
    const QString key = image.text(QStringLiteral("qd-chave"));
    if (!key.isEmpty())
        return QStringLiteral("k:") + key;
    return QStringLiteral("c:") + QString::number(image.cacheKey());
}

bool isAnonymousCapture(const QImage& image)
{
    return image.text(QStringLiteral("qd-anonimo")) == QLatin1String("1");
}

int keyImageAnonymousState(QImage& image, const std::function<QImage(const QString&)>& resolver)
{
    if (!image.textKeys().contains(QStringLiteral("qd-anonimo")))
        return 2;
    if (isAnonymousCapture(image))
        return 0;
    const QString key = image.text(QStringLiteral("qd-chave"));
    if (!key.isEmpty() && resolver) {
        const QImage twin = resolver(key);
        if (!twin.isNull() && isAnonymousCapture(twin)) {
            image = twin;
            return 1;
        }
    }
    return 3;
}

QImage omittedImagePlaceholder(const QSize& size, const QString& text)
{
    const QSize s = size.isValid() && !size.isEmpty() ? size : QSize(260, 260);
    QImage image(s, QImage::Format_RGB32);
    image.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&image);
    painter.setPen(QColor(0xb0, 0xb0, 0xb0));
    painter.drawRect(0, 0, s.width() - 1, s.height() - 1);
    const int smaller = std::min(s.width(), s.height());
    const int margin = std::max(2, smaller / 20);
    QFont font = painter.font();
    font.setPixelSize(smaller < 126 ? 9 : std::min(72, smaller / 14));
    painter.setFont(font);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRect(margin, margin, s.width() - 2 * margin, s.height() - 2 * margin),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

int replaceDocumentImages(QTextDocument* document, const ImageLookup& inserted, const ImageLookup& disk,
                          const ImageLookup& resolver,
                          const std::function<QImage(const QImage&, const QSize&)>& fit,
                          const QString& placeholderText)
{
    if (!document)
        return 0;
    int omitted = 0;
    for (const QString& name : documentImageNames(document, 0)) {
        const QUrl url(name);
        QImage shown = document->resource(QTextDocument::ImageResource, url).value<QImage>();
        if (shown.isNull() && disk)
            shown = disk(name);
        QImage candidate = inserted ? inserted(name) : QImage();
        if (candidate.isNull())
            candidate = shown;
        const int verdict = keyImageAnonymousState(candidate, resolver);
        if (verdict == 0)
            continue;
        QImage replacement;
        if (verdict == 1)
            replacement = fit ? fit(candidate, shown.size()) : candidate;
        if (replacement.isNull()) {
            replacement = omittedImagePlaceholder(shown.size(), placeholderText);
            ++omitted;
        }
        document->addResource(QTextDocument::ImageResource, url, replacement);
    }
    return omitted;
}

bool isPlainRelativeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)) || QDir::isAbsolutePath(name))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral("..")) && !parts.first().contains(QLatin1Char(':'));
}

QString reportImageFile(const std::filesystem::path& folder, const QString& name)
{
    if (!isPlainRelativeName(name))
        return {};
    const QString base = QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(folder.native())));
    const QString file = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (!file.startsWith(base + QLatin1Char('/')))
        return {};
    // A link inside the folder may still point outside it.
    const QFileInfo info(file);
    if (info.exists()) {
        const QString canonicalBase = QFileInfo(base).canonicalFilePath();
        const QString canonical = info.canonicalFilePath();
        if (!canonicalBase.isEmpty() && !canonical.startsWith(canonicalBase + QLatin1Char('/')))
            return {};
    }
    return file;
}

QString reportPdfFileName(const QString& displayedName, const QString& examDate)
{
    static const QRegularExpression bad(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]"));
    QString text = QStringLiteral("Laudo - %1 - %2").arg(displayedName, examDate);
    text.replace(bad, QStringLiteral(" "));
    text = text.simplified();
    if (text.size() > 120)
        text = text.left(120);
    return text.trimmed() + QStringLiteral(".pdf");
}

QTextBlock findAnchorBlock(const QTextDocument* document, const QString& anchorName)
{
    if (!document)
        return {};
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().anchorNames().contains(anchorName))
                return b;
        }
    return {};
}

QString clipboardText(const QTextDocument* document, int start, bool dropRuledBlanks)
{
    QString out;
    if (!document)
        return out;
    double previousBottom = 0;
    bool first = true;
    for (QTextBlock b = document->findBlock(std::max(0, start)); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const bool ruled = f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        if (dropRuledBlanks && ruled && b.text().trimmed().isEmpty())
            continue;
        if (!first && std::max(f.topMargin(), previousBottom) >= 20)
            out += QLatin1Char('\n');
        QString line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            line += cf.isAnchor() && !cf.anchorHref().isEmpty() ? cf.anchorHref() : fragment.text();
        }
        out += line + QLatin1Char('\n');
        previousBottom = f.bottomMargin();
        first = false;
    }
    return out;
}

QString clipboardHtml(const QTextDocument* document, int start, bool dropRuledBlanks, double basePointSize)
{
    QString fragmentHtml;
    if (document) {
        std::unique_ptr<QTextDocument> copy(document->clone());
        for (const QString& name : documentImageNames(document, 0))
            copy->addResource(QTextDocument::ImageResource, QUrl(name), QImage());
        QFont font = copy->defaultFont();
        font.setPointSizeF(basePointSize);
        copy->setDefaultFont(font);
        QTextCursor cursor(copy.get());
        if (start > 0) {
            cursor.setPosition(std::min(start, copy->characterCount() - 1), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (dropRuledBlanks) {
            for (QTextBlock b = copy->begin(); b.isValid();) {
                const QTextBlock next = b.next();
                if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
                    b.text().trimmed().isEmpty() && (next.isValid() || b.previous().isValid()))
                    report::removeBlock(copy.get(), b);
                b = next;
            }
        }
        cursor.select(QTextCursor::Document);
        const QString html = cursor.selection().toHtml();
        const int a = html.indexOf(QLatin1String("<!--StartFragment-->"));
        const int b = html.lastIndexOf(QLatin1String("<!--EndFragment-->"));
        if (a >= 0 && b > a)
            fragmentHtml = html.mid(a + 20, b - a - 20);
    }
    return QStringLiteral(
               "<html><head><meta charset=\"utf-8\"></head><body>\n<!--StartFragment-->%1<!--EndFragment-->\n"
               "</body></html>")
        .arg(fragmentHtml);
}

namespace copiatudo {

QString dataUri(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage image = source;
    if (std::max(image.width(), image.height()) > 2560)
        image = image.scaled(2560, 2560, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    const bool png = static_cast<qint64>(image.width()) * image.height() <= 102400;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : 92))
        return {};
    return (png ? QStringLiteral("data:image/png;base64,") : QStringLiteral("data:image/jpeg;base64,")) +
           QString::fromLatin1(bytes.toBase64());
}

std::vector<QSize> displaySizes(const std::vector<QSize>& sizes, int budget)
{
    std::vector<QSize> out;
    if (sizes.empty())
        return out;
    const int n = static_cast<int>(sizes.size());
    double ratios = 0;
    int smallest = 0;
    for (const QSize& s : sizes) {
        const int w = std::max(1, s.width()), h = std::max(1, s.height());
        ratios += double(w) / h;
        smallest = smallest == 0 ? h : std::min(smallest, h);
    }
    int height = static_cast<int>(std::floor(std::max(1, budget + 6 - 6 * n) / ratios));
    height = std::max(1, std::min(height, smallest));
    for (const QSize& s : sizes) {
        const int w = std::max(1, s.width()), h = std::max(1, s.height());
        out.emplace_back(std::max(1, static_cast<int>(std::floor(double(w) / h * height))), height);
    }
    return out;
}

QString imagesHtml(const QList<QImage>& images, int budget)
{
    QStringList uris;
    std::vector<QSize> sizes;
    for (const QImage& image : images) {
        const QString uri = dataUri(image);
        if (uri.isEmpty())
            continue;
        uris << uri;
        sizes.push_back(image.size());
    }
    if (uris.isEmpty())
        return {};
    const std::vector<QSize> shown = displaySizes(sizes, budget);
    QStringList tags;
    for (int i = 0; i < uris.size(); ++i) {
        const QSize s = shown[static_cast<std::size_t>(i)];
        tags << QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" style=\"width:%2px; height:%3px; "
                               "vertical-align:bottom;\" alt=\"\" data-source=\"%4\">")
                    .arg(uris[i])
                    .arg(s.width())
                    .arg(s.height())
                    .arg(QStringLiteral("orvane-pro"));
    }
    return QStringLiteral("<p style=\"margin-top:12px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                          "text-align:left; line-height:100%; font-size:12pt; white-space:nowrap;\">") +
           tags.join(QStringLiteral("&nbsp;")) + QStringLiteral("</p>");
}

QImage compositeImage(const QList<QImage>& images)
{
    QList<QImage> usable;
    for (const QImage& i : images)
        if (!i.isNull() && i.width() > 0 && i.height() > 0)
            usable << i;
    if (usable.isEmpty())
        return {};
    int a = 1200;
    for (const QImage& i : usable)
        a = std::min(a, i.height());
    const auto widths = [&](int height) {
        std::vector<int> w;
        int total = 6 * (static_cast<int>(usable.size()) - 1);
        for (const QImage& i : usable) {
            w.push_back(std::max(1, static_cast<int>(std::lround(double(i.width()) * height / i.height()))));
            total += w.back();
        }
        return std::make_pair(w, total);
    };
    auto [w, total] = widths(a);
    if (total > 4096) {
        a = std::max(1, a * 4096 / total);
        std::tie(w, total) = widths(a);
    }
    QImage out(std::min(total, 4096), a, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int x = 0;
    for (int i = 0; i < usable.size(); ++i) {
        painter.drawImage(QRect(x, 0, w[static_cast<std::size_t>(i)], a), usable[i]);
        x += w[static_cast<std::size_t>(i)] + 6;
    }
    return out;
}

QString mergeImagesHtml(const QString& reportHtml, const QString& imagesHtml)
{
    if (imagesHtml.isEmpty())
        return reportHtml;
    const int at = reportHtml.lastIndexOf(QLatin1String("<!--EndFragment-->"));
    if (at < 0)
        return reportHtml + QLatin1Char('\n') + imagesHtml;
    QString out = reportHtml;
    out.insert(at, QLatin1Char('\n') + imagesHtml);
    return out;
}

} // namespace copiatudo

} // namespace qd::app
