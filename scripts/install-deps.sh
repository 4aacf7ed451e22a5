#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quillmaze need, when any is
# missing. Uses apt-get as root, or through sudo when that is available.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  # qt6-multimedia-dev brings libqt6multimedia6, whose audio output speaks PulseAudio itself
  # (through libpulse0; PipeWire desktops serve it too): no plugin package is needed for sound.
  qt6-base-dev qt6-multimedia-dev libgl-dev
  fonts-liberation2
  googletest libgtest-dev libbenchmark-dev
  # The fuzz harnesses are built with clang's libFuzzer and sanitizers (scripts/test.sh).
  clang-14 libclang-rt-14-dev
  # The test command checks the sources' layout against .clang-format.
  clang-format-14
  xvfb xauth xclip poppler-utils
  # The install test validates the desktop entry and the AppStream metainfo, asks the desktop's
  # tools (xdg-mime, through File::MimeInfo) for the type of a puzzle without its extension,
  # reads the manual page with man, and loads the completions as bash, fish and zsh do.
  desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl man-db
  bash-completion fish zsh
  # The package test: CPack's DEB generator needs file to find the program to split the debug
  # symbols from; lintian judges the packages.
  file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
