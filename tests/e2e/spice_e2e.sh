#!/usr/bin/env bash
# End-to-end test of SPICE照合 in the real program under a virtual X display:
# choosing the item (探索, command 904) runs the check against ngspice and the
# next paint draws the simulator's marks over the curves (the trace line
# "spice-marks <count>" just before that paint's line); choosing it again
# takes them away, and the picture is the classic one again.
#
# Usage: spice_e2e.sh path/to/morvant
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.

set -u

binary=${1:?usage: spice_e2e.sh path/to/morvant}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display
start_morvant
wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 7 '
classic_ink=$(last_ink)
log_has '^spice-marks ' && fail "marks drawn before SPICE照合 was chosen"

# --- on: the marks, about 20 a curve per set and panel on gain and phase, and their legend
count=$(paints)
choose 7 904
wait_for_paint_after "$count" '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the marks" log_has '^spice-marks [0-9]+$'
marks=$(log_field '^spice-marks ' 2)
# Every 13th of ngspice's 249 points, each of the 12 series (6 curves x model
# and full circuit) from its own start 0 to 11: 2 series of 20 and 10 of 19,
# 230 a panel, on 2 panels.
[ "$marks" -eq 460 ] || fail "drew $marks marks, expected 460"
# The marks sit in the picture's plot areas and their legend to the right of
# the lower one: the ink box grows only to the right, within the picture.
IFS=, read -r l t r b <<<"$classic_ink"
IFS=, read -r l2 t2 r2 b2 <<<"$(last_ink)"
[ "$l2,$t2,$b2" = "$l,$t,$b" ] && [ "$r2" -ge "$r" ] && [ "$r2" -lt 960 ] ||
  fail "ink box $(last_ink) with marks, $classic_ink without"

# --- off: no more marks ---------------------------------------------------------------
lines=$(grep -c '^spice-marks ' "$log")
count=$(paints)
choose 7 904
wait_for_paint_after "$count" '^paint full erase=1 '
[ "$(grep -c '^spice-marks ' "$log")" -eq "$lines" ] || fail "marks drawn after SPICE照合 was turned off"

quit_morvant
echo "PASS"
