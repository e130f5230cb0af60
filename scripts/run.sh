#!/usr/bin/env bash
# Builds Quillmarch and starts the engine; any arguments go to the engine. Installs the build
# tools (cmake, make and g++) first when they are missing; the engine alone needs no test
# framework, so its build leaves out the tests and the benchmark, in a folder of its own
# (build-run) that never changes the options of the test build in build. The installation and
# the build report their progress on standard error, so that standard output carries nothing
# but the engine's UCI answers.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v make >/dev/null ||
    ! command -v g++ >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
  {
    $sudo apt-get update &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y cmake make g++
  } >&2
fi
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARCH_TESTS=OFF \
  -DQUILLMARCH_BENCH=OFF >&2
cmake --build build-run -j"${JOBS:-$(nproc)}" --target quillmarch >&2
exec ./build-run/quillmarch "$@"
