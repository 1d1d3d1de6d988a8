#!/usr/bin/env bash
# The simulator runs as the README says: it serves the sample model on a free TCP port and on a
# pseudo-terminal, answers a CR with its prompt, and refuses a model file it cannot use.
set -u
sim=$1
model=$2
fail() { echo "FAIL: $*"; exit 1; }
out=$(mktemp)
trap 'kill $pid 2>/dev/null; rm -f "$out" "$out.bad"' EXIT

prompt_after_cr() { # $1: file descriptor open on the station
    printf '\r' >&"$1"
    local reply
    IFS= read -r -t 5 -N 1 -u "$1" reply && [ "$reply" = "*" ]
}

"$sim" "$model" --tcp 0 >"$out" & pid=$!
for _ in $(seq 50); do grep -q listening "$out" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$out")
[ -n "$port" ] || fail "no port printed: $(cat "$out")"
exec 3<>"/dev/tcp/127.0.0.1/$port"
prompt_after_cr 3 || fail "no prompt over TCP"
exec 3>&-
kill "$pid"; wait "$pid" 2>/dev/null

"$sim" "$model" --pty --baud 9600 >"$out" & pid=$!
for _ in $(seq 50); do grep -q "serial device" "$out" && break; sleep 0.1; done
device=$(sed -n 's/^serial device \(.*\)$/\1/p' "$out")
[ -c "$device" ] || fail "no device printed: $(cat "$out")"
stty -F "$device" raw -echo
exec 4<>"$device"
prompt_after_cr 4 || fail "no prompt over the pseudo-terminal"
exec 4>&-
kill "$pid"; wait "$pid" 2>/dev/null

printf 'family selvio\nwind 3\n' >"$out.bad"
msg=$("$sim" "$out.bad" --tcp 0 2>&1) && fail "a bad model file was served"
[[ $msg == *'line 2: unknown key "wind"'* ]] || fail "unclear error: $msg"
echo "1 passed, 0 failed"
