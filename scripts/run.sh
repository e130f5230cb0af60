#!/usr/bin/env bash
# Builds Quillmarch and starts the engine; any arguments go to the engine. Installs the build
# tools first when they are missing. The installation and the build report their progress on
# standard error, so that standard output carries nothing but the engine's UCI answers.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v make >/dev/null || ! command -v g++ >/dev/null ||
    [ ! -e /usr/include/gtest/gtest.h ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
  {
    $sudo apt-get update &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y cmake make g++ libgtest-dev
  } >&2
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build build -j"${JOBS:-$(nproc)}" --target quillmarch >&2
exec ./build/quillmarch "$@"
