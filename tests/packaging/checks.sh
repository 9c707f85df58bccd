# Shared by install_test.sh and package_test.sh: what an installation holds,
# and the checks both make of an installed tree.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expected_files APPSTREAM_ID: every file an installation holds, relative to
# its prefix, sorted. A file added to the installation is added here.
expected_files() {
    local id=$1
    LC_ALL=C sort <<LIST
bin/morvant
bin/morvant-render
share/applications/morvant.desktop
share/doc/morvant/copyright
share/icons/hicolor/scalable/apps/morvant.svg
share/man/ja/man1/morvant-render.1
share/man/ja/man1/morvant.1
share/man/man1/morvant-render.1
share/man/man1/morvant.1
share/metainfo/$id.metainfo.xml
LIST
}

# check_file_list ROOT PREFIX APPSTREAM_ID: ROOT holds exactly the expected
# files under PREFIX and nothing anywhere else; the programs are executable
# and everything else is not.
check_file_list() {
    local root=$1 prefix=$2 id=$3
    local found
    found=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    local expected
    expected=$(expected_files "$id" | sed "s|^|${prefix#/}/|")
    if [ "$found" != "$expected" ]; then
        diff <(echo "$expected") <(echo "$found") >&2
        fail "the installed files under $root differ from the expected ones (- expected, + found)"
    fi
    local file mode
    while read -r file; do
        mode=$(stat -c %a "$root/$file")
        case $file in
            */bin/*) [ "$mode" = 755 ] || fail "$file has mode $mode, not 755" ;;
            *) [ "$mode" = 644 ] || fail "$file has mode $mode, not 644" ;;
        esac
    done <<<"$found"
}

# check_no_placeholders ROOT: every configured text file had its @VARIABLES@
# replaced.
check_no_placeholders() {
    local left
    left=$(grep -rlI '@[A-Z_]*@' "$1" || true)
    [ -z "$left" ] || fail "placeholders left in: $left"
}
