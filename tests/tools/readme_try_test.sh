#!/usr/bin/env bash
# The README's commands run on a fresh clone: every program they start from the build folder is
# one that the start command builds.
set -euo pipefail
root=$1
targets=$(grep -o -- '--target [a-z -]*' "$root/tools/start.sh" | sed 's/--target//')
status=0
for program in $(grep -o 'build/release/[A-Za-z0-9_/.-]*' "$root/README.md" | sort -u); do
  name=$(basename "$program")
  case " $targets " in
    *" $name "*) ;;
    *) echo "README starts $program, which tools/start.sh does not build"; status=1 ;;
  esac
done
exit $status
