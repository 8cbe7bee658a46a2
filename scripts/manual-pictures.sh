#!/usr/bin/env bash
# Takes the user manual's pictures with the program itself: runs the built
# tesk-zizo on a 1366x768 screen of its own (Xvfb), opens the sample cases in
# docs/manual/cases, drives menus and dialogs with xdotool and captures each
# window into resources/documents/pictures/NAME.png (cropped to the window,
# quantised to keep the files small). Rebuild afterwards: the manual's build
# embeds them.
#
#   scripts/manual-pictures.sh [--out DIR] [BUILD_DIR]      (default: build)
#
# --out writes the pictures into DIR instead (a test's scratch folder).
#
# Controls without a shortcut are reached with Tab, from the case number field
# where typing starts and then from the button of the dialog before (the focus
# goes back to it); the counts are below. When the form gains or loses a
# field before them, a dialog does not appear and the script says which count
# to change. Needs xvfb-run, xdotool and ImageMagick (scripts/packages.txt).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/resources/documents/pictures
if [[ ${1:-} == --out ]]; then
  [[ -n ${2:-} ]] || { echo "manual-pictures: --out needs a folder" >&2; exit 2; }
  out=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
fi
build=${1:-$repo/build}
[[ $build = /* ]] || build=$repo/$build
program=$build/src/app/tesk-zizo
[[ -x $program ]] || { echo "manual-pictures: no $program; build it first" >&2; exit 1; }

if [[ -z ${TESK_PICTURES_ON_XVFB:-} ]]; then
  export TESK_PICTURES_ON_XVFB=1
  # -noreset: the server stays up between one run of the program and the next.
  exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" "$0" --out "$out" "$build"
fi

back_tabs_to_schedule=1             # Shift+Tab: case number to Schedule...
tabs_schedule_to_rate_converter=20  # Tab: Schedule... to Rate Converter...
back_tabs_rate_converter_to_more=1  # Shift+Tab: Rate Converter... to More...

cases=$repo/docs/manual/cases
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A user of its own, with no remembered window sizes; the update check meets a
# closed local port at once.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME/Cases" "$XDG_CONFIG_HOME/tesk-zizo" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
echo 'update-host=127.0.0.1:9' >"$XDG_CONFIG_HOME/tesk-zizo/tesk-zizo.conf"
mkdir -p "$out"

fail() {
  echo "manual-pictures: $*" >&2
  import -window root "$work/screen.png" && cp "$work/screen.png" "${TMPDIR:-/tmp}/manual-pictures-failed.png" &&
    echo "manual-pictures: the screen is in ${TMPDIR:-/tmp}/manual-pictures-failed.png" >&2
  exit 1
}

# The newest visible window whose name matches $1 (an extended regex), waiting up to 20 s.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Captures window $1 as $2.png, once it has drawn.
capture() {
  sleep "${3:-0.8}"
  import -window "$1" "$work/raw.png"
  # 256 colours keep screenshots sharp at a fraction of the size.
  convert "$work/raw.png" -strip -colors 256 "PNG8:$out/$2.png"
  echo "manual-pictures: $2.png ($(identify -format '%wx%h' "$out/$2.png"))"
}

# Starts the program (arguments: a case file, or none) and waits for the worksheet window.
start() {
  (cd "$HOME/Cases" && exec "$program" "$@") >>"$work/program.log" 2>&1 &
  pid=$!
  main=$(window '^Tesk-Zizo Professional') || fail "no worksheet window: $(cat "$work/program.log")"
  # The case opens once the window is drawn; the title names it.
  if [[ $# -gt 0 ]]; then
    for _ in $(seq 100); do
      [[ $(xdotool getwindowname "$main") == *"$(basename "$1")" ]] && break
      sleep 0.1
    done
  fi
  sleep 1
  # The pointer off every window, so that no tooltip shows in a picture.
  xdotool mousemove 1365 767
  xdotool windowfocus --sync "$main"
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
keys() { xdotool windowfocus --sync "$main" key --delay 40 "$@"; }
tabs() {
  local n=$1
  shift
  for _ in $(seq "$n"); do keys "$@"; done
}
# A window this script is done with goes out of the way of the next capture.
hide() { xdotool windowunmap "$1"; }

# --- A new case, then the sample sole-custody case with its windows
start
capture "$main" worksheet-new
stop

start "$cases/sole-2020.cml"
capture "$main" worksheet-sole

tabs "$back_tabs_to_schedule" shift+Tab
keys space
id=$(window '^Maryland Schedule') || fail "the schedule did not open: change back_tabs_to_schedule"
capture "$id" schedule 1.5
hide "$id"

tabs "$tabs_schedule_to_rate_converter" Tab
keys space
id=$(window '^Rate Converter$') || fail "Rate Converter did not open: change tabs_schedule_to_rate_converter"
capture "$id" rate-converter
xdotool key Escape
sleep 0.5

tabs "$back_tabs_rate_converter_to_more" shift+Tab
keys space
id=$(window '^Relationship and State$') || fail "the relationship picker did not open: change back_tabs_rate_converter_to_more"
capture "$id" relationship
xdotool key Escape
sleep 0.5

keys ctrl+r
id=$(window '^Worksheet$') || fail "Preview did not open"
capture "$id" preview 1.5
hide "$id"

keys ctrl+p
id=$(window '^Print$') || fail "the print dialog did not open"
capture "$id" print 1.5
xdotool key Escape
sleep 0.5

keys ctrl+shift+s
id=$(window '^Save Case File$') || fail "the save dialog did not open"
capture "$id" save-as 1.5
xdotool key Escape
sleep 0.5

keys F1
id=$(window '^User Manual$') || fail "the manual did not open"
capture "$id" manual 1.5
hide "$id"

keys ctrl+shift+a
id=$(window '^Alimony Calculator$') || fail "the alimony calculator did not open"
capture "$id" alimony 3
hide "$id"

# Help menu: End-User Agreement (mnemonic g), Check for Updates (mnemonic u).
keys alt+h g
id=$(window '^End-User Agreement$') || fail "the end-user agreement did not open"
capture "$id" agreement 1.5
hide "$id"

keys alt+h u
id=$(window 'Update' ) || fail "the update dialog did not open"
capture "$id" updates 2
xdotool key Escape
stop

# --- The sample shared-custody case
start "$cases/shared-2020.cml"
capture "$main" worksheet-shared
keys ctrl+shift+o
id=$(window '^Overnights Chart') || fail "the overnights chart did not open"
capture "$id" overnights-chart 1.5
stop

# --- A file that is not a case file: Open's alert
printf '%%PDF-1.7\n' >"$work/statement.cml"
start "$work/statement.cml"
id=$(window '^TESK Zizo$') || fail "no alert for a file that is not a case file"
capture "$id" alert-not-a-case-file
stop

echo "manual-pictures: done; rebuild to put them in the manual"
