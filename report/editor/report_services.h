// What the report windows need from the rest of the workstation, installed
// once by the application at start-up: the audit trail, presentation mode
// and its demo names, user-error texts, the audited clipboard, the log, the
// data folder, and the questions and file choices (tests answer these).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

class QClipboard;
class QObject;
class QWidget;

namespace qd::app {

struct ReportAuditEvent
{
    QString action;
    QString studyUid;
    QString accession;
    QString patientId;
    QString modality;
    QString description;
    QString destination;
    bool success = false;
    QString detail;
    QString origin; // "sovra" for assistant saves, empty otherwise
};

// A question: the chosen button. `renamed` relabels buttons (button → text).
struct ReportQuestion
{
    QMessageBox::Icon icon = QMessageBox::Question;
    QString title;
    QString text;
    QString informative;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QList<QPair<QMessageBox::StandardButton, QString>> renamed;
};

struct ReportServices
{
    std::function<void(const ReportAuditEvent&)> audit;
    std::function<bool()> presentationMode;
    std::function<QString(const QString&)> demoPatientName;
    std::function<QString()> demoInstitutionName;
    std::function<void(QObject* owner, std::function<void()> callback)> onPresentationChange;
    // Whether the volume of a path that could not be written is short of space.
    std::function<bool(const QString& path)> lowDiskSpace;
    std::function<QString()> diskFullText;
    std::function<QString()> pdfFailedText;
    std::function<QClipboard*(QWidget* source)> clipboardFrom;
    std::function<void(const QString& line)> log;
    std::function<std::filesystem::path()> dataFolder;
    std::function<QMessageBox::StandardButton(QWidget* parent, const ReportQuestion& question)> ask;
    std::function<QString(QWidget* parent, const QString& caption, const QString& startPath,
                          const QString& filter, const QString& defaultSuffix)>
        savePath;
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> openPath;
    // The profile id of the current user ("local" without an account).
    std::function<QString()> userProfileId;
    // The profile of the learned corrections and the scrubber that cleans
    // what is learned; without a scrubber nothing is learned.
    std::function<QString()> learnedProfileId;
    std::function<QString(const QString& text, const QStringList& terms)> scrubIdentifiers;
    // The workstation's text style of a tone (1..7, other: the default colour),
    // a size in pixels (none when 0) and the bold flag.
    std::function<QString(int tone, int sizePx, bool bold)> labelStyle;
};

// The process-wide services, with working defaults (no audit, presentation
// mode off, message boxes and file dialogs of Qt).
ReportServices& reportServices();

// Shortcuts of the services.
QMessageBox::StandardButton askReport(QWidget* parent, const ReportQuestion& question);
void logReport(const QString& line);
QString reportLabelStyle(int tone, int sizePx, bool bold);
bool reportPresentationMode();

} // namespace qd::app
