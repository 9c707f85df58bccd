#!/usr/bin/env bash
# cmake --install of the build tree into scratch folders: the exact file list
# under /usr and, to catch any absolute install destination, under another
# prefix; the manual pages carry the project's version and render without a
# single groff warning.
#
# Usage: install_test.sh BUILD_DIR APPSTREAM_ID VERSION
# Exit 0: passed; 77: skipped (groff missing); anything else: failed.
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR APPSTREAM_ID VERSION}
id=${2:?}
version=${3:?}
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
command -v groff >/dev/null || { echo "SKIP: groff is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for prefix in /usr /opt/morvant; do
    root=$work/root$(echo "$prefix" | tr / _)
    DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install --prefix $prefix failed"; }
    check_file_list "$root" "$prefix" "$id"
done
root=$work/root_usr
check_no_placeholders "$root"

for page in "$root"/usr/share/man/man1/*.1; do
    name=$(basename "$page")
    grep -q "^\.TH .* \"Morvant $version\"" "$page" || fail "$name does not name Morvant $version in .TH"
    # -ww: every warning; -z: format but print nothing, so that only warnings show.
    warnings=$(LC_ALL=C.UTF-8 groff -ww -k -man -Tutf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $name: $warnings"
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about $name: $warnings"
    fi
done
# The Japanese pages, as man formats a Japanese locale's pages (groff's
# Japanese macros: lines break between any two characters): the same
# sections and options as the English, in Japanese.
for page in "$root"/usr/share/man/ja/man1/*.1; do
    name=ja/$(basename "$page")
    english=$root/usr/share/man/man1/$(basename "$page")
    grep -q "^\.TH .* \"Morvant $version\"" "$page" || fail "$name does not name Morvant $version in .TH"
    warnings=$(LC_ALL=C.UTF-8 groff -ww -k -mja -man -Tutf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $name: $warnings"
    [ "$(grep -c '^\.SH' "$page")" = "$(grep -c '^\.SH' "$english")" ] || fail "$name has not the English page's sections"
    # What each entry names (an option, a menu, a status, a variable), in the same order.
    [ "$(awk '/^\.TP/ { getline; print $2 }' "$page")" = "$(awk '/^\.TP/ { getline; print $2 }' "$english")" ] ||
        fail "$name does not have the English page's entries in their order"
    grep -q '^\.SH 名前' "$page" || fail "$name is not in Japanese"
done

# The software centre's name and summary in Japanese too, as the desktop entry's name.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
for element in name summary; do
    grep -q "<$element xml:lang=\"ja\">" "$metainfo" || fail "the metainfo has no Japanese $element"
done
grep -q '^Name\[ja\]=' "$root/usr/share/applications/morvant.desktop" || fail "the desktop entry has no Japanese name"
echo "PASS: installed files as expected under /usr and /opt/morvant; manual pages render without warnings"
