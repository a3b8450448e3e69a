// The whole start-up of the executable: MCP entry, report worker or the
// interactive workstation; returns the process exit status.
#pragma once

namespace qd::app {

int workstationMain(int& argc, char** argv);

} // namespace qd::app
