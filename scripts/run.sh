#!/usr/bin/env bash
# Installs what is missing, builds Quillmaze in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target quillmaze -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display to start the program on: show what it makes instead, from an example puzzle.
  cmake --build build/release --target qm_examples -j"$(nproc)"
  example=build/release/src/Puzzles/Animals.qmz
  out=build/release/quillmaze-example
  build/release/src/quillmaze print "$example" -o "$out.pdf" --seed 1
  build/release/src/quillmaze print "$example" -o "$out-solution.pdf" --seed 1 --solution
  build/release/src/quillmaze render "$example" -o "$out.png" --seed 1
  cat <<MSG
Quillmaze is built (build/release/src/quillmaze). No display is set (DISPLAY and WAYLAND_DISPLAY
are empty), so instead of the window it made, from the example puzzle $example:

  $out.pdf            the printed puzzle
  $out-solution.pdf   its solution
  $out.png            the play area as the program shows it

To run the program itself on a virtual display:

  xvfb-run -s "-screen 0 1024x768x24" build/release/src/quillmaze
MSG
  exit 0
fi
exec build/release/src/quillmaze "$@"
