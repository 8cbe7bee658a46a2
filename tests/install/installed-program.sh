#!/usr/bin/env bash
# The installed tesk-zizo, started with a case file from another folder, opens
# it after the splash and finds its documents; a bad file gives Open's alert.
# Runs on $DISPLAY, or on a display of its own when there is none.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" bash "$0" "$@"
fi
here=$(dirname "$0")
source "$here/stage.sh"
fixtures=$2
program=$stage/usr/bin/tesk-zizo
[[ -x $program ]] || fail "no bin/tesk-zizo"

# A user of its own; the update check meets a closed local port at once.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME/tesk-zizo" "$work/cases"
echo 'update-host=127.0.0.1:9' >"$XDG_CONFIG_HOME/tesk-zizo/tesk-zizo.conf"
# A case that names its rules, so Open asks no question before showing it.
cp "$fixtures/shared-265-100-2020.cml" "$work/cases/shared case.cml"
printf '%%PDF-1.7\n' >"$work/cases/broken.cml"

# Prints the first visible window whose name matches $1, waiting up to 20 s.
wait_for_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
start() {
  (cd "$work/cases" && exec "$program" "$@") >>"$work/program.log" 2>&1 &
  pid=$!
  cleanups+=("kill $pid 2>/dev/null")
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
shot() {
  if [[ -n ${TESK_KEEP_TEST_OUTPUT:-} ]]; then import -window root "${TMPDIR:-/tmp}/tesk-installed-$1.png"; fi
}

# Waits up to 10 s for window $1's title to end with $2. (The title's dash
# is beyond what xdotool's name search can match.)
wait_for_title() {
  for _ in $(seq 100); do
    [[ $(xdotool getwindowname "$1" 2>/dev/null) == *"$2" ]] && return 0
    sleep 0.1
  done
  return 1
}

# A relative name with a space, from the folder the program starts in.
start "shared case.cml"
window=$(wait_for_window '^Tesk-Zizo Professional') || fail "no worksheet window: $(cat "$work/program.log")"
wait_for_title "$window" " shared case.cml" || fail "the case was not opened: $(xdotool getwindowname "$window")"
shot case
# F1 shows the User Manual from the installed resources (else an alert says it is not available).
xdotool windowfocus --sync "$window" key F1
wait_for_window '^User Manual$' >/dev/null || { shot manual; fail "the User Manual did not open"; }
sleep 0.5
shot manual
stop

start broken.cml
wait_for_window '^Tesk-Zizo Professional' >/dev/null || fail "no worksheet window: $(cat "$work/program.log")"
wait_for_window '^TESK Zizo$' >/dev/null || fail "no alert for a file that is not a case file"
shot alert
stop

"$program" --version | grep -Eq '^tesk-zizo [0-9]+(\.[0-9]+)+$' || fail "--version"
status=0
"$program" --no-such-option 2>"$work/usage.txt" || status=$?
[[ $status -eq 2 ]] || fail "wrong usage ended with $status"
grep -q '^usage: tesk-zizo' "$work/usage.txt" || fail "no usage on wrong usage"
echo "installed tesk-zizo: ok"
