// What leaves the report window: the output copy of the document (no marks,
// no prior report, no draft lines), its tidying for the clipboard, the
// anonymisation of presentation mode (header values, names, images), the
// clipboard texts and the image work of a copy with images.
#pragma once

#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextBlock>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace qd::report {

bool isBlankBlock(const QTextBlock& block);
bool isKeyImagesHeading(const QTextBlock& block);
bool isPatientHeaderLine(const QString& text);
// Removes the block with one paragraph separator.
void removeBlock(QTextDocument* document, const QTextBlock& block);
void stripImagesForCopy(QTextDocument* document);
void trimDocumentEnds(QTextDocument* document, bool trimStart);
int reportBodyStart(const QTextDocument* document, const QString& examDescription);

// A clone of the document without marks and what never leaves the editor
// (the prior report, the assistant's "Rascunho/Análise gerada por IA"
// lines), heading colons added, the key-images section kept or not. Image
// resources held only by the source document are carried over.
std::unique_ptr<QTextDocument> outputCopy(const QTextDocument& source, bool keepKeyImages);

} // namespace qd::report

namespace qd::app {

struct AnonymousReplacements
{
    QString patientName;
    QString institution;
    QString dash = QString(QChar(0x2014));
};

// The replacement of an identifying header label; `identifying` false for
// any other label.
QString identifyingLabelReplacement(const QString& label, const AnonymousReplacements& r, bool* identifying);
int anonymizeHeaderLines(QTextDocument* document, const AnonymousReplacements& r, int& limit);
int anonymizeHeaderCell(QTextDocument* document, const QTextBlock& block, const AnonymousReplacements& r,
                        int& limit);
QRegularExpression flexibleNamePattern(const QString& name);
int nameWordCount(const QString& name);
// Replaces the name (in any letter case, "^" or ", " between its words);
// with a limit, only matches before it, and the limit follows the edits.
int replaceNameInDocument(QTextDocument* document, const QString& name, const QString& replacement,
                          int* limit = nullptr);

QStringList documentImageNames(const QTextDocument* document, int start);
QString imageIdentityKey(const QImage& image);
bool isAnonymousCapture(const QImage& image);
// 0 captured in anonymous mode, 1 replaced by its anonymous twin, 2 no
// capture tag, 3 captured outside anonymous mode without a twin.
int keyImageAnonymousState(QImage& image, const std::function<QImage(const QString&)>& resolver);
QImage omittedImagePlaceholder(const QSize& size, const QString& text);

using ImageLookup = std::function<QImage(const QString&)>;
int replaceDocumentImages(QTextDocument* document, const ImageLookup& inserted, const ImageLookup& disk,
                          const ImageLookup& resolver,
                          const std::function<QImage(const QImage&, const QSize&)>& fit,
                          const QString& placeholderText);

// A name without scheme, root, "..", backslash or drive letter.
bool isPlainRelativeName(const QString& name);
// The file a report image name stands for inside the reports folder; empty
// for a name that is absolute, climbs with "..", or leaves the folder.
QString reportImageFile(const std::filesystem::path& folder, const QString& name);

QString reportPdfFileName(const QString& displayedName, const QString& examDate);
QTextBlock findAnchorBlock(const QTextDocument* document, const QString& anchorName);

QString clipboardText(const QTextDocument* document, int start, bool dropRuledBlanks);
QString clipboardHtml(const QTextDocument* document, int start, bool dropRuledBlanks, double basePointSize);

namespace copiatudo {

struct Pacote
{
    QString html;
    QImage imagem;
    int quantidade = 0;
};

QString dataUri(const QImage& image);
std::vector<QSize> displaySizes(const std::vector<QSize>& sizes, int budget);
QString imagesHtml(const QList<QImage>& images, int budget);
QImage compositeImage(const QList<QImage>& images);
QString mergeImagesHtml(const QString& reportHtml, const QString& imagesHtml);

} // namespace copiatudo

} // namespace qd::app
