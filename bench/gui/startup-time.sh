#!/bin/bash
# Times the program from its start to the worksheet window on screen, five runs.
# Run inside an X server with a window manager, e.g.
#   xvfb-run -a -s "-screen 0 1366x768x24" bench/gui/startup-time.sh [BUILD_DIR]
# (openbox is started when it is installed). The update check is pointed at a
# closed local port, so no network wait is counted; the splash's set time is.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build}/src/app/tesk-zizo
. "$(dirname "$0")/session.sh"
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$bin" >/dev/null 2>&1 &
  pid=$!
  end=
  while [ -z "$end" ]; do
    # The worksheet window is the program's only window wider than 1000 pixels.
    for w in $(xdotool search --onlyvisible --name "Tesk-Zizo Professional" 2>/dev/null); do
      WIDTH=0
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
      if [ "$WIDTH" -gt 1000 ]; then end=$(date +%s.%N); break; fi
    done
    sleep 0.02
  done
  echo "start-up $run: $(awk "BEGIN { print $end - $start }") s"
  kill "$pid"
  wait "$pid" 2>/dev/null
done
