#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest; then builds
# all tests again in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them there too.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The window's and the document's tests hold in one process too, in any order.
build/tests/app/bin/mhs_app_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
build/bin/mhs_editor_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1

# The sanitizer build. The benchmarks are no tests and would only lengthen it. A finding of
# either sanitizer ends the test that made it, with the stack. Leak detection stays on.
export ASAN_OPTIONS=abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DBUILD_TESTING=ON -DMHSTRINGS_SANITIZE=ON \
  -DMHSTRINGS_BUILD_BENCH=OFF
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
