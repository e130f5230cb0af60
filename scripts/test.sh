#!/usr/bin/env bash
# Builds Quillmarch and runs every test. Installs the build tools first when they are missing.
# Arguments go to CMake; BUILD_DIR picks the build folder, JOBS the parallel jobs and
# CTEST_ARGS adds arguments to ctest (for example "-E Slow").
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v cmake >/dev/null || ! command -v make >/dev/null || ! command -v g++ >/dev/null ||
    [ ! -e /usr/include/gtest/gtest.h ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
  $sudo apt-get update && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y cmake make g++ libgtest-dev
fi
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$jobs"
# shellcheck disable=SC2086 # CTEST_ARGS holds several arguments
ctest --test-dir "$build" --output-on-failure -j"$jobs" ${CTEST_ARGS:-}
