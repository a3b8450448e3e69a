#!/usr/bin/env bash
# Sets up, builds, writes the sample study and starts the workstation on it.
# Without a display it runs under Xvfb and saves the window as a PNG.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$QD_ROOT/tools/build.sh"

samples="$QD_BUILD/amostras"
if [ ! -f "$samples/.qd-samplegen" ]; then
  "$QD_BUILD/bin/qd-samplegen" --out "$samples" --set sample
fi
study="$samples/CT"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$QD_BUILD/bin/orvane-pro" "$study" "$@"
fi
png="${QD_JANELA_PNG:-$QD_BUILD/janela.png}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
echo "run: no display; starting under Xvfb and saving the window to $png"
status=0
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  "$QD_BUILD/bin/orvane-pro" --snapshot "$png" "$study" "$@" || status=$?
if [ -s "$png" ]; then echo "run: window saved to $png"; fi
exit $status
