#!/usr/bin/env bash
# Runs a window test on an X server of its own, so that window tests can run side by side:
# the pointer, the keyboard focus and the screen are not shared. Without a display in the
# environment (the tests then skip themselves) or without Xvfb, and for listing the tests,
# the command runs as it is.
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac
if [ -z "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null; then exec "$@"; fi

numberFile=$(mktemp)
# -displayfd picks a free display number itself and writes it once the server listens, so
# servers starting side by side never race for one number; -noreset keeps it up between
# the test's clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT
for _ in $(seq 1 200); do
  [ -s "$numberFile" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
number=$(head -n1 "$numberFile" | tr -dc 0-9)
if [ -n "$number" ]; then export DISPLAY=":$number"; fi
"$@"
