// What every DICOM service of the network layer shares: the transfer-syntax
// lists, the association set-up, the texts of failed associations and DIMSE
// statuses, AE title cleaning and the verification service (C-ECHO).
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/result.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/ofcond.h>
#include <dcmtk/ofstd/oflist.h>
#include <dcmtk/ofstd/ofstring.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DcmSCU;

namespace qd::net {

// Largest PDU this side receives, on every association.
inline constexpr std::uint32_t kMaxReceivePdu = 131072;

// Ordered transfer syntax UIDs: the three uncompressed ones, or the ten
// compressed ones first and then the three uncompressed.
OFList<OFString> transferSyntaxes(bool full);

// The preferred-syntax choices of a node (key, label), in display order.
const std::vector<std::pair<std::string, std::string>>& transferSyntaxChoices();

// An AE title as the wire takes it: printable ASCII without backslash, outer
// spaces trimmed, at most 16 bytes.
std::string cleanAeTitle(std::string_view text);

// Process-wide settings every association relies on, made once before the
// first one: small DIMSE messages (commands, responses) leave at once
// instead of waiting for the peer's delayed acknowledgement (the toolkit
// keeps Nagle's algorithm on unless TCP_NODELAY says otherwise, which costs
// about 90 ms per object on a loopback or LAN link). An explicit TCP_NODELAY
// in the environment is respected. (dcmnet itself ignores SIGPIPE, so a peer
// that closes mid-write cannot end the process.)
void prepareNetwork();

// Calling and called AE, peer address, time-outs, non-blocking DIMSE and the
// PDU size; call before adding presentation contexts.
void setupScu(DcmSCU& scu, const LocalAe& local, const Node& node);

// initNetwork and negotiateAssociation; ok with empty texts on success.
Result connect(DcmSCU& scu);

// The sentence for a failed negotiation (never ok).
Result associationFailure(const OFCondition& condition);

// The condition's own text, or "erro de rede" when it has none.
std::string conditionText(const OFCondition& condition);

// Description of a failure status; empty for success, pending and warnings.
std::string statusText(std::uint16_t status);

// C-ECHO: "Conexão OK (N ms)" or the failure sentence.
Result echo(const LocalAe& local, const Node& node);

} // namespace qd::net
