#!/bin/sh
# Runs a fuzz target once over its kept corpus and over the full-size
# regression seeds (written here by make_seeds.py): a check of seconds that
# fails on any crash, sanitizer report, leak or memory beyond the limit.
# Usage: replay.sh FUZZER CORPUS WORK-FOLDER
set -eu
fuzzer=$1 corpus=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/regression" "$work/artifacts"
python3 "$here/make_seeds.py" "$work/regression"
# -runs=0: every input once, no mutation; nothing is added to the corpus.
exec "$fuzzer" -runs=0 -rss_limit_mb=1024 -timeout=60 -artifact_prefix="$work/artifacts/" \
  "$corpus" "$work/regression"
