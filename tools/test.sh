#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, an AddressSanitizer +
# UndefinedBehaviorSanitizer build, a ThreadSanitizer build (all but the window tests) and the
# fuzz targets for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
root=$PWD
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp

# A decimal-comma locale, so the tests can show that numbers never follow the process locale.
mkdir -p build/locale
[ -d build/locale/de_DE.UTF-8 ] || localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 || true
export LOCPATH=$root/build/locale

configure_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}
run_tests() {
  local dir=$1; shift
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j"$jobs" "$@")
}

echo "== normal build"
configure_build build/release Release
run_tests build/release
echo "== window tests under a window manager (openbox)"
TARVELA_TEST_WM=openbox run_tests build/release -L gui

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_build build/asan Debug -DTARVELA_SANITIZE=address
run_tests build/asan

echo "== ThreadSanitizer build"
CC=clang-14 CXX=clang++-14 configure_build build/tsan Debug -DTARVELA_SANITIZE=thread -DTARVELA_GUI=OFF
run_tests build/tsan -LE gui

if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz targets"
  CC=clang-14 CXX=clang++-14 configure_build build/fuzz Debug -DTARVELA_FUZZ=ON
  for t in build/fuzz/fuzz/*_fuzz; do
    name=$(basename "$t")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    "$t" -runs=100000 -seed=1 "$work" >"build/fuzz/$name.log" 2>&1 \
      || { tail -n 60 "build/fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
    echo "$name: 100000 inputs, no fault"
    rm -rf "$work"
  done
fi
