#!/usr/bin/env bash
# Installs what is missing, builds Quillmaze in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target quillmaze -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
Quillmaze is built (build/release/src/quillmaze), but it needs a display to run and none is set
(DISPLAY and WAYLAND_DISPLAY are empty). To run it on a virtual display:

  xvfb-run -s "-screen 0 1024x768x24" build/release/src/quillmaze
MSG
  exit 0
fi
exec build/release/src/quillmaze "$@"
