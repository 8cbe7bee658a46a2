#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   build/        the normal build, all tests (windows under Xvfb)
#   build-asan/   the layers below the windows with AddressSanitizer + UBSan
#   build-tsan/   the command-line tool with ThreadSanitizer, one docket test
#   build-fuzz/   the fuzz targets (clang, libFuzzer), a short bounded run each
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# -noreset: by default Xvfb resets itself whenever its last client leaves, and
# a test program connecting in that moment is refused the display ("cannot
# start wxWidgets"), which two tests running side by side hit now and then.
xvfb=(xvfb-run -a -s "-screen 0 1366x768x24 -noreset")
# Only the window tests, which share one display and the machine, are run once
# more when they fail: a second try would hide a rare fault of the files, the
# crash tests or the installed program.
"${xvfb[@]}" ctest --test-dir build --output-on-failure -j"$jobs" -LE "gui|install"
"${xvfb[@]}" ctest --test-dir build --output-on-failure -j"$jobs" -L gui -LE install \
  --repeat until-pass:2
"${xvfb[@]}" ctest --test-dir build --output-on-failure -j"$jobs" -L install

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESK_SANITIZE=ON -DTESK_WERROR=ON -DTESK_GUI=OFF -DTESK_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE gui

# Only the tool and the case writer: the docket is the code that runs threads.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESK_TSAN=ON -DTESK_WERROR=ON -DTESK_GUI=OFF \
  -DTESK_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target teskcalc-cli tesk_docket_cases
ctest --test-dir build-tsan --output-on-failure -L tsan

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESK_FUZZ=ON -DTESK_WERROR=ON -DTESK_GUI=OFF -DTESK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -L fuzz
echo "All tests passed."
