#!/usr/bin/env bash
# The .deb: built by CPack from the build tree, with the expected files,
# library dependencies from dpkg-shlibdeps, a changelog for its version, and
# no lintian error.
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
  ./usr/share/tesk-zizo/FAQ.pdf ./usr/share/tesk-zizo/FL12-201.pdf ./usr/share/tesk-zizo/layouts/sole.layout \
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
# Only /usr, everything root's, nothing writable by others.
contents | grep -v '^\./usr/' | grep -vx '\./' && fail "files outside /usr"
awk '$2 != "root/root"' "$work/contents" | grep . && fail "files not owned by root"
awk '$1 ~ /^.{8}w/' "$work/contents" | grep . && fail "files writable by others"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libwxgtk3.2 libhpdf libpoppler-cpp libplist libcurl4 libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tesk-zizo/changelog.gz | gunzip >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] || fail "the changelog has no entry for $version"
cmp -s "$work/changelog" "$source_dir/packaging/changelog" || fail "the packaged changelog differs"

# Errors fail; warnings and notes are shown for the log.
status=0
lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.txt" || true
[[ $status -eq 0 ]] || fail "lintian found errors"
echo "package $(basename "$deb"): ok"
