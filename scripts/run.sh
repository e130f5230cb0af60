#!/usr/bin/env bash
# Builds Quillmarch and starts the engine; any arguments go to the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null || [ ! -e /usr/include/gtest/gtest.h ]; then
  apt-get update && apt-get install -y cmake g++ libgtest-dev
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target quillmarch >/dev/null
exec ./build/quillmarch "$@"
