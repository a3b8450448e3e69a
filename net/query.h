// Study Root C-FIND at the STUDY, SERIES and IMAGE levels, and the choice of
// the series a local copy of a study lacks.
#pragma once

#include "net/local_ae.h"
#include "net/node.h"
#include "net/remote_study.h"
#include "net/result.h"
#include "net/study_query.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace qd::net {

// Answers kept per query. Once reached, a C-CANCEL ends the search and the
// message tells the user to narrow it.
inline constexpr std::size_t kMaxFindAnswers = 2000;
inline constexpr std::size_t kMaxImageAnswers = 100000;

// The list is cleared first, then holds the studies in the server's order.
Result findStudies(const LocalAe& local, const Node& node, const StudyQuery& query,
                   std::vector<RemoteStudy>& studies, std::size_t maxAnswers = kMaxFindAnswers);

// The series of one study, in the server's order (list cleared first).
Result findSeries(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                  std::vector<RemoteSeries>& series, std::size_t maxAnswers = kMaxFindAnswers);

// The SOP Instance UIDs of one series ordered by Instance Number (stable),
// appended to the list.
Result findImages(const LocalAe& local, const Node& node, const std::string& studyInstanceUid,
                  const std::string& seriesInstanceUid, std::vector<std::string>& sopInstanceUids,
                  std::size_t maxAnswers = kMaxImageAnswers);

// Series UIDs to retrieve, in list order: those missing locally, with no
// local image, or with fewer local images than the server reports.
std::vector<std::string> seriesToComplete(const std::vector<RemoteSeries>& series,
                                          const std::map<std::string, std::int32_t>& localCounts);

} // namespace qd::net
