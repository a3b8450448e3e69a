// The DICOM tag browser: every element of one image file of a series as a
// tree (sequences nest their items), stepping through the series, a filter
// on tag, name or value, and an audited copy of the selected rows.
#pragma once

#include "app/audit/audit.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace qd::app {

class TagBrowserDialog : public QDialog
{
    Q_OBJECT
public:
    // `paths`: the series' image files in image order (UTF-8); the dialog
    // starts on image startIndex + 1 (the first when negative, the last when
    // beyond the series).
    TagBrowserDialog(const QStringList& paths, int startIndex, QWidget* parent);

    // Fills the tree from image `index` (0-based); outside the series the
    // tree stays empty.
    void showImage(int index);
    // Hides the rows that match neither the filter nor have a matching child.
    void applyFilter();
    // The selected rows as tab-separated lines on the clipboard, audited.
    void copySelected();
    // The exam the copies are recorded against.
    void setAuditObject(const audit::Object& object);

    QTreeWidget* tree() const { return tree_; }
    QSpinBox* imageSpin() const { return imageSpin_; }
    QLineEdit* filterEdit() const { return filterEdit_; }
    QLabel* pathLabel() const { return pathLabel_; }

private:
    QStringList paths_;
    QSpinBox* imageSpin_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLineEdit* filterEdit_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    audit::Object auditObject_;
};

} // namespace qd::app
