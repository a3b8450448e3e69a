// What leaves the report window: the output copy, the clipboard copy with
// key images (encoded on the global pool), the PDF and the analysis
// attachments.
#include "report/document/output_copy.h"
#include "report/editor/report_dialog.h"
#include "report/editor/report_editor.h"
#include "report/editor/report_services.h"
#include "report/pdf/report_document_pdf.h"
#include "report/pdf/report_pdf_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace qd::app {

std::unique_ptr<QTextDocument> ReportDialog::cleanDocument(bool keepKeyImages) const
{
    return report::outputCopy(*editor_->document(), keepKeyImages);
}

void ReportDialog::pruneInsertedImages()
{
    const QStringList names = documentImageNames(editor_->document(), 0);
    for (auto it = insertedImages_.begin(); it != insertedImages_.end();) {
        if (names.contains(it.key()))
            ++it;
        else
            it = insertedImages_.erase(it);
    }
}

QList<QImage> ReportDialog::collectCopyImages(const QTextDocument* document, int start, int* outsideAnonymous,
                                              int* untagged)
{
    pruneInsertedImages();
    const bool anonymous = reportPresentationMode();
    QList<QImage> out;
    QSet<QString> taken;
    bool fromOutside = false;
    const auto classify = [&](QImage image) -> bool {
        if (!anonymous) {
            out << image;
            return true;
        }
        const int state = keyImageAnonymousState(image, keyImageResolver_);
        if (state == 3) {
            ++*outsideAnonymous;
            return false;
        }
        if (state == 2) {
            ++*untagged;
            return false;
        }
        out << image;
        return true;
    };
    for (const QString& name : documentImageNames(document, start)) {
        const QImage inserted = insertedImages_.value(name);
        if (!inserted.isNull()) {
            const QString identity = imageIdentityKey(inserted);
            if (taken.contains(identity))
                continue;
            taken.insert(identity);
            classify(inserted);
            continue;
        }
        QImage image = const_cast<QTextDocument*>(document)
                           ->resource(QTextDocument::ImageResource, QUrl(name))
                           .value<QImage>();
        if (image.isNull()) {
            const QString file = reportImageFile(folder_, name);
            if (!file.isEmpty())
                image.load(file);
        }
        if (!image.isNull()) {
            classify(image);
            fromOutside = true;
        }
    }
    if (!fromOutside) {
        for (const auto& [caption, image] : context_.keyImages) {
            Q_UNUSED(caption)
            if (image.isNull() || taken.contains(imageIdentityKey(image)))
                continue;
            taken.insert(imageIdentityKey(image));
            classify(image);
        }
    }
    return out;
}

void ReportDialog::setClipboard(const QString& text, const QString& html, const QImage& image)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    if (!image.isNull())
        data->setImageData(image);
    QClipboard* clipboard =
        reportServices().clipboardFrom ? reportServices().clipboardFrom(this) : QApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void ReportDialog::showCopyResult(int images, const QStringList& notes)
{
    QString text = images == 1  ? tr("Laudo e 1 imagem copiados")
                   : images > 1 ? tr("Laudo e %1 imagens copiados").arg(images)
                                : tr("Laudo copiado (sem imagens)");
    for (const QString& note : notes)
        if (!note.isEmpty())
            text += QStringLiteral(" · ") + note;
    showStatus(text);
}

void ReportDialog::copyReport(bool withImages)
{
    if (copyInProgress_) {
        showStatus(tr("Copiando…"));
        return;
    }
    std::unique_ptr<QTextDocument> textCopy = cleanDocument(false);
    report::stripImagesForCopy(textCopy.get());
    report::trimDocumentEnds(textCopy.get(), true);
    const int start = report::reportBodyStart(textCopy.get(), context_.examDescription);
    if (reportPresentationMode()) {
        // The copy leaves the header out, but the text may name the patient
        // too: in presentation mode those names leave as the demo names.
        const QString institution =
            reportServices().demoInstitutionName ? reportServices().demoInstitutionName() : QString();
        replaceNameInDocument(textCopy.get(), context_.patientName, patientNameForDisplay());
        replaceNameInDocument(textCopy.get(), context_.institution, institution);
    }
    QString text = clipboardText(textCopy.get(), start, true);
    text.replace(QChar(0x2028), QLatin1Char('\n'))
        .replace(QChar(0x2029), QLatin1Char('\n'))
        .remove(QChar(0xFFFC));
    text = text.trimmed();
    const QString html = clipboardHtml(textCopy.get(), start, true, 12);
    if (!withImages) {
        setClipboard(text, html, {});
        showStatus(tr("Texto do laudo copiado"));
        return;
    }
    std::unique_ptr<QTextDocument> imageCopy = cleanDocument(true);
    int outside = 0, untagged = 0;
    const QList<QImage> images =
        collectCopyImages(imageCopy.get(), report::reportBodyStart(imageCopy.get(), context_.examDescription),
                          &outside, &untagged);
    QStringList notes;
    notes << (outside == 0   ? QString()
              : outside == 1 ? tr("1 imagem não copiada: capturada fora do modo anônimo")
                             : tr("%1 imagens não copiadas: capturadas fora do modo anônimo").arg(outside));
    notes << (untagged == 0   ? QString()
              : untagged == 1 ? tr("1 imagem não copiada no modo anônimo")
                              : tr("%1 imagens não copiadas no modo anônimo").arg(untagged));
    if (images.isEmpty()) {
        setClipboard(text, html, {});
        showCopyResult(0, notes);
        return;
    }
    copyInProgress_ = true;
    showStatus(tr("Copiando…"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<ReportDialog> self(this);
    QThreadPool::globalInstance()->start([self, images, text, html, notes] {
        auto package = std::make_shared<copiatudo::Pacote>();
        try {
            package->html = copiatudo::imagesHtml(images, 560);
            package->quantidade = package->html.count(QStringLiteral("<img "));
            if (package->quantidade > 0)
                package->imagem = copiatudo::compositeImage(images);
        } catch (...) {
            *package = copiatudo::Pacote();
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, package, text, html, notes] {
                QApplication::restoreOverrideCursor();
                if (!self)
                    return;
                self->copyInProgress_ = false;
                self->setClipboard(text, copiatudo::mergeImagesHtml(html, package->html), package->imagem);
                self->showCopyResult(package->quantidade, notes);
            },
            Qt::QueuedConnection);
    });
}

int ReportDialog::anonymousImagesForPdf(QTextDocument* document)
{
    if (!document)
        return 0;
    pruneInsertedImages();
    const auto inserted = [this](const QString& name) { return insertedImages_.value(name); };
    const auto disk = [this](const QString& name) {
        const QString file = reportImageFile(folder_, name);
        return file.isEmpty() ? QImage() : QImage(file);
    };
    const auto fit = [](const QImage& twin, const QSize& size) {
        return size.isValid() && !size.isEmpty() ? letterboxImage(twin, size, 2)
                                                 : fitImage(twin, QSize(360, 360), 2);
    };
    return replaceDocumentImages(document, inserted, disk, keyImageResolver_, fit,
                                 tr("Imagem omitida no modo anônimo"));
}

int ReportDialog::writePdf(const QString& path, QString* error)
{
    updateWindowTitle();
    std::unique_ptr<QTextDocument> copy = cleanDocument(true);
    report::trimDocumentEnds(copy.get(), false);
    copy->setDefaultFont(editor_->document()->defaultFont());
    copy->setDocumentMargin(0);
    int omitted = 0;
    if (reportPresentationMode()) {
        int limit = report::reportBodyStart(copy.get(), context_.examDescription);
        AnonymousReplacements r;
        r.patientName = patientNameForDisplay();
        r.institution =
            reportServices().demoInstitutionName ? reportServices().demoInstitutionName() : QString();
        anonymizeHeaderLines(copy.get(), r, limit);
        replaceNameInDocument(copy.get(), context_.requestingPhysician, r.dash, &limit);
        replaceNameInDocument(copy.get(), context_.patientName, r.patientName,
                              nameWordCount(context_.patientName) >= 2 ? nullptr : &limit);
        replaceNameInDocument(copy.get(), context_.institution, r.institution,
                              nameWordCount(context_.institution) >= 2 ? nullptr : &limit);
        omitted = anonymousImagesForPdf(copy.get());
    }
    ReportPdfFrame frame;
    frame.documentTitle = windowTitle();
    frame.patientLine = patientNameForDisplay();
    frame.choices.includePatientName = true;
    const ReportPdfBranding& b = frame.branding;
    const bool branded = !b.clinic.isEmpty() || !b.address.isEmpty() || !b.logoPath.isEmpty();
    QTextDocument* document = copy.get();
    const ReportPdfBody body = [document, branded, &frame](ReportPdfCanvas& canvas, QString*) {
        if (branded) {
            canvas.logo = loadReportPdfLogo(frame.branding, 240);
            canvas.drawHeader();
        }
        return paintReportDocument(canvas, document);
    };
    if (!writeReportPdf(path, frame, body, error))
        return -1;
    return omitted;
}

void ReportDialog::exportPdf()
{
    const QString suggested = QDir::homePath() + QLatin1Char('/') +
                              reportPdfFileName(reportPresentationMode()         ? patientNameForDisplay()
                                                : context_.patientName.isEmpty() ? context_.patientId
                                                                                 : context_.patientName,
                                                context_.examDate);
    const QString path = reportServices().savePath
                             ? reportServices().savePath(this, tr("Salvar laudo em PDF"), suggested,
                                                         tr("Documento PDF (*.pdf)"), QStringLiteral("pdf"))
                             : QString();
    if (path.isEmpty())
        return;
    QString error;
    const int omitted = writePdf(path, &error);
    audit(QStringLiteral("exportar-pdf"),
          QStringLiteral("%1 (arquivo .pdf)").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
          omitted >= 0, QStringLiteral("laudo em PDF"), QString());
    if (omitted < 0) {
        const bool full = reportServices().lowDiskSpace && reportServices().lowDiskSpace(path);
        logReport(QStringLiteral("Laudo em PDF não gravado: %1").arg(error));
        askReport(this, {QMessageBox::Warning,
                         windowTitle(),
                         full ? reportServices().diskFullText() : reportServices().pdfFailedText(),
                         {},
                         QMessageBox::Ok,
                         QMessageBox::Ok,
                         {}});
        return;
    }
    if (omitted == 1)
        showStatus(tr("PDF salvo · 1 imagem omitida no modo anônimo"));
    else if (omitted > 1)
        showStatus(tr("PDF salvo · %1 imagens omitidas no modo anônimo").arg(omitted));
}

bool ReportDialog::attachAnalysisPdf(const QString& id, const QString& title, const QStringList& lines,
                                     const QString& pdfPath, bool onlyIfPresent)
{
    QTextDocument* document = editor_->document();
    const QString begin = QStringLiteral("anexo-") + id;
    const QString end = begin + QStringLiteral("-fim");
    const QTextBlock first = findAnchorBlock(document, begin);
    if (onlyIfPresent && !first.isValid())
        return false;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (first.isValid()) {
        QTextBlock last = findAnchorBlock(document, end);
        if (!last.isValid() || last.position() < first.position())
            last = first;
        cursor.setPosition(first.position());
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (cursor.block().text().isEmpty() && cursor.block().previous().isValid())
            cursor.deletePreviousChar();
    }
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat heading;
    heading.setHeadingLevel(3);
    heading.setTopMargin(14);
    QTextCharFormat headingChars;
    headingChars.setFontWeight(QFont::Bold);
    headingChars.setFontPointSize(13);
    headingChars.setAnchor(true);
    headingChars.setAnchorNames({begin});
    cursor.insertBlock(heading, QTextCharFormat());
    cursor.insertText(title, headingChars);
    QTextBlockFormat plain;
    plain.setHeadingLevel(0);
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        cursor.insertBlock(plain, QTextCharFormat());
        cursor.insertText(line.trimmed(), QTextCharFormat());
    }
    cursor.insertBlock(plain, QTextCharFormat());
    cursor.insertText(tr("Anexo: "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QUrl::fromLocalFile(pdfPath).toString());
    link.setAnchorNames({end});
    link.setFontUnderline(true);
    cursor.insertText(tr("%1 (PDF)").arg(title), link);
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    cursor.endEditBlock();
    draftTimer_->start();
    return true;
}

} // namespace qd::app
