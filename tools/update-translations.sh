#!/usr/bin/env bash
# Refreshes resources/traducoes/*.ts from the program's sources (lupdate): new
# texts come in unfinished, texts gone from the code are dropped. Then fill the
# entries it lists (a text editor or Qt Linguist) and build again.
set -euo pipefail
source "$(dirname "$0")/env.sh"
if [ ! -f "$QD_BUILD/CMakeCache.txt" ]; then
  cmake -S "$QD_ROOT" -B "$QD_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$QD_BUILD" --target update-translations
