#!/usr/bin/env bash
# Installs what is missing, builds the engine, its tests and its fuzz targets
# in one clang tree with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test (the fuzz targets briefly) under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
source tools/install_deps.sh
tge_install_missing "${TGE_TEST_PACKAGES[@]}"

jobs=$(nproc)
export CCACHE_DISABLE=1
# The build runs sanitized writers of the demo's and the tests' data, so the
# settings hold from here on (among them intercept_tls_get_addr=0, which
# keeps the leak checker from crashing at exit on the software GL driver).
source tools/test_env.sh
tge_test_env "$PWD"

# The libraries carry the fuzz targets' coverage, so one build serves the
# tests and the fuzzing. -O1 runs the short fuzz bursts nearly as fast as
# -O2 and compiles faster; the test sources themselves build at -O0.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_C_FLAGS_DEBUG=-O1 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTGE_SANITIZE=ON -DTGE_FUZZ=ON >/dev/null
cmake --build build -j "$jobs"

# The shaders the software rasteriser compiles are cached for the rest of the run.
export MESA_SHADER_CACHE_DIR="$PWD/build/mesa-shader-cache"
cd build
xvfb-run -a ctest --output-on-failure -j "$jobs"
