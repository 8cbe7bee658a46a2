# Sourced by the install tests: installs the build tree ($1) under a new
# folder, $stage/usr, removed when the test ends. Nothing of the build tree
# is reachable from there, and no resource folder is named in the environment.
set -euo pipefail
build=$1
work=$(mktemp -d /tmp/tesk-install-test.XXXXXX)
stage=$work/stage
cleanups=()
cleanup() {
  local c
  for c in "${cleanups[@]}"; do eval "$c" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
unset TESK_RESOURCE_DIR
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
