#!/usr/bin/env bash
# The layer rules of the architecture guide, checked over the sources: which
# folder may include which, that namespaces follow folders, that engine
# folders take no widgets, and that helpers do not reach back into the main
# window. Quick (grep and awk over the tracked sources); tools/test.sh runs it
# before the tests, and it runs alone: bash tools/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# --- The table of who may include whom -------------------------------------
# A layer is a top-level folder, except two: measure/ splits into its engines
# (measure/engine/, measure/<domain>/engine/: the slice view measures with
# them, so they sit below view/) and its stations (measure/<domain>/station/),
# and report/widgets/ with report/editor/ (the report dialogs and window,
# their own target) sits above the report engines. A layer may always include its own headers.
declare -A MAY_USE=(
  [platform]=""
  [dicom]="platform"
  [db]="dicom platform"
  [measure-engine]="dicom platform"
  [view]="measure-engine dicom platform"
  [net]="db dicom platform"
  [secure]="platform"
  [report]="db dicom platform"
  [report-widgets]="report ui db dicom platform"
  [ai]="secure report view measure-engine db dicom platform"
  [measure-station]="measure-engine view report report-widgets ui db dicom platform"
  [dashboards]="ai measure-station measure-engine report report-widgets net secure view ui db dicom platform"
  [teaching]="ai measure-station measure-engine report report-widgets net secure view ui db dicom platform"
  [ui]=""
  [app]="*"
  [tools]=""
)
# The product folders, lowest first, and the engine folders that take no Qt
# Widgets, no OpenGL and no VTK rendering (their targets link neither).
FOLDERS="platform dicom db view net secure report ai measure dashboards teaching ui app tools"
HEADLESS="platform dicom db measure-engine net report"

# --- Known exceptions (keep this list short; each says why) ----------------
# Namespace exceptions: "folder-prefix namespace".
NAMESPACE_EXCEPTIONS=(
  # The report PDF writer and its document pieces, stores and dialogs carry
  # the qd::app names the stations call them by (qd::app::writeReportPdf from
  # measure/<domain>/station/, which may not include app/); their Qt
  # translation contexts carry the same names.
  "report/ qd::app"
  # Shared widget styling (qd::ui) stays beside the theme mode, which still
  # needs the main window; it moves to ui/ when the theme mode no longer does.
  "app/theme/ qd::ui"
)
# Files outside the window's own folder (and the start-up that makes the
# window) that still include main_window.h: the report room still holds the
# window itself rather than a host interface. A file listed here that no
# longer reaches back is reported so the entry can go.
WINDOW_REACHES=(
  app/report/report_room.cpp
)

# --- The checks --------------------------------------------------------------
layer_of() {
  case "$1" in
    measure/*/station/*) layer=measure-station ;;
    measure/*) layer=measure-engine ;;
    report/widgets/* | report/editor/*) layer=report-widgets ;;
    *) layer=${1%%/*} ;;
  esac
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -E "^($(echo $FOLDERS | tr ' ' '|'))/" || true)
else
  mapfile -t files < <(find $FOLDERS -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
fi

failures=0
fail() {
  echo "check-layers: $*" >&2
  failures=$((failures + 1))
}

qt_widgets_dir=$(ls -d /usr/include/*/qt5/QtWidgets /usr/include/qt5/QtWidgets 2>/dev/null | head -1 || true)
widget_headers=" QtWidgets QVTKOpenGLNativeWidget QOpenGLWidget "
if [ -n "$qt_widgets_dir" ]; then
  widget_headers+=" $(ls "$qt_widgets_dir" | grep -E '^Q[A-Za-z]+$' | tr '\n' ' ') "
fi
# VTK's rendering modules: anything that draws or needs a render window.
vtk_rendering='^vtk([A-Za-z0-9]*(Actor|Mapper|Renderer|RenderWindow|Interactor|Camera|Light|Picker)|Render|OpenGL|Prop|Volume(Property|RayCast)|Text(Actor|Property)|ImageSlice|ImageProperty|ImageStack|Coordinate|WindowToImage|GenericOpenGL|SmartVolume|GPUVolume)'

# One pass over every include line: "file:#include ...".
while IFS= read -r hit; do
  f=${hit%%:*}
  line=${hit#*:}
  layer_of "$f"
  from=$layer
  if [[ "$line" == '#include "'* ]]; then
    inc=${line#*\"}
    inc=${inc%\"*}
    top=${inc%%/*}
    [[ " $FOLDERS " == *" $top "* ]] || continue
    layer_of "$inc"
    to=$layer
    [ "$to" = "$from" ] && continue
    allowed=" ${MAY_USE[$from]-} "
    [ "$allowed" = " * " ] && continue
    [[ "$allowed" == *" $to "* ]] || fail "$f includes $inc: $from may not use $to"
  elif [[ " $HEADLESS " == *" $from "* ]]; then
    h=${line#*<}
    h=${h%>*}
    h=${h%.h}
    if [[ "$widget_headers" == *" $h "* ]] || [[ "$h" =~ $vtk_rendering ]]; then
      fail "$f includes <${line#*<}: $from is an engine folder (no widgets, no rendering)"
    fi
  fi
done < <(grep -HE '^#include ("[a-z_]+/|<(Q|vtk)[A-Za-z0-9]*(\.h)?>)' "${files[@]}" || true)

# Namespaces follow folders: qd::<folder> in <folder>/, qd::measure in
# measure/engine/, qd::measure::<domain> in measure/<domain>/engine/. A
# namespace block that only declares names ahead (class X; struct Y;) is no
# room of its own. A domain's stations may carry any namespace.
while IFS=$'\t' read -r f ns; do
  case "$f" in measure/*/station/*) continue ;; esac
  skip=0
  for ex in "${NAMESPACE_EXCEPTIONS[@]}"; do
    prefix=${ex% *}
    exns=${ex#* }
    [[ "$f" == "$prefix"* && ( "$ns" == "$exns" || "$ns" == "$exns::"* ) ]] && skip=1
  done
  [ $skip = 1 ] && continue
  top=${f%%/*}
  IFS=: read -r _ _ first _ second _ <<<"$ns"
  if [ "$top" = measure ]; then
    rest=${f#measure/}
    sub=${rest%%/*}
    if [ "$first" != measure ]; then
      fail "$f defines $ns: measure/ holds qd::measure"
    elif [ "$sub" = engine ]; then
      [ -z "$second" ] || fail "$f defines $ns: measure/engine/ holds qd::measure, qd::measure::$second belongs in measure/$second/engine/"
    elif [ "$second" != "$sub" ]; then
      fail "$f defines $ns: measure/$sub/ holds qd::measure::$sub"
    fi
  elif [ "$first" != "$top" ]; then
    fail "$f defines $ns: $top/ holds qd::$top"
  fi
done < <(awk '
  FNR == 1 { ns = "" }
  /^namespace qd(::[a-z_]+)* \{/ { ns = $2; defines = 0; next }
  ns != "" && /^}/ { if (defines) print FILENAME "\t" ns; ns = ""; next }
  ns != "" {
    line = $0
    sub(/\/\/.*/, "", line)
    if (line ~ /^[ \t]*$/) next
    if (line ~ /^(class|struct|enum class|enum) [A-Za-z_][A-Za-z_0-9]*( : [a-z:_0-9]+)?;[ \t]*$/) next
    defines = 1
  }' "${files[@]}")

# Helpers never reach back into the window that owns them.
while IFS= read -r f; do
  case "$f" in app/mainwindow/* | app/startup/*) continue ;; esac
  known=0
  for k in "${WINDOW_REACHES[@]}"; do [ "$k" = "$f" ] && known=1; done
  [ $known = 1 ] || fail "$f includes app/mainwindow/main_window.h: a helper talks to the window through a host interface, a signal or a std::function"
done < <(grep -lE '^#include "app/mainwindow/main_window.h"' "${files[@]}" || true)
for k in "${WINDOW_REACHES[@]}"; do
  if [ -f "$k" ] && ! grep -q '^#include "app/mainwindow/main_window.h"' "$k"; then
    echo "check-layers: note: $k no longer includes main_window.h; drop it from WINDOW_REACHES" >&2
  fi
done

if [ $failures -gt 0 ]; then
  echo "check-layers: $failures rule(s) broken (see the table in tools/check-layers.sh and the guide's Layers)" >&2
  exit 1
fi
echo "check-layers: ${#files[@]} files follow the layer table"
