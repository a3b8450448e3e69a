// The MCP entry of the executable ("--mcp").
#pragma once

namespace qd::ai {

// Recognised anywhere from the second argument on.
bool isMcpCall(int argc, char** argv);
// Runs the MCP entry; returns the process exit status (2: not offered).
int mcpMain(int argc, char** argv);

} // namespace qd::ai
