#!/usr/bin/env bash
# Runs clang-tidy (the project's .clang-tidy) over the compile commands of
# build/. The build precompiles headers with g++, which clang cannot read, so
# the commands are copied without them first.
#   bash tools/tidy.sh                       every check of .clang-tidy
#   bash tools/tidy.sh -checks='-*,readability-identifier-naming' 'view/'
# Further arguments go to run-clang-tidy (a check list, -fix, file patterns).
set -euo pipefail
source "$(dirname "$0")/env.sh"
[ -f "$QD_BUILD/compile_commands.json" ] || { echo "tidy: build first (bash tools/build.sh)" >&2; exit 1; }
db="$QD_BUILD/tidy"
mkdir -p "$db"
python3 - "$QD_BUILD/compile_commands.json" "$db/compile_commands.json" "$QD_BUILD/" <<'EOF'
import json, re, sys
entries = []
for e in json.load(open(sys.argv[1])):
    # Generated sources (moc, resources) are not ours to name.
    if e["file"].startswith(sys.argv[3]):
        continue
    e["command"] = re.sub(r"-include \S+cmake_pch\.hxx", "", e["command"]).replace("-Winvalid-pch", "")
    entries.append(e)
json.dump(entries, open(sys.argv[2], "w"), indent=1)
EOF
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
exec "$tidy" -p "$db" -j "${QD_TIDY_JOBS:-8}" -quiet "$@"
