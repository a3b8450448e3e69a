// The report text editor widget.
#include "report/editor/report_editor.h"

#include "report/document/suggestion_marks.h"
#include "report/editor/report_services.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QToolTip>

#include <memory>

namespace qd::app {

ReportEditor::ReportEditor(QWidget* parent) : QTextEdit(parent)
{
    viewport()->setMouseTracking(true);
}

ReportEditor::~ReportEditor() = default;

const QStringList& ReportEditor::reportFonts()
{
    static const QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Calibri"),
                                      QStringLiteral("Times New Roman"), QStringLiteral("Courier New")};
    return fonts;
}

bool ReportEditor::mayOpenLocalFile(const QUrl& url) const
{
    if (!url.isLocalFile() || attachmentsFolder.empty())
        return false;
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return false;
    const QString base = QFileInfo(QFile::decodeName(QByteArray::fromStdString(attachmentsFolder.native())))
                             .canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    return !base.isEmpty() && canonical.startsWith(base + QLatin1Char('/'));
}

void ReportEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    const QString anchor = anchorAt(event->pos());
    if (anchor.isEmpty() || textCursor().hasSelection()) {
        QTextEdit::mouseReleaseEvent(event);
        return;
    }
    const QUrl tolerant(anchor, QUrl::TolerantMode);
    if (tolerant.isLocalFile()) {
        // Pasted anchors survive in the report: only the attachment PDFs the
        // workstation wrote may be handed to the desktop, never a program,
        // a launcher or any other local file.
        if (mayOpenLocalFile(tolerant))
            QDesktopServices::openUrl(tolerant);
        else
            emit statusMessage(
                tr("Este link aponta para um arquivo que não é anexo do laudo: não foi aberto."));
        event->accept();
        return;
    }
    if (linkHandler) {
        linkHandler(tolerant);
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void ReportEditor::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(anchorAt(event->pos()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(event);
}

void ReportEditor::keyPressEvent(QKeyEvent* event)
{
    const QTextCursor cursor = textCursor();
    const QString text = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt+letter carries text on Linux keyboards: it is a shortcut here too.
    if (!cursor.hasSelection() || text.isEmpty() || !text.at(0).isPrint() ||
        (mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const std::vector<report::Range> spans = report::suggestionRanges(document());
    if (!selectionCoversSpans(spans, cursor.anchor(), cursor.position())) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor probe(document());
    probe.setPosition(cursor.selectionStart() + 1);
    const QTextCharFormat format = report::withoutSuggestion(probe.charFormat());
    QTextCursor edit = cursor;
    edit.beginEditBlock();
    edit.insertText(text, format);
    edit.endEditBlock();
    setTextCursor(edit);
    setCurrentCharFormat(format);
    event->accept();
}

void ReportEditor::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (oneFindingPerLine) {
        menu->addSeparator();
        QAction* item = menu->addAction(tr("Um achado por linha"));
        item->setToolTip(
            tr("Quebra a linha depois de cada frase no parágrafo do cursor (ou na seleção). O texto "
               "não muda; Desfazer volta."));
        connect(item, &QAction::triggered, this, [this] {
            if (oneFindingPerLine)
                oneFindingPerLine();
        });
    }
    menu->exec(event->globalPos());
}

bool ReportEditor::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTextEdit::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QTextCursor cursor = cursorForPosition(help->pos());
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (!cursor.hasSelection())
        return QTextEdit::viewportEvent(event);
    if (!report::isSuggestionFormat(cursor.charFormat()))
        return QTextEdit::viewportEvent(event);
    const auto key = [](const char* k) {
        return QKeySequence(QString::fromLatin1(k), QKeySequence::PortableText)
            .toString(QKeySequence::NativeText);
    };
    // Plain text: nothing in it may be taken for markup.
    const QString tip =
        tr("Sugestão — conferir (Sovra).\n%1 aceita o trecho · %2 rejeita · %3 próxima · %4 aceita tudo")
            .arg(key("Ctrl+Shift+B"), key("Ctrl+Shift+D"), key("Ctrl+Shift+H"), key("Ctrl+Shift+T"));
    QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

void ReportEditor::insertFromMimeData(const QMimeData* source)
{
    if (source->hasHtml()) {
        const QString html = source->html();
        if (html.size() > kMaxPasteHtml) {
            askReport(this, {QMessageBox::Warning,
                             tr("Colar"),
                             tr("O conteúdo colado é muito complexo. Cole como texto simples."),
                             {},
                             QMessageBox::Ok,
                             QMessageBox::Ok,
                             {}});
            return;
        }
        // The pasted document never loads a file named in the HTML.
        QTextDocument pasted;
        pasted.setHtml(html);
        for (QTextBlock b = pasted.begin(); b.isValid(); b = b.next()) {
            QTextCursor bc(b);
            QTextBlockFormat bf = b.blockFormat();
            if (bf.hasProperty(QTextFormat::BackgroundBrush)) {
                bf.clearBackground();
                bc.setBlockFormat(bf);
            }
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid())
                    continue;
                QTextCharFormat cf = f.charFormat();
                cf.clearForeground();
                cf.clearBackground();
                const QStringList families = cf.fontFamilies().toStringList();
                const QString first = families.isEmpty() ? cf.fontFamily() : families.first();
                if (!first.isEmpty() && !reportFonts().contains(first)) {
                    cf.clearProperty(QTextFormat::FontFamily);
                    cf.clearProperty(QTextFormat::FontFamilies);
                }
                QTextCursor fc(&pasted);
                fc.setPosition(f.position());
                fc.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                fc.setCharFormat(cf);
            }
        }
        textCursor().insertFragment(QTextDocumentFragment(&pasted));
        return;
    }
    if (source->hasText())
        textCursor().insertText(source->text());
}

} // namespace qd::app
