// The template library window: the physician's report templates listed with
// those that fit the open exam first, edited, created, copied and deleted,
// imported from Word, text and library files and exported as Word, text or
// the whole library.
#pragma once

#include "report/templates/template_library.h"

#include <QDialog>

#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qd::app {

class ReportTemplateDialog : public QDialog
{
    Q_OBJECT
public:
    ReportTemplateDialog(std::filesystem::path templatesFolder, const QString& examDescription,
                         const QString& modality, QWidget* parent = nullptr);

    const modelo::Library& library() const { return library_; }
    bool editable() const { return editable_; }
    QListWidget* list() const { return list_; }
    QLabel* message() const { return message_; }
    // Adds the templates of a file (.docx, .txt, .md or a library .json) and
    // saves the library; false with the reason shown when nothing was added.
    bool importFile(const QString& path);
    bool exportSelected(const QString& path);
    bool exportAll(const QString& path);
    bool saveCurrent();

private:
    void fillList(const QString& selectId = {});
    void showTemplate(int row);
    QString currentId() const;
    bool commit(const modelo::Library& before);
    void say(const QString& text, bool problem);

    std::filesystem::path folder_;
    QString description_;
    QString modality_;
    modelo::Library library_;
    bool editable_ = false;
    QListWidget* list_ = nullptr;
    QLabel* suggestion_ = nullptr;
    QLabel* message_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* modalityBox_ = nullptr;
    QLineEdit* keywords_ = nullptr;
    QLineEdit* exams_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QList<QPushButton*> editButtons_;
};

} // namespace qd::app
