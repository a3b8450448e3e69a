// The network settings dialog: own AE title, port, time-out and receiver
// switch, and the table of remote nodes with their retrieve method, syntaxes
// and web endpoint, each testable on a worker thread. It writes nothing: the
// PACS panel saves what config() returns once the dialog is accepted.
#pragma once

#include "app/netconfig/pacs_config.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qd::app {

// Trimmed, cut to 16 characters, without backslashes and without anything
// outside printable ASCII (an AE title is at most 16 bytes on the wire).
QString cleanAeTitle(const QString& text);
// "Configurar…" for an address without a host; else host or host:port.
QString webButtonText(const QString& url);

class PacsSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { Name, AeTitle, Host, Port, Method, Syntax, SendSyntax, Web, LocalAe, ColumnCount };
    enum MethodIndex { Move = 0, Get = 1, WadoRs = 2, WadoUri = 3 };

    explicit PacsSettingsDialog(const PacsConfig& config, QWidget* parent = nullptr);

    PacsConfig config() const;
    qd::net::Node nodeAt(int row) const;
    void addNodeRow(const qd::net::Node& node);
    bool validateRows();
    void testConnection();

    QTableWidget* nodeTable() const { return table_; }
    QPushButton* testButton() const { return test_; }
    int timeoutSeconds() const;
    void setTimeoutSeconds(int seconds);
    // The row whose web button this is; -1 when none.
    int rowOfWebButton(const QWidget* button) const;
    QComboBox* methodCombo(int row) const;
    QComboBox* sendSyntaxCombo(int row) const;
    QPushButton* webButton(int row) const;

private:
    void onAccept();
    void addDefaultRow();
    void openEndpointDialog(QPushButton* button, bool wado);

    QLineEdit* aeTitle_ = nullptr;
    QSpinBox* port_ = nullptr;
    QSpinBox* timeout_ = nullptr;
    QCheckBox* listen_ = nullptr;
    QCheckBox* onlyNodes_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* test_ = nullptr;
};

} // namespace qd::app
