#!/usr/bin/env bash
# Sets up, builds and runs every test. One Xvfb serves the tests that draw
# with OpenGL; the others use Qt's offscreen platform.
set -euo pipefail
source "$(dirname "$0")/env.sh"
start=$(date +%s)
bash "$QD_ROOT/tools/build.sh"

# A private runtime folder (sockets), private data, settings, cache and log
# folders (tests never touch the user's own), and a display shared by the
# drawing tests.
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime/run"
export XDG_DATA_HOME="$runtime/data" XDG_CONFIG_HOME="$runtime/config"
export XDG_CACHE_HOME="$runtime/cache" XDG_STATE_HOME="$runtime/state"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export QD_TEST_DISPLAY=":$n"; break
  fi
  xvfb_pid=""
done
[ -n "${QD_TEST_DISPLAY:-}" ] || echo "test: no shared Xvfb; OpenGL tests start their own"

cd "$QD_BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
echo "test: done in $(( $(date +%s) - start )) s"
