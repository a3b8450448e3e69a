// The rich-text area of the report window: links open on a plain click
// (local files only when they are attachment PDFs of the data folder), text
// typed over whole suggestions is unmarked, suggestions explain themselves
// on hover, the context menu offers one finding per line, and pasted rich
// text loses its colours and foreign fonts.
#pragma once

#include <QTextEdit>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace qd::app {

class ReportEditor : public QTextEdit
{
    Q_OBJECT
public:
    // Largest pasted HTML, in UTF-16 code units.
    static constexpr int kMaxPasteHtml = 2097152;

    explicit ReportEditor(QWidget* parent = nullptr);
    ~ReportEditor() override;

    std::function<void(const QUrl&)> linkHandler;
    std::function<void()> oneFindingPerLine;
    // The folder under which a clicked local file may open (attachment PDFs
    // of the data folder); empty: no local file opens.
    std::filesystem::path attachmentsFolder;

    static const QStringList& reportFonts();
    // Whether a clicked local file may be handed to the desktop.
    bool mayOpenLocalFile(const QUrl& url) const;

signals:
    void statusMessage(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace qd::app
