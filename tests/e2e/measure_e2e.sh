#!/usr/bin/env bash
# End-to-end test of the measurement under a virtual X display: 探索 /
# 測定データ... opens Qt's own file dialog, the sample's path is typed into it,
# and the window repaints with the marks (the trace says how many it drew);
# the readout over them names the nearest measured point; 測定データを消去
# takes them away again.
#
# Usage: measure_e2e.sh path/to/morvant path/to/docs/measurement-sample.csv
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.

set -u

binary=${1:?usage: measure_e2e.sh path/to/morvant path/to/sample.csv}
sample=$(realpath "${2:?usage: measure_e2e.sh path/to/morvant path/to/sample.csv}")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display
start_morvant
wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 7 '

# --- 測定データ...: the file dialog, the path typed, Return ----------------------
count=$(paints)
choose 7 905
wait_for 20 "the file dialog" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '測定データを開く' 2>/dev/null)\" ]"
dialog=$(xdotool search --onlyvisible --name '測定データを開く' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --clearmodifiers --delay 5 "$sample"
# The file name's completer may take the first Return; the dialog takes the next.
for _ in 1 2 3 4 5; do
    xdotool search --onlyvisible --name '測定データを開く' >/dev/null 2>&1 || break
    xdotool key --clearmodifiers Return
    sleep 1
done
wait_for_paint_after "$count" 'erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the marks" log_has '^measured-marks '
marks=$(log_field '^measured-marks ' 2)
# 30 points, each on the gain plot and on the phase plot.
[ "$marks" -eq 60 ] || fail "the sample drew $marks marks, expected 60"

# --- 読み取り over the marks: the box names the nearest measured point ----------
readout_over_gain_plot
grep -qE ' measured=[1-9][0-9]* ' <<<"$readout_move" || fail "the readout names no measured point: $readout_move"
xdotool mousemove --sync 1250 1000

# --- 測定データを消去: a repaint without them ------------------------------------
lines=$(grep -c '^measured-marks ' "$log")
count=$(paints)
choose 7 906
wait_for_paint_after "$count" 'erase=1 '
sleep 0.2
[ "$(grep -c '^measured-marks ' "$log")" -eq "$lines" ] || fail "marks were drawn after removing them"

quit_morvant
echo "PASS"
