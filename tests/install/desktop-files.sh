#!/usr/bin/env bash
# The installed menu entry and AppStream file validate, and the installed
# case file type claims case files and no other .cml file.
here=$(dirname "$0")
source "$here/stage.sh"
source_dir=$2
share=$stage/usr/share
id=com.teskzizo.TeskZizo

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Exec=tesk-zizo %f$' "$share/applications/$id.desktop" || fail "Exec does not pass the file"
appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
for size in 16 32 48 128 256; do
  file "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "no ${size}x${size} icon"
done

# The type database built from the installed file alone, on top of the system's.
mkdir -p "$work/xdg/mime/packages"
cp "$share/mime/packages/$id.xml" "$work/xdg/mime/packages/"
update-mime-database "$work/xdg/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; fail "update-mime-database"; }
type_of() {
  XDG_DATA_HOME=$work/xdg XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
mkdir -p "$work/files"
cp "$source_dir/tests/casefile/golden/shared-case.cml" "$work/files/written-by-the-program.cml"
# GIO reads only a file's first 4096 bytes: a case with 20 KB of notes is
# known by the marker the program writes first, and one written with the
# marker in its sorted place (by an earlier version or another program) by
# its sorted first entry.
long=$source_dir/tests/casefile/golden/long-notes-case.cml
[[ $(stat -c %s "$long") -gt 20480 ]] || fail "long-notes-case.cml holds less than 20 KB"
cp "$long" "$work/files/long-notes.cml"
{
  head -n 1 "$long"
  tail -n +3 "$long" | sed 's/^\(    "wr_related_chld_care_expns_fther"\)/    teskcalFromValue = teskcalFromValue;\n\1/'
} >"$work/files/long-notes-sorted.cml"
[[ $(grep -b -o '^    teskcalFromValue' "$work/files/long-notes-sorted.cml" | cut -d: -f1) -gt 4096 ]] ||
  fail "the sorted long case has its marker within the first 4096 bytes"
cp "$source_dir/tests/cli/fixtures/sole-mother.cml" "$work/files/hand-written.cml"
cp "$source_dir/tests/casefile/fixtures/case-xml.cml" "$work/files/xml.cml"
cp "$source_dir/tests/casefile/fixtures/case-binary.cml" "$work/files/binary.cml"
cp "$source_dir/tests/cli/fixtures/sole-mother.cml" "$work/files/no-extension"
cp "$source_dir/tests/cli/fixtures/no-marker.cml" "$work/files/other-list.cml"
printf '<?xml version="1.0"?>\n<cml xmlns="http://www.xml-cml.org/schema"><molecule id="m1"/></cml>\n' \
  >"$work/files/chemistry.cml"
printf 'Notes on teskcalFromValue\n' >"$work/files/mentions-the-marker.cml"
for f in written-by-the-program.cml long-notes.cml long-notes-sorted.cml hand-written.cml xml.cml binary.cml \
  no-extension; do
  [[ $(type_of "$work/files/$f") == application/x-tesk-zizo-case ]] || fail "$f is $(type_of "$work/files/$f")"
done
for f in other-list.cml chemistry.cml mentions-the-marker.cml; do
  [[ $(type_of "$work/files/$f") != application/x-tesk-zizo-case ]] || fail "$f is claimed as a case file"
done
echo "desktop files: ok"
