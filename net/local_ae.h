// The workstation's own DICOM application entity: its AE title, the port of
// its storage listener and the time-out of every association.
#pragma once

#include <string>

namespace qd::net {

// The network configuration begins with these three fields in this order, so
// it can be passed wherever a LocalAe is expected.
struct LocalAe
{
    std::string aeTitle = "ORVANE"; // calling AE, C-MOVE destination, listener AE
    int port = 11112;               // TCP port of the storage listener
    int timeout = 30;               // seconds: connection, ACSE and DIMSE time-outs
};

} // namespace qd::net
