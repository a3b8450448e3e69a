# Sourced by the project's scripts: build folder and compiler cache settings.
# The cache lives outside the clone, so fresh clones (CI) reuse it.
QD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QD_BUILD="${QD_BUILD:-$QD_ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvane-pro/ccache}"
export CCACHE_BASEDIR="$QD_ROOT"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_NOHASHDIR=1
