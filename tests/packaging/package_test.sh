#!/usr/bin/env bash
# The Debian package, built with cpack from the build tree (without building
# anything) into a scratch folder and unpacked there: its fields, its exact
# file list, owners and modes; the packaged renderer draws a picture;
# desktop-file-validate and appstreamcli on the desktop entry and the metainfo
# it holds, the metainfo's links to the desktop entry, the icon and the
# pictures of docs/; its declared dependencies against what dpkg-shlibdeps
# finds the programs need.
#
# Usage: package_test.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID VERSION
# Exit 0: passed; 77: skipped (a tool is missing); anything else: failed.
set -euo pipefail
build=${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID VERSION}
source_dir=${2:?}
id=${3:?}
version=${4:?}
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cpack first runs the pre-install step of the generator named by
# CPACK_CMAKE_GENERATOR: with make that checks every target of the tree (some
# 8 s here) and builds whatever is missing. The tree is built already, and a
# test must not build it, so name Ninja, whose trees have no such step: cpack
# goes straight to installing the built programs, as it otherwise would.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" -D CPACK_CMAKE_GENERATOR=Ninja >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/morvant_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

png_size() {  # width x height from the PNG header
    od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8}'
}

# --- The package's fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvant ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
for f in Maintainer Description Section; do [ -n "$(field "$f")" ] || fail "no $f field"; done
long=$(field Description | awk 'length > 80')
[ -z "$long" ] || fail "Description lines longer than 80 columns: $long"
depends=$(field Depends)
for needed in qt6-qpa-plugins fonts-ipafont-mincho fonts-ipafont-gothic; do
    grep -Eq "(^|, )$needed(,| |$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# ngspice is opened at run time, only for the check against it.
for recommended in libngspice0 qt6-translations-l10n; do
    grep -Eq "(^|, )$recommended(,| |$)" <<<"$(field Recommends)" || fail "Recommends lacks $recommended: $(field Recommends)"
done

# --- Its files: as cmake --install lays them out under /usr, owned by root.
owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" {print $2, $6}')
[ -z "$owners" ] || fail "files not owned by root: $owners"
# Unpacked where dpkg-shlibdeps looks for a package's files.
root=$work/src/debian/morvant
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
check_file_list "$root" /usr "$id"
check_no_placeholders "$root"
for program in "$root"/usr/bin/*; do
    if readelf -d "$program" | grep -Eq '\((RUN)?PATH\)'; then
        fail "$(basename "$program") carries a library search path: $(readelf -d "$program" | grep -E 'PATH')"
    fi
done

# The packaged (stripped) renderer draws the start-up picture.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/morvant-render" -o "$work/gain-phase.png" ||
    fail "the packaged morvant-render failed"
[ "$(png_size "$work/gain-phase.png")" = 960x720 ] || fail "the packaged morvant-render drew $(png_size "$work/gain-phase.png"), not 960x720"

# --- The desktop entry and the metainfo as a software centre reads them.
desktop=$root/usr/share/applications/morvant.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects morvant.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
# The tree as a whole: the launchable names a desktop entry that is there.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon $icon is not installed"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo has no release $version: add it to resources/morvant.metainfo.xml.in"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo does not name the MIT licence"
grep -q 'Permission is hereby granted, free of charge' "$root/usr/share/doc/morvant/copyright" ||
    fail "the copyright file is not the MIT licence"

# Each screenshot is one of the pictures of docs/, at its real size.
shots=0
while read -r width height url; do
    picture=$source_dir/docs/$(basename "$url")
    [ -f "$picture" ] || fail "screenshot $url is not a picture of docs/"
    [ "$(png_size "$picture")" = "${width}x$height" ] ||
        fail "screenshot $url is said to be ${width}x$height, but docs/$(basename "$url") is $(png_size "$picture")"
    shots=$((shots + 1))
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
[ "$shots" -ge 4 ] || fail "the metainfo shows $shots screenshots, not the four analyses"

# --- Every library the programs link comes from a declared dependency, at
# least at the version they need.
echo "Source: morvant" >"$work/src/debian/control"
needs=$(cd "$work/src" && dpkg-shlibdeps -O -e"$root/usr/bin/morvant" -e"$root/usr/bin/morvant-render" 2>/dev/null |
        sed -n 's/^shlibs:Depends=//p')
[ -n "$needs" ] || fail "dpkg-shlibdeps found nothing"
declared_version() {  # declared_version PACKAGE: its version bound in Depends, "" when unbounded, "-" when absent
    local entry
    entry=$(tr ',' '\n' <<<"$depends" | awk -v name="$1" '$1 == name')
    [ -n "$entry" ] || { echo -; return; }
    sed -n 's/.*(>= *\([^)]*\)).*/\1/p' <<<"$entry"
}
while read -r need; do
    package=${need%% *}
    minimum=$(sed -n 's/.*(>= *\([^)]*\)).*/\1/p' <<<"$need")
    declared=$(declared_version "$package")
    [ "$declared" != - ] || fail "the programs need $need, which Depends does not declare: $depends"
    if [ -n "$minimum" ]; then
        [ -n "$declared" ] && dpkg --compare-versions "$declared" ge "$minimum" ||
            fail "the programs need $need, Depends declares $package (>= ${declared:-any})"
    fi
done < <(tr ',' '\n' <<<"$needs" | sed 's/^ *//')
echo "PASS: $(basename "$deb") holds the expected files; desktop entry, metainfo and dependencies check out"
