#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the generated demo data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target gravemont
exec build/release/gravemont "$@"
