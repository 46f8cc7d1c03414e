#!/usr/bin/env bash
# Ends the X server at a random moment of the program's start-up, again and again, and counts how the
# program ended: its exit status (139: killed by SIGSEGV) and the last line it wrote on standard error
# that is not trace output.
#
#   bench/display-kills-at-start.sh <program> <resource archive> [runs = 100]
set -u
PROGRAM=$(realpath "$1")
RESOURCES=$(realpath "$2")
RUNS=${3:-100}
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
declare -A seen
for _ in $(seq "$RUNS"); do
  work=$(mktemp -d)
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -noreset 5>"$work/display" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.02; done
  DISPLAY=:$(cat "$work/display") HOME=$work XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
    XDG_RUNTIME_DIR=$work/runtime VELBRIN_RESOURCES=$RESOURCES VELBRIN_TEST_DIALOGS=$work/dialogs.log \
    "$PROGRAM" >/dev/null 2>"$work/err" &
  program=$!
  sleep "0.0$((RANDOM % 100))"
  kill -9 "$server"
  wait "$program" 2>/dev/null
  status=$?
  wait "$server" 2>/dev/null
  last=$(grep -v '^[+<> ]\|^avcThread\|^$' "$work/err" | tail -1 | cut -c1-100)
  key="status $status: ${last:-(nothing on standard error)}"
  seen[$key]=$(( ${seen[$key]:-0} + 1 ))
  rm -rf "$work"
done
for key in "${!seen[@]}"; do printf '%4d x %s\n' "${seen[$key]}" "$key"; done | sort -rn
