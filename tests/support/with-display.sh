#!/usr/bin/env bash
# Runs a test program on an X display with Mesa's OpenGL: the shared Xvfb
# that tools/test.sh started (QD_TEST_DISPLAY), else a private one.
set -u
if [ -n "${QD_TEST_DISPLAY:-}" ]; then
  export DISPLAY="$QD_TEST_DISPLAY"
  export QT_QPA_PLATFORM=xcb
  exec "$@"
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$@"
