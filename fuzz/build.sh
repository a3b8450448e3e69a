#!/bin/sh
# Builds the header fuzz target with clang's libFuzzer, apart from the main
# build. Usage: fuzz/build.sh [output-folder]   (default: build-fuzz)
# Run: <out>/header_fuzz -max_total_time=600 -max_len=65536 <work-corpus> fuzz/corpus/header
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
CXX=${CXX:-clang++}
sources="$root/dicom/series_info.cpp $(ls "$root"/dicom/text/*.cpp "$root"/dicom/calibration/*.cpp \
  "$root"/dicom/header/*.cpp "$root"/dicom/scan/*.cpp)"
# shellcheck disable=SC2086
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" -pthread \
  $sources "$here/header_fuzz.cpp" \
  -ldcmdata -loflog -lofstd -lz \
  -o "$out/header_fuzz"
echo "$out/header_fuzz"
