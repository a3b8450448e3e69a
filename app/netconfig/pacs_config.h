// The workstation's DICOM network configuration (own AE, receiver switch and
// remote nodes) as kept in the settings group "pacs", with each node's web
// credential in the secret vault under a name tied to the node's address.
#pragma once

#include "net/local_ae.h"
#include "net/node.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qd::app {

// Begins with the three fields of the local AE, so it can be passed wherever
// a qd::net::LocalAe is expected.
struct PacsConfig : qd::net::LocalAe
{
    PacsConfig();
    bool listen = true; // run the storage receiver; false by default under QD_DATA_DIR
    // The receiver accepts only the configured nodes (AE title and address);
    // off, any station may send and the PACS panel says so.
    bool receiveOnlyFromNodes = false;
    std::vector<qd::net::Node> nodes;

    const qd::net::LocalAe& local() const { return *this; }
    qd::net::LocalAe& local() { return *this; }
};

// The only reader and the only writer of the keys of the group "pacs".
// Loading never fails (absent keys take the defaults) and moves plain
// credentials found in the settings into the vault.
PacsConfig loadPacsConfig();
// Writes the whole configuration; false when a non-empty credential could
// not be stored in the vault (it then holds for this run only).
bool savePacsConfig(const PacsConfig& config);
// The vault warning raised while loading, once per run (then cleared).
QString takePacsVaultWarning();

// host + "|" + DICOMweb URL: where a node's credential is sent.
QString nodeWebKey(const QString& host, const QString& wadoUrl);
// The vault names of the nodes' credentials, in list order. A name follows
// the node's address (AE title, host and DICOMweb URL), never its position,
// so reordering or removing nodes can never hand one node's credential to
// another server; identical addresses are told apart by their occurrence.
QStringList nodeVaultNames(const std::vector<qd::net::Node>& nodes);
// Stores a credential under a vault name; true only when read back equal.
bool saveNodeWebAuth(const QString& vaultName, const QString& credential);

} // namespace qd::app
