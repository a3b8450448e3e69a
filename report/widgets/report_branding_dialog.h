// The dialog "Modelo dos laudos em PDF": the clinic's name, address and logo,
// the physician with CRM and RQE, the footer line and the signature line of
// every report PDF, with a preview of the top of page 1.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qd::app {

class ReportBrandingDialog : public QDialog
{
    Q_OBJECT
public:
    // Filled from the current settings; run it with exec(). "Salvar" saves.
    explicit ReportBrandingDialog(QWidget* parent = nullptr);

    // Repaints the preview from the clinic, address and logo fields.
    void updatePreview();
    // Saves the fields into the settings and accepts the dialog.
    void save();

private:
    QLineEdit* clinic_;
    QLineEdit* address_;
    QLineEdit* logoPath_;
    QLineEdit* physician_;
    QLineEdit* crm_;
    QLineEdit* rqe_;
    QLineEdit* footer_;
    QCheckBox* signatureLine_;
    QLabel* preview_;
};

} // namespace qd::app
