// Series fetch order (see series_order.h).
#include "net/series_order.h"

namespace qd::net {
namespace {

bool starred(const std::string& description)
{
    const auto first = description.find_first_not_of(" \t");
    return first != std::string::npos && description[first] == '*';
}

} // namespace

std::vector<std::size_t> seriesFetchOrder(const std::vector<std::pair<int, std::string>>& series)
{
    std::vector<std::size_t> order;
    if (series.empty())
        return order;
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < series.size(); ++i) {
        const bool a = starred(series[i].second);
        const bool b = starred(series[chosen].second);
        if (a != b) {
            if (a)
                chosen = i;
        } else if (series[i].first < series[chosen].first) {
            chosen = i;
        }
    }
    order.push_back(chosen);
    for (std::size_t i = 0; i < series.size(); ++i)
        if (i != chosen)
            order.push_back(i);
    return order;
}

} // namespace qd::net
