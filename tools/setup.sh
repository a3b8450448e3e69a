#!/usr/bin/env bash
# Installs, without questions and idempotently, every Debian 12 package that the
# build, the workstation and the tests need. Safe to run again at any time.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build ccache g++ pkg-config git clang-format
  # Qt 5.15 (written in the Qt 6-compatible subset)
  qtbase5-dev libqt5opengl5-dev libqt5websockets5-dev libqt5texttospeech5-dev
  qtmultimedia5-dev libqt5svg5-dev qttools5-dev-tools qttranslations5-l10n
  # VTK 9 with its Qt widget
  libvtk9-dev libvtk9-qt-dev
  # DICOM, storage, crypto, compression, JPEG 2000
  libdcmtk-dev dcmtk libsqlite3-dev libssl-dev zlib1g-dev libopenjp2-7-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
  python3-pydicom orthanc orthanc-dicomweb poppler-utils zip unzip
  # peers for the side-by-side benchmarks, and clang for the fuzz targets
  dcm2niix libopenjp2-tools clang libclang-rt-14-dev
  # archive tools that open ZIP, 7z, tar and RAR studies
  libarchive-tools 7zip unar
  # interface fonts bundled into the resources
  fonts-inter
  # symbols of interface texts that neither Inter nor DejaVu draw (the "ⓘ"
  # of the message pills)
  fonts-symbola
  # report PDF fonts (Noto Sans regular and bold, Noto Sans Math), bundled
  # into the report resources; patient names and other DICOM texts in other
  # scripts, for the lists and the image overlays: Arabic and Hebrew (Noto),
  # Chinese, Japanese (half-width katakana included) and Korean (WenQuanYi
  # Micro Hei, one compact file)
  fonts-noto-core fonts-wqy-microhei
  # Brazilian Portuguese locale: number parsing is tested under it
  locales
)

# The tests also run under pt_BR.UTF-8 (decimal comma): make sure it exists.
ensure_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    local SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  echo "setup: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# Debian starts the packaged Orthanc as a system service on port 4242/8042; the
# tests run their own servers on free ports, so the system one is not needed.
if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet orthanc 2>/dev/null; then
  $SUDO systemctl stop orthanc || true
fi
ensure_locale
echo "setup: done"
