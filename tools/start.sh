#!/usr/bin/env bash
# Installs what is missing, builds the program and the station simulator (Release) and starts
# the program in the current folder, where it keeps terminal.txt and the traffic logs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  bash tools/install-deps.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j"$(nproc)" --target tarvela tarvela-sim
)
exec "$root/build/release/src/tarvela" "$@"
