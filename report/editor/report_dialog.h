// The window in which the physician writes the report of one exam: the
// rich-text editor with the patient header, the safety draft while typing,
// the save with backup and versions, the close question, the verifier,
// measure check and history panels, the review of assistant text, the copy
// with key images and the PDF (anonymised in presentation mode).
#pragma once

#include "report/document/report_context.h"
#include "report/document/report_landmarks.h"
#include "report/editor/report_verifier_panel.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextListFormat>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTextDocument;
class QTimer;
class QToolButton;
class QTextCursor;
class QVBoxLayout;

namespace qd::app {

class MeasureCardsPanel;
class ReportEditor;
class ReportHistoryPanel;
class ReportMeasureCheck;

class ReportDialog : public QDialog
{
    Q_OBJECT
public:
    enum SaveState { Saved = 1, Failed = 2, Unsaved = 3 };
    // How the report file was found when the window opened.
    enum class Opening { Loaded, New, EmptyFileRecovered, Unreadable };

    ReportDialog(ReportContext context, std::filesystem::path folder, QWidget* parent = nullptr);
    ~ReportDialog() override;

    const ReportContext& context() const { return context_; }
    const std::filesystem::path& folder() const { return folder_; }
    ReportEditor* editor() const { return editor_; }
    ReportMeasureCheck* measureCheck() const { return measureCheck_; }
    ReportVerifierPanel* verifier() const { return verifier_; }
    ReportHistoryPanel* history() const { return history_; }
    QLabel* statusLine() const { return statusLine_; }
    QLabel* saveLabel() const { return saveLabel_; }
    QToolButton* toolsDot() const { return toolsDot_; }
    QToolButton* counterButton() const { return counterButton_; }
    QToolButton* keyImagesButton() const { return keyImagesButton_; }
    QToolButton* pullMeasuresButton() const { return pullMeasuresButton_; }
    MeasureCardsPanel* measureCards() const;
    const QList<QAction*>& reviewActions() const { return reviewActions_; }
    SaveState saveState() const { return saveState_; }
    Opening opening() const { return opening_; }
    int imageCounter() const { return imageCounter_; }
    const QStringList& insertedImageNames() const { return insertedImageNames_; }
    bool isBatchDraft() const { return batchDraft_; }

    // Files of this report.
    std::filesystem::path reportFilePath() const;
    std::filesystem::path imagesFolder() const;
    std::filesystem::path versionsFolder() const;
    QString reportPath() const;
    QString draftPath() const;

    // Save and close.
    bool writeReport(int kind);
    bool saveAsAssistant();
    void markBatchDraft() { batchDraft_ = true; }
    bool askToSave();
    bool confirmShrink();
    // The physician's save: shrink warning, write, learning, doctorSaved.
    bool physicianSave();
    // Writes the safety draft now; true when the draft holds the editor's text.
    bool writeDraft();
    void restoreVersion(const QString& html);

    // Hooks the report opening installs.
    void setKeyImages(QList<QPair<QString, QImage>> images, QStringList links);
    void setLinkHandler(std::function<void(const QUrl&)> handler);
    void setAiReportAction(std::function<void()> action);
    void setAutoReportAction(std::function<void()> action);
    void setMeasureHooks(std::function<std::vector<qd::report::medidas::MedidaImagem>()> imageMeasures,
                         std::function<void(const std::string&)> openMeasure);
    void setVerifierHooks(ReportCheckSources sources);
    // Adopts the measurement-cards panel (the first one only), above the
    // text; its sentences go in through insertMeasureSentences, and the
    // "Medidas → laudo" button runs `pullMeasures`.
    void setMeasureCards(MeasureCardsPanel* panel, std::function<void()> pullMeasures);
    // The sentences into the findings section (at the cursor when it stands
    // there, else at the section's end), one undo step; the number written.
    int insertMeasureSentences(const QList<QString>& texts, const QList<bool>& suggestion);
    void setKeyImageResolver(std::function<QImage(const QString&)> resolver);
    // A draft of the assistant entered the report: its lines are what
    // learning compares the physician's save with.
    void noteAssistantDraft(const QStringList& lines);

    // Text landmarks.
    QString titleText() const;
    QTextBlock titleBlock() const;
    QTextBlock bodyStart() const;
    ReportSections bodyLines() const;
    QStringList bodyTextLines() const;
    QString headerHtml() const;
    void focusBody();
    void toggleList(QTextListFormat::Style style);
    void insertMeasurementLines();
    void insertKeyImagesAtCursor(QTextCursor& cursor);
    void appendKeyImagesSection(QTextCursor& cursor);
    void updateImageLinks(bool show);
    void applyTemplateText(const QString& name, const QString& text);

    // Suggestion review.
    void goToSuggestion(int position, bool select);
    bool acceptSuggestion();
    bool rejectSuggestion();
    bool nextSuggestion();
    int acceptAllSuggestions();
    int markDraftChanges(const QString& templateText);
    void refreshToolsDot();

    // Output.
    std::unique_ptr<QTextDocument> cleanDocument(bool keepKeyImages) const;
    void copyReport(bool withImages);
    void exportPdf();
    // Prints the report to `path` (anonymised in presentation mode); the
    // number of images omitted there, or -1 when no whole PDF was written.
    int writePdf(const QString& path, QString* error);
    QString patientNameForDisplay() const;
    int anonymousImagesForPdf(QTextDocument* document);
    bool attachAnalysisPdf(const QString& id, const QString& title, const QStringList& lines,
                           const QString& pdfPath, bool onlyIfPresent);
    bool copyInProgress() const { return copyInProgress_; }

    void showHistory();
    void readAloud();
    void updateSuggestionCounter();
    void updateKeyImagesButton();
    void syncFormatControls();
    void setSaveState(SaveState state);
    void updateWindowTitle();
    void showStatus(const QString& text);

signals:
    void saved();
    void doctorSaved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;

private:
    void buildToolbar(QVBoxLayout* layout);
    bool finishPhysicianSave();
    void loadReport();
    void offerDraftRecovery();
    void onContentsChanged();
    void pruneInsertedImages();
    QList<QImage> collectCopyImages(const QTextDocument* document, int start, int* outsideAnonymous,
                                    int* untagged);
    void setClipboard(const QString& text, const QString& html, const QImage& image);
    void showCopyResult(int images, const QStringList& notes);
    int keyImageNumberAfter() const;
    QString freeKeyImageName();
    void audit(const QString& action, const QString& destination, bool ok, const QString& detail,
               const QString& origin);

    ReportContext context_;
    std::filesystem::path folder_;
    QString titleOverride_;
    ReportEditor* editor_ = nullptr;
    ReportMeasureCheck* measureCheck_ = nullptr;
    ReportVerifierPanel* verifier_ = nullptr;
    ReportHistoryPanel* history_ = nullptr;
    QTimer* draftTimer_ = nullptr;
    QTimer* measureTimer_ = nullptr;
    QTimer* toolsDotTimer_ = nullptr;
    QTimer* counterTimer_ = nullptr;
    QList<QAction*> reviewActions_;
    std::function<QImage(const QString&)> keyImageResolver_;
    int imageCounter_ = 0;
    QStringList insertedImageNames_;
    QHash<QString, QImage> insertedImages_;
    bool batchDraft_ = false;
    qint64 lastSnapshotMs_ = 0;
    SaveState saveState_ = Saved;
    Opening opening_ = Opening::New;
    bool copyInProgress_ = false;
    QStringList draftLines_;
    std::set<std::string> learnedIds_;

    QLabel* saveDot_ = nullptr;
    QLabel* saveLabel_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QComboBox* fontFamily_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    QToolButton* keyImagesButton_ = nullptr;
    QToolButton* measuresButton_ = nullptr;
    QToolButton* pullMeasuresButton_ = nullptr;
    QPointer<MeasureCardsPanel> measureCards_;
    std::function<void()> onPullMeasures_;
    QToolButton* checkButton_ = nullptr;
    QToolButton* toolsDot_ = nullptr;
    QToolButton* counterButton_ = nullptr;
    QMenu* marksMenu_ = nullptr;
    QToolButton* aiReportButton_ = nullptr;
    QToolButton* autoReportButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QMenu* templatesMenu_ = nullptr;
};

// The background of the toolbar's accent buttons.
QString accentToolButtonStyle(bool lightTheme);

} // namespace qd::app
