#!/usr/bin/env bash
# The installed teskcalc-cli computes a case with the installed schedule, and
# says its version and help.
here=$(dirname "$0")
source "$here/stage.sh"
fixtures=$2
cli=$stage/usr/bin/teskcalc-cli
[[ -x $cli ]] || fail "no bin/teskcalc-cli"

cd "$work"
cp "$fixtures/sole-mother.cml" "$work/case.cml"
"$cli" compute case.cml >"$work/out.json" 2>"$work/err.txt" || fail "compute: $(cat "$work/err.txt")"
# The schedule row for 5000 with one child gives the father's share of 924 at 40 %.
grep -q '"tf_father_recomend_child_support": "370"' "$work/out.json" || fail "compute: $(head -c 400 "$work/out.json")"
grep -q '"custody_type": "Sole Mother"' "$work/out.json" || fail "no custody type"

# Moved elsewhere, the tree still finds its resources (they are found relative to the program).
mv "$stage" "$work/moved"
"$work/moved/usr/bin/teskcalc-cli" pdf case.cml -o "$work/case.pdf" 2>/dev/null || fail "pdf after moving the tree"
head -c 5 "$work/case.pdf" | grep -q '%PDF-' || fail "pdf: not a PDF"
mv "$work/moved/usr/share/tesk-zizo" "$work/elsewhere"
if "$work/moved/usr/bin/teskcalc-cli" compute case.cml >/dev/null 2>"$work/err.txt"; then
  fail "compute ran without its resources"
fi
grep -q 'schedule table' "$work/err.txt" || fail "no word of the missing schedule: $(cat "$work/err.txt")"
mv "$work/moved" "$stage"

version=$("$cli" --version)
[[ $version =~ ^teskcalc-cli\ [0-9]+(\.[0-9]+)+$ ]] || fail "--version: $version"
"$cli" --help >"$work/help.txt" || fail "--help"
grep -q 'teskcalc-cli compute CASE' "$work/help.txt" || fail "--help"
# The manual page knows every option --help lists, and the docket's output.
gunzip -c "$stage/usr/share/man/man1/teskcalc-cli.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g' >"$work/man.txt"
options=$(grep -oE -- '(^|[][ |])--?[a-z][a-z-]*' "$work/help.txt" | sed 's/^[][ |]*//' | sort -u)
[[ $options == *--out-dir* ]] || fail "--help does not list --out-dir: $options"
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/man.txt" || fail "the manual page lacks $option"
done
grep -q 'JSON Lines' "$work/man.txt" || fail "the manual page does not describe a docket's JSON Lines"
echo "installed teskcalc-cli: ok"
