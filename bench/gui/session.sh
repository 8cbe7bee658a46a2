# Sourced by the window timings: fresh settings whose update check is refused
# at once (a closed local port), removed on exit, and a window manager when
# openbox is installed.
conf=$(mktemp -d)
trap 'rm -rf "$conf"' EXIT
mkdir -p "$conf/tesk-zizo"
printf 'update-host=127.0.0.1:9\n' >"$conf/tesk-zizo/tesk-zizo.conf"
export XDG_CONFIG_HOME=$conf XDG_DATA_HOME=$conf
command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 1; }
