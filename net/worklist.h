// Modality Worklist C-FIND: the scheduled exams of a worklist provider,
// sorted for display.
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/query.h"
#include "net/result.h"
#include "net/worklist_item.h"

#include <cstddef>
#include <vector>

namespace qd::net {

// The list is cleared first and holds the exams sorted by scheduled date,
// time and patient name (byte-wise).
Result findWorklist(const LocalAe& local, const Node& node, const WorklistQuery& query,
                    std::vector<WorklistItem>& items, std::size_t maxAnswers = kMaxFindAnswers);

} // namespace qd::net
