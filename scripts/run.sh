#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ -x build/default/app/game ]; then
  exec build/default/app/game "$@"
fi
exec build/default/engine/testing/engine_demo "$@"
