#!/usr/bin/env bash
# Builds and runs every test: the default preset, then the sanitizer preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CTEST_OUTPUT_ON_FAILURE=1
cmake --workflow --preset default
cmake --workflow --preset asan
