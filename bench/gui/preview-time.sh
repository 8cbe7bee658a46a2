#!/bin/bash
# Times Preview (Ctrl+R) from the key press to the worksheet's window on
# screen, with every page drawn, five runs on one case file. Run inside an X
# server with a window manager, e.g.
#   xvfb-run -a -s "-screen 0 1366x768x24" bench/gui/preview-time.sh CASE.cml [BUILD_DIR]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
case=${1:?usage: preview-time.sh CASE.cml [BUILD_DIR]}
bin=${2:-$root/build}/src/app/tesk-zizo
. "$(dirname "$0")/session.sh"
"$bin" "$case" >/dev/null 2>&1 &
pid=$!
sleep 5
form=$(xdotool search --onlyvisible --name "Tesk-Zizo Professional" | head -1)
for run in 1 2 3 4 5; do
  xdotool windowactivate --sync "$form"
  sleep 0.5
  start=$(date +%s.%N)
  xdotool key ctrl+r
  preview=
  while [ -z "$preview" ]; do
    preview=$(xdotool search --onlyvisible --name "^Worksheet$" 2>/dev/null | head -1)
    sleep 0.01
  done
  echo "preview $run: $(awk "BEGIN { print $(date +%s.%N) - $start }") s"
  xdotool windowclose "$preview" 2>/dev/null
  sleep 1
done
kill "$pid"
