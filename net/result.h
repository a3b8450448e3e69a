// The outcome of every network operation: success or failure with one
// Portuguese sentence for the user.
#pragma once

#include <string>

namespace qd::net {

struct Result
{
    bool ok = false;
    std::string message; // UTF-8, for success and failure alike
    std::string detail;  // left empty by the network layer; callers may fill it
};

} // namespace qd::net
