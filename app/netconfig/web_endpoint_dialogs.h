// The two small per-node dialogs of the network settings: the DICOMweb
// endpoint (address, authentication, parallel downloads, a test) and the
// WADO-URI endpoint (path, port, HTTPS, user and password). They change only
// the properties "url", "auth" and "parallel" of the row's web button.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qd::app {

class PacsSettingsDialog;

void editDicomWebSettings(PacsSettingsDialog* dialog, QPushButton* button);
void editWadoSettings(PacsSettingsDialog* dialog, QPushButton* button);

// The credential of the authentication form: "user:password", "Bearer
// token" or empty.
QString composeWebAuth(const QComboBox* kind, const QLineEdit* user, const QLineEdit* password,
                       const QLineEdit* token);
QString composeWadoUrl(const QLineEdit* path, const QCheckBox* https, const QString& host,
                       const QSpinBox* port);
void updateWadoSummary(QLabel* summary, const QString& aeTitle, int dicomPort, const QString& wadoUrl);

} // namespace qd::app
