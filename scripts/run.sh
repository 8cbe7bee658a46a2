#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [[ -x build/src/app/tesk-zizo ]]; then
  exec build/src/app/tesk-zizo "$@"
fi
# Until the windows exist the command-line tool stands in for the program.
exec build/src/cli/teskcalc-cli "$@"
