// Internal: one C-FIND association whose answers are turned into records as
// they arrive, bounded by a limit after which a C-CANCEL ends the search.
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/result.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/scu.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace qd::net::detail {

class FindScu : public DcmSCU
{
public:
    // Called for every answer that carries a dataset (already converted to
    // UTF-8); returns true when the answer became a record.
    std::function<bool(DcmDataset& answer)> onAnswer;
    std::size_t limit = 0; // 0: no limit

    std::size_t records = 0;
    bool limitReached = false;
    Uint16 lastStatus = 0; // status of the last response, 0 when none came

protected:
    OFCondition handleFINDResponse(const T_ASC_PresentationContextID presID, QRResponse* response,
                                   OFBool& waitForNextResponse) override;
};

struct FindRun
{
    std::optional<Result> failure; // association failed or the SOP class was refused
    OFCondition sendCondition;     // of sendFINDRequest
};

// setupScu, one context for sopClass with the uncompressed list, connect,
// the request, then release (abort after a failed exchange).
FindRun runFind(FindScu& scu, const LocalAe& local, const Node& node, const char* sopClass,
                DcmDataset& identifier, const std::string& notAcceptedText);

} // namespace qd::net::detail
