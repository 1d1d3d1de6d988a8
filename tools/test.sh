#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, the window tests once
# more under the Spanish locale and once more under a window manager (openbox), an
# AddressSanitizer + UndefinedBehaviorSanitizer build, a ThreadSanitizer build (all but the
# window tests) and the fuzz targets for a fixed number of inputs. Ends with one summary line
# for all the stages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
root=$PWD
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp

stages=()
failed=0
summary() {
  local status="all passed"
  [ "$1" -eq 0 ] && [ "$failed" -eq 0 ] || status="FAILED"
  local IFS=';'
  echo "Summary:${stages[*]}; $status in $((SECONDS / 60))m$((SECONDS % 60))s"
}
trap 'summary $?' EXIT

configure_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}
# Runs ctest in a build folder and notes the stage's counts for the summary line; a failed stage
# does not stop the others.
run_tests() {
  local name=$1 dir=$2; shift 2
  local log rc=0
  log=$(mktemp)
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j"$jobs" "$@") 2>&1 |
    tee "$log" || rc=$?
  local total bad skipped
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  # The names of the failed tests, so the summary line alone says what to look at.
  local names
  names=$(sed -n '/The following tests FAILED/,$s/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$log" | paste -sd, -)
  rm -f "$log"
  if [ -z "$total" ]; then
    stages+=(" $name: did not run")
    failed=1
    return
  fi
  stages+=(" $name $((total - bad - skipped)) passed, $bad failed${names:+ ($names)}, $skipped skipped")
  [ "$rc" -eq 0 ] || failed=1
}

echo "== normal build"
configure_build build/release Release
run_tests "normal" build/release

echo "== window tests under the Spanish locale"
# The Spanish locale the program's users run; each build generates it for its tests.
export LOCPATH=$root/build/release/locale
LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8 run_tests "windows under es_ES" build/release -L gui

echo "== window tests under a window manager (openbox)"
TARVELA_TEST_WM=openbox run_tests "windows under openbox" build/release -L gui

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
configure_build build/asan Debug -DTARVELA_SANITIZE=address
run_tests "ASan+UBSan" build/asan

echo "== ThreadSanitizer build"
CC=clang-14 CXX=clang++-14 configure_build build/tsan Debug -DTARVELA_SANITIZE=thread -DTARVELA_GUI=OFF
run_tests "TSan" build/tsan -LE gui

if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== fuzz targets"
  CC=clang-14 CXX=clang++-14 configure_build build/fuzz Debug -DTARVELA_FUZZ=ON
  targets=0 faults=0
  for t in build/fuzz/fuzz/*_fuzz; do
    name=$(basename "$t")
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    targets=$((targets + 1))
    if "$t" -runs=100000 -seed=1 "$work" >"build/fuzz/$name.log" 2>&1; then
      echo "$name: 100000 inputs, no fault"
    else
      tail -n 60 "build/fuzz/$name.log"
      echo "fuzz target $name failed"
      faults=$((faults + 1))
    fi
    rm -rf "$work"
  done
  stages+=(" fuzz $((targets - faults)) targets passed, $faults failed")
  [ "$faults" -eq 0 ] || failed=1
fi

exit "$failed"
