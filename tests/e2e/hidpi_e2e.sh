#!/usr/bin/env bash
# End-to-end test of the window on a doubled HiDPI screen (QT_SCALE_FACTOR=2)
# under a virtual X display: the window takes twice the device pixels, and its
# picture is drawn at that resolution, not the classic picture with every pixel
# doubled; the menus still work, and an overlay pile keeps piling.
#
# How "sharp" is checked: the program logs after every paint the picture's
# pixel ratio, device size and how many runs of one ink colour along its rows
# start at an odd x or have an odd length (shell/WindowTrace). A 1x picture
# doubled turns every pixel into a 2 x 2 block, so all its runs start at even x
# and have even length: that count is exactly 0. Hairlines one device pixel wide,
# pens three pixels wide (1.5 x 2) and
# text drawn at full resolution make it thousands. The count comes from the
# pixels the window shows (the picture is painted 1:1), so it cannot be fooled
# by the mapping alone, and it needs no screen grabber.
#
# Usage: hidpi_e2e.sh path/to/morvant
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.

set -u

binary=${1:?usage: hidpi_e2e.sh path/to/morvant}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display
start_morvant QT_SCALE_FACTOR=2

wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the first drawing's resolution" log_has '^resolution '
wait_for 20 "the menu positions" log_has '^menu-title 7 '

geometry=$(xwininfo -id "$wid")
for expected in "Width: 1920" "Height: 1440"; do
    grep -qF "$expected" <<<"$geometry" || fail "window geometry at scale 2 lacks '$expected': $geometry"
done

# resolution ratio=R device=WxH odd-runs=N
# The picture is as wide as the window's 1920 device pixels and as high as its
# client area (the window less the menu bar).
check_sharp() {
    local line ratio device odd
    line=$(grep '^resolution ' "$log" | tail -n 1)
    ratio=$(sed -E 's/.*ratio=([^ ]+).*/\1/' <<<"$line")
    device=$(sed -E 's/.*device=([^ ]+).*/\1/' <<<"$line")
    odd=$(sed -E 's/.*odd-runs=([0-9]+).*/\1/' <<<"$line")
    [ "$ratio" = 2 ] || fail "the picture's pixel ratio is '$ratio', expected 2 ($line)"
    [ "${device%x*}" = 1920 ] && [ "${device#*x}" -ge 1300 ] ||
        fail "the picture has $device device pixels, expected 1920 wide and most of 1440 high ($line)"
    [ "$odd" -ge 1000 ] || fail "only $odd odd runs: the picture looks like a 1x picture doubled ($line)"
}
check_sharp

# The menus answer where the trace says they are, in device pixels: overlay
# mode, then the gain graph over the gain-and-phase graph, still sharp.
count=$(paints)
choose 1 202   # グラフ描画 / 重ね描き
wait_for_paint_after "$count" 'erase=0 mapping=960x720 analysis=1 '
count=$(paints)
choose 3 402   # 解析特性 / 利得周波数特性
wait_for_paint_after "$count" 'erase=0 mapping=960x720 analysis=2 '
check_sharp

# The accessible palette redraws the picture, still at full resolution.
count=$(paints)
choose 7 907   # 探索 / 見分けやすい配色
wait_for_paint_after "$count" 'erase=1 mapping=960x720 analysis=2 '
check_sharp

quit_morvant
echo "PASS"
