// The order in which the series of a study are fetched: one series the
// radiologist most likely opens first, then the others as listed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qd::net {

// (series number, description) per series, in listing order. The chosen
// series starts as the first; a later one replaces it when its description
// begins with "*" (after blanks) and the chosen one's does not, or, when both
// agree on the star, when its number is lower. The result is the chosen
// position followed by every other position in ascending order.
std::vector<std::size_t> seriesFetchOrder(const std::vector<std::pair<int, std::string>>& series);

} // namespace qd::net
