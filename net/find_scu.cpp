// One bounded C-FIND association.
#include "net/find_scu.h"

#include "net/association.h"
#include "net/dimse_text.h"

namespace qd::net::detail {

OFCondition FindScu::handleFINDResponse(const T_ASC_PresentationContextID presID, QRResponse* response,
                                        OFBool& waitForNextResponse)
{
    const OFCondition cond = DcmSCU::handleFINDResponse(presID, response, waitForNextResponse);
    if (response == nullptr)
        return cond;
    lastStatus = response->m_status;
    // Answers that arrive after the C-CANCEL are dropped: the list is full.
    if (response->m_dataset != nullptr && !limitReached) {
        decodeToUtf8(*response->m_dataset);
        if (onAnswer && onAnswer(*response->m_dataset))
            ++records;
        if (limit > 0 && records >= limit && waitForNextResponse) {
            limitReached = true;
            sendCANCELRequest(presID);
        }
    }
    return cond;
}

FindRun runFind(FindScu& scu, const LocalAe& local, const Node& node, const char* sopClass,
                DcmDataset& identifier, const std::string& notAcceptedText)
{
    FindRun run;
    setupScu(scu, local, node);
    scu.addPresentationContext(sopClass, transferSyntaxes(false));
    Result connected = connect(scu);
    if (!connected.ok) {
        run.failure = connected;
        return run;
    }
    const T_ASC_PresentationContextID presId = scu.findPresentationContextID(sopClass, "");
    if (presId == 0) {
        scu.releaseAssociation();
        run.failure = Result{false, notAcceptedText, {}};
        return run;
    }
    // Answers are handled one by one and not kept by the toolkit, so memory
    // stays bounded whatever the server sends.
    run.sendCondition = scu.sendFINDRequest(presId, &identifier, nullptr);
    if (run.sendCondition.good())
        scu.releaseAssociation();
    else
        scu.abortAssociation();
    return run;
}

} // namespace qd::net::detail
