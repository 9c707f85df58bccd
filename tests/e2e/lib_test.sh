#!/usr/bin/env bash
# The shared helpers of the end-to-end scripts against a scripted log instead
# of the program: `choose` clicks an item that the drop-down shows, and says
# which item is missing (and which are there) when it is not on the menu, also
# in a script that runs with errexit; counts of log lines are 0 when none match.
#
# Usage: lib_test.sh
# Exit 0: passed; 77: skipped (the tools lib.sh needs are missing); 1: failed.

set -u

binary=/bin/false  # never started here
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The program's side: the menu bar's titles are logged; a click on title 0
# opens its drop-down, which logs its items 101 and 104; a click on an item
# runs its command.
printf 'menu-title 0 10 5\n' >"$log"
click_at() {
    case "$1,$2" in
        10,5) printf 'menu-item 101 12 20\nmenu-item 104 12 40\n' >>"$log" ;;
        12,20) echo "command 101" >>"$log" ;;
        12,40) echo "command 104" >>"$log" ;;
    esac
}

failures=0
check() {  # check <what> <command...>
    local what=$1
    shift
    "$@" || { echo "FAILED: $what" >&2; failures=$((failures + 1)); }
}

check "no paints counted as 0" [ "$(set -e; n=$(paints); echo "$n")" = 0 ]

(set -e; choose 0 104) >"$workdir/out" 2>&1
check "an item on the menu is chosen (status $?)" log_has '^command 104$'

started=$SECONDS
(set -e; choose 0 107) >"$workdir/out" 2>&1
status=$?
check "a missing item fails the script (status $status)" [ "$status" -eq 1 ]
check "a missing item is named with the menu's items: $(head -n 1 "$workdir/out")" \
    grep -q '^FAIL: menu title 0 has no item 107; its items: 101 104 $' "$workdir/out"
check "a missing item is reported within a few seconds" [ $((SECONDS - started)) -le 5 ]

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
