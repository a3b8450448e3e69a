// The MCP entry of the executable.
#include "ai/mcp/mcp_entry.h"

#include <cstring>

namespace qd::ai {

bool isMcpCall(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--mcp") == 0)
            return true;
    return false;
}

int mcpMain(int, char**)
{
    return 2;
}

} // namespace qd::ai
