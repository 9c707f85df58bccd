#!/usr/bin/env bash
# End-to-end test of the real program under a virtual X display (Xvfb, no
# window manager): the window's caption and size, the key "b" shrinking the
# picture to 768 x 576, analyses chosen from the menu in redraw and overlay
# mode, and "終了" ending the program. The program runs with MORVANT_TRACE=1 and
# logs each paint with its mapping and the box of pixels it left, and where its
# menu titles and items are, so that the clicks land on them.
#
# Usage: morvant_e2e.sh path/to/morvant
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.
# Every wait has a time limit, and every process started here is ended on any exit.

set -u

binary=${1:?usage: morvant_e2e.sh path/to/morvant}
for tool in Xvfb xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

workdir=$(mktemp -d)
log=$workdir/morvant.log
xvfb_pid=
morvant_pid=

stop() {  # stop <pid>: TERM, up to 5 s, then KILL
    local pid=$1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

cleanup() {
    stop "$morvant_pid"
    stop "$xvfb_pid"
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

fail() {
    echo "FAIL: $*" >&2
    echo "--- program log ---" >&2
    cat "$log" >&2 2>/dev/null
    exit 1
}

# wait_for <seconds> <what> <command...>: polls the command until it succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
        if [ -n "$morvant_pid" ] && ! kill -0 "$morvant_pid" 2>/dev/null; then
            [ "$what" = "the program to end" ] || fail "the program ended while waiting for $what"
        fi
        sleep 0.1
    done
}

log_has() { grep -Eq -- "$1" "$log"; }

# The last value of field <n> of the last log line matching <pattern>.
log_field() { grep -E -- "$1" "$log" | tail -n 1 | awk -v n="$2" '{ print $n }'; }

# paint lines: "paint full erase=E mapping=WxH analysis=N picture=WxH ink=l,t,r,b"
paints() { grep -c '^paint ' "$log"; }
wait_for_paint_after() {  # wait_for_paint_after <count> <pattern>
    local count=$1 pattern=$2
    wait_for 20 "a paint matching '$pattern'" \
        bash -c "[ \$(grep -c '^paint ' '$log') -gt $count ] && grep '^paint ' '$log' | tail -n 1 | grep -Eq -- '$pattern'"
}
last_ink() { grep '^paint ' "$log" | tail -n 1 | sed -E 's/.*ink=//'; }

click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

# choose <title index> <command id>: opens the drop-down and clicks the item.
choose() {
    local title=$1 id=$2 x y items
    x=$(log_field "^menu-title $title " 3)
    y=$(log_field "^menu-title $title " 4)
    [ -n "$x" ] || fail "no position logged for menu title $title"
    items=$(grep -c "^menu-item $id " "$log")
    click_at "$x" "$y"
    wait_for 20 "menu item $id on screen" bash -c "[ \$(grep -c '^menu-item $id ' '$log') -gt $items ]"
    click_at "$(log_field "^menu-item $id " 3)" "$(log_field "^menu-item $id " 4)"
    wait_for 20 "command $id" log_has "^command $id\$"
}

# --- a display of our own -------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
wait_for 20 "Xvfb to start" test -s "$workdir/display"
export DISPLAY=":$(head -n 1 "$workdir/display")"

# --- start-up -------------------------------------------------------------------
MORVANT_TRACE=1 QT_QPA_PLATFORM=xcb "$binary" 2>"$log" >/dev/null &
morvant_pid=$!

window_id() { xdotool search --onlyvisible --pid "$morvant_pid" 2>/dev/null | head -n 1; }
wait_for 20 "the main window" bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $morvant_pid 2>/dev/null)\" ]"
wid=$(window_id)

caption=$(xdotool getwindowname "$wid")
[ "$caption" = "電子回路解析（Ｍｏｒｖａｎｔ）" ] || fail "caption is '$caption'"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the window is not kept on top"

geometry=$(xwininfo -id "$wid")
for expected in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 960" "Height: 720"; do
    grep -qF "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done

wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 6 '
IFS=, read -r _ _ right bottom <<<"$(last_ink)"
[ "$right" -gt 767 ] || fail "the picture at 1.5 ends at x=$right, expected beyond 767"

# --- the key b: magnification 1.2, 768 x 576 device units ----------------------------
count=$(paints)
xdotool windowfocus "$wid"
xdotool key --clearmodifiers b
wait_for_paint_after "$count" 'erase=1 mapping=768x576 analysis=1 '
IFS=, read -r _ _ right bottom <<<"$(last_ink)"
[ "$right" -le 767 ] && [ "$bottom" -le 575 ] || fail "the picture at 1.2 reaches ($right, $bottom)"
[ "$right" -gt 640 ] || fail "the picture at 1.2 ends at x=$right, too small"
grep -qF "Width: 960" <<<"$(xwininfo -id "$wid")" || fail "the key resized the window"

# --- analyses from the menu: redraw, then overlay ----------------------------------
count=$(paints)
choose 3 402   # 解析特性 / 利得周波数特性
wait_for_paint_after "$count" 'erase=1 mapping=768x576 analysis=2 '

count=$(paints)
choose 1 202   # グラフ描画 / 重ね描き
wait_for_paint_after "$count" 'erase=0 mapping=768x576 analysis=2 '

count=$(paints)
choose 3 404   # 解析特性 / ベクトル軌跡, drawn over the gain graph
wait_for_paint_after "$count" 'erase=0 mapping=768x576 analysis=4 '

# --- 終了 ends the program ---------------------------------------------------------
choose 0 104
wait_for 20 "the program to end" bash -c "! kill -0 $morvant_pid 2>/dev/null"
wait "$morvant_pid"
status=$?
morvant_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

stop "$xvfb_pid"
kill -0 "$xvfb_pid" 2>/dev/null && fail "Xvfb is still running"
xvfb_pid=
echo "PASS"
