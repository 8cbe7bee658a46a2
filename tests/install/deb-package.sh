#!/usr/bin/env bash
# The .deb: built by CPack from the build tree, with the expected files (and
# of the resources only what the programs open), library dependencies from
# dpkg-shlibdeps, a suggested PDF reader, a changelog for its version,
# programs built with Debian's hardening flags and naming no folder of the
# build machine, their debug symbols in a -dbgsym companion, and no lintian
# error.
set -euo pipefail
build=$1
source_dir=$2
version=$3
work=$(mktemp -d /tmp/tesk-deb-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/tesk-zizo_"$version"_*.deb) || fail "no tesk-zizo_${version}_ARCH.deb"

dpkg-deb -c "$deb" | awk '{print $1, $2}' >"$work/contents"
# Paths from tar itself: a resource name may hold spaces ("Long Form Financial 2016.pdf").
dpkg-deb --fsys-tarfile "$deb" | tar -t >"$work/paths"
contents() { cat "$work/paths"; }
for path in \
  ./usr/bin/tesk-zizo ./usr/bin/teskcalc-cli \
  ./usr/share/tesk-zizo/mdtables2010decrypted.txt ./usr/share/tesk-zizo/teskcal.pdf \
  ./usr/share/tesk-zizo/FAQ.pdf ./usr/share/tesk-zizo/FL12-201.pdf \
  ./usr/share/tesk-zizo/teskcal.html ./usr/share/tesk-zizo/FAQ.html \
  ./usr/share/tesk-zizo/icons/tesk-zizo.svg \
  ./usr/share/applications/com.teskzizo.TeskZizo.desktop \
  ./usr/share/metainfo/com.teskzizo.TeskZizo.metainfo.xml \
  ./usr/share/mime/packages/com.teskzizo.TeskZizo.xml \
  ./usr/share/icons/hicolor/scalable/apps/com.teskzizo.TeskZizo.svg \
  ./usr/share/icons/hicolor/48x48/apps/com.teskzizo.TeskZizo.png \
  ./usr/share/man/man1/tesk-zizo.1.gz ./usr/share/man/man1/teskcalc-cli.1.gz \
  ./usr/share/doc/tesk-zizo/copyright ./usr/share/doc/tesk-zizo/changelog.gz; do
  contents | grep -qxF "$path" || fail "$path is not in the package"
done
# Every resource the build wrote is in the package, whatever it is named.
(cd "$build/resources" && find . -type f) | while read -r file; do
  contents | grep -qxF "./usr/share/tesk-zizo/${file#./}" || fail "resource $file is not in the package"
done
# The resources are what the programs open, nothing else: no layout (they are
# compiled into the program), no document source, no form description; and
# the web pages of the manual and the questions with the pictures the manual
# shows, for a browser; and the indexes of the manual's and the schedule's sections (F1
# and Schedule... open them at one).
contents | sed -n 's|^\./usr/share/tesk-zizo/\(.*[^/]\)$|\1|p' | sort >"$work/resources"
sort >"$work/opened" <<END
$(sed -n 's|^@image \([^ ]*\).*|pictures/\1|p' "$source_dir/resources/documents/teskcal.txt" | sort -u)
FAQ.html
FAQ.pdf
FL12-201.pdf
FL12-201.sections
Long Form Financial 2016.pdf
Short Form Financial 2016.pdf
TESK_AlimonyCalc.html
icons/tesk-zizo.svg
mdtables2010decrypted.txt
teskcal.html
teskcal.pdf
teskcal.sections
END
diff -u "$work/opened" "$work/resources" || fail "the installed resources are not the ones the programs open"
# Only /usr, everything root's, nothing writable by others.
contents | grep -v '^\./usr/' | grep -vx '\./' && fail "files outside /usr"
awk '$2 != "root/root"' "$work/contents" | grep . && fail "files not owned by root"
awk '$1 ~ /^.{8}w/' "$work/contents" | grep . && fail "files writable by others"

depends=$(dpkg-deb -f "$deb" Depends)
# fonts-liberation2: names beyond WinAnsi are refused without it.
for library in libwxgtk3.2 libhpdf libpoppler-cpp libplist libcurl4 libc6 fonts-liberation2; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb -f "$deb" Suggests) == "evince | pdf-viewer" ]] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tesk-zizo/changelog.gz | gunzip >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] || fail "the changelog has no entry for $version"
cmp -s "$work/changelog" "$source_dir/packaging/changelog" || fail "the packaged changelog differs"

# The programs: hardened as Debian builds them (PIE, stack protector,
# fortified calls, read-only relocations bound at start), stripped, and
# pointing at their debug symbols.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for program in tesk-zizo teskcalc-cli; do
  binary=$work/root/usr/bin/$program
  # What Debian 12's dpkg-buildflags gives; control-flow protection came to
  # its defaults later.
  hardening-check --nocfprotection "$binary" || fail "$program is not hardened"
  readelf -S "$binary" | grep -q '\.debug_info' && fail "$program holds its debug information"
  readelf -S "$binary" | grep -q '\.gnu_debuglink' || fail "$program does not name its debug file"
  readelf -n "$binary" | sed -n 's/^ *Build ID: //p' >>"$work/build-ids"
done
# Nothing in the package, the programs included, names the source or build folder.
if grep -r -a -l -F -e "$source_dir" -e "$build" "$work/root"; then fail "build paths in the package"; fi

# The debug symbols: one .debug file per program, found by its build ID.
dbgsym=$(ls "$work"/tesk-zizo-dbgsym_"$version"_*.ddeb) || fail "no tesk-zizo-dbgsym_${version}_ARCH.ddeb"
[[ $(dpkg-deb -f "$dbgsym" Package) == tesk-zizo-dbgsym ]] || fail "dbgsym: $(dpkg-deb -f "$dbgsym" Package)"
[[ $(dpkg-deb -f "$dbgsym" Depends) == "tesk-zizo (= $version)" ]] ||
  fail "dbgsym Depends: $(dpkg-deb -f "$dbgsym" Depends)"
mkdir "$work/dbgsym"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
[[ $(wc -l <"$work/build-ids") -eq 2 ]] || fail "build IDs: $(cat "$work/build-ids")"
while read -r id; do
  debug=$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [[ -f $debug ]] || fail "no debug file for build ID $id"
  readelf -S "$debug" | grep -q '\.debug_info' || fail "$debug holds no debug information"
done <"$work/build-ids"
if grep -r -a -l -F -e "$source_dir" -e "$build" "$work/dbgsym"; then fail "build paths in the debug symbols"; fi
# Its md5sums name the installed paths, its .debug files are not executable,
# and its documentation folder leads to the program's copyright and changelog.
dpkg-deb --ctrl-tarfile "$dbgsym" | tar -xO ./md5sums >"$work/dbgsym-md5sums"
awk '$2 !~ /^usr\//' "$work/dbgsym-md5sums" | grep . && fail "dbgsym md5sums name paths outside the package"
(cd "$work/dbgsym" && md5sum --quiet -c "$work/dbgsym-md5sums") || fail "dbgsym md5sums do not match its files"
find "$work/dbgsym/usr/lib/debug" -type f -perm /111 | grep . && fail "executable .debug files"
[[ $(readlink "$work/dbgsym/usr/share/doc/tesk-zizo-dbgsym") == tesk-zizo ]] ||
  fail "dbgsym's documentation folder does not lead to tesk-zizo's"

# Errors fail; warnings and notes are shown for the log.
status=0
lintian --fail-on error --display-info "$deb" "$dbgsym" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.txt" || true
[[ $status -eq 0 ]] || fail "lintian found errors"
echo "package $(basename "$deb"): ok"
