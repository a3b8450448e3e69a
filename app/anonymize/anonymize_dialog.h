// The "Anonimizar estudo" dialog and what its answer becomes: the options of
// the anonymiser, a patient ID of the patient's own, and the secret key of
// the UID remap kept in the data folder.
#pragma once

#include "dicom/anonymize/anonymize.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qd::app {

class AnonymizeDialog : public QDialog
{
    Q_OBJECT
public:
    // `patientId`: the ID the dialog offers (one per anonymised patient).
    AnonymizeDialog(const QString& patientId, QWidget* parent);

    // The answer as anonymiser options (name and ID trimmed; no key yet).
    qd::dicom::AnonymizeOptions options() const;
    bool toDatabase() const;

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* idEdit() const { return id_; }
    QCheckBox* datesBox() const { return dates_; }
    QCheckBox* descriptionsBox() const { return descriptions_; }
    QCheckBox* traitsBox() const { return traits_; }
    QRadioButton* folderButton() const { return folder_; }

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* id_ = nullptr;
    QCheckBox* dates_ = nullptr;
    QCheckBox* descriptions_ = nullptr;
    QCheckBox* traits_ = nullptr;
    QRadioButton* database_ = nullptr;
    QRadioButton* folder_ = nullptr;
};

// The secret key of the UID remap of anonymised copies: 32 random bytes made
// once per data folder and kept there, readable by the owner only ("" when
// it can be neither read nor made: the run then uses a key of its own).
QByteArray anonymizationKey(const QString& dataFolder);

// "ANON-" and ten hexadecimal digits keyed on the original patient ID: the
// same patient gets the same ID, different patients different ones, and the
// original cannot be found from it without the key.
QString anonymousPatientId(const QByteArray& key, const QString& originalId);

} // namespace qd::app
