#!/usr/bin/env bash
# End-to-end test of the real program under a virtual X display (Xvfb, no
# window manager): the window's caption and size, the key "b" shrinking the
# picture to 768 x 576, analyses chosen from the menu in redraw and overlay
# mode, and "終了" ending the program. The program runs with MORVANT_TRACE=1 and
# logs each paint with its mapping and the box of pixels it left, and where its
# menu titles and items are, so that the clicks land on them. With "en" the
# same in English, chosen by the locale: the caption and every menu title and
# item opened in English, no Japanese left.
#
# Usage: morvant_e2e.sh path/to/morvant [en]
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.
# Every wait has a time limit, and every process started here is ended on any exit.

set -u

binary=${1:?usage: morvant_e2e.sh path/to/morvant [en]}
language=${2:-ja}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display

# --- start-up -------------------------------------------------------------------
if [ "$language" = en ]; then
    start_morvant LANG=en_US.UTF-8
    expected_caption="Circuit Analysis (Morvant)"
    expected_titles="File Graph FET Amplifier Analysis Step Constants Help Explore"
else
    start_morvant
    expected_caption="電子回路解析（Ｍｏｒｖａｎｔ）"
    expected_titles="ファイル グラフ描画 ＦＥＴ増幅器 解析特性 定数増減 定数設定 説明 探索"
fi

caption=$(xdotool getwindowname "$wid")
[ "$caption" = "$expected_caption" ] || fail "caption is '$caption'"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the window is not kept on top"

geometry=$(xwininfo -id "$wid")
for expected in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 960" "Height: 720"; do
    grep -qF "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done

wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 6 '
titles=$(grep '^menu-title ' "$log" | cut -d ' ' -f 5- | sed 's/　/ /g' | tr -s ' \n' ' ' | xargs)
[ "$titles" = "$expected_titles" ] || fail "the menu titles are '$titles'"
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
quit_morvant

# Every drop-down opened above showed its items in the window's language.
if [ "$language" = en ]; then
    japanese=$(grep -E '^menu-(title|item) ' "$log" | LC_ALL=C.UTF-8 grep -P '[\x{3000}-\x{30ff}\x{3400}-\x{9fff}\x{ff00}-\x{ffef}]')
    [ -z "$japanese" ] || fail "Japanese left in the English menus: $japanese"
fi

stop "$xvfb_pid"
kill -0 "$xvfb_pid" 2>/dev/null && fail "Xvfb is still running"
xvfb_pid=
echo "PASS"
