#!/bin/sh
# The command line's docket under ThreadSanitizer: `compute` under both rule
# sets and `pdf --out-dir` over N generated cases, the workers writing at once.
# Any ThreadSanitizer report fails the test, as does a failed command, a
# worksheet that is missing, or one whose permissions are not what the umask
# gives: a worker changing the process's umask is a race ThreadSanitizer cannot
# see (the umask is the kernel's), but the modes show it.
#   docket-tsan.sh CLI MAKE_CASES WORK_DIR [N]
set -eu
cli=$1
make_cases=$2
work=$3
count=${4:-300}
umask 022
rm -rf "$work"
mkdir -p "$work/out"
"$make_cases" "$count" "$work/cases"
# exitcode: a report ends the run with a status no command of the tool uses.
# io_sync=0: reading and writing files implies no order between the workers,
# so a race is not hidden behind the file one worker wrote and another read.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 io_sync=0"

run() { # label command...
  label=$1
  shift
  status=0
  "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 0 ] || grep -q "ThreadSanitizer" "$work/stderr"; then
    echo "$label: exit status $status"
    # The report itself, not the cases' messages before it.
    if grep -q "ThreadSanitizer" "$work/stderr"; then
      sed -n '/ThreadSanitizer/,$p' "$work/stderr" | head -n 120
    else
      tail -n 40 "$work/stderr"
    fi
    exit 1
  fi
  echo "$label: $count cases, no report"
}

run "compute" "$cli" compute "$work"/cases/*.cml
run "compute --guidelines 2025-10-01" "$cli" compute "$work"/cases/*.cml --guidelines 2025-10-01
run "pdf --out-dir" "$cli" pdf "$work"/cases/*.cml --out-dir "$work/out"
written=$(find "$work/out" -name '*.pdf' | wc -l)
if [ "$written" -ne "$count" ]; then
  echo "pdf --out-dir wrote $written worksheets for $count cases"
  exit 1
fi
other_modes=$(find "$work/out" -name '*.pdf' ! -perm 644 | wc -l)
if [ "$other_modes" -ne 0 ]; then
  echo "pdf --out-dir: $other_modes of $count worksheets are not rw-r--r-- under umask 022:"
  find "$work/out" -name '*.pdf' ! -perm 644 -exec stat -c '%A %n' {} + | head -n 5
  exit 1
fi
rm -rf "$work"
