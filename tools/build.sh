#!/usr/bin/env bash
# Sets up the machine (Debian 12 packages) and builds everything.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$QD_ROOT/tools/setup.sh"
cmake -S "$QD_ROOT" -B "$QD_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$QD_BUILD" -- -j"$(nproc)"
