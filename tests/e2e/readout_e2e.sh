#!/usr/bin/env bash
# End-to-end test of 読み取り (the readout under the mouse) in the real program
# under a virtual X display: switched on from the 探索 menu, the mouse moved
# over the gain plot shows the readout (the trace's "readout move ... found=1"),
# and leaving the window removes it with the backing picture exactly as before
# (its checksum, logged when the readout is switched on, on every move and on
# leaving, never changes) and without a drawing pass.
#
# Usage: readout_e2e.sh path/to/morvant
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.

set -u

binary=${1:?usage: readout_e2e.sh path/to/morvant}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display
start_morvant
wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 7 '

readout_over_gain_plot
paints_before=$readout_paints
picture=$(sed -E 's/.*picture=([0-9a-f]+).*/\1/' <<<"$readout_on")
passes=$(sed -E 's/.*passes=([0-9]+).*/\1/' <<<"$readout_on")
grep -q "picture=$picture passes=$passes\$" <<<"$readout_move" ||
    fail "the readout changed the picture or drew a pass: $readout_move"

# Leave the window.
xdotool mousemove --sync 1250 1000
wait_for 20 "the readout removed on leaving" log_has '^readout leave '
leave=$(grep '^readout leave ' "$log" | tail -n 1)
echo "$leave"
[ "$leave" = "readout leave picture=$picture passes=$passes" ] ||
    fail "after leaving, the picture is not exactly as before: '$leave', expected picture=$picture passes=$passes"
[ "$(paints)" -eq "$paints_before" ] || fail "the readout caused a drawing pass"

quit_morvant
echo "PASS: readout shown over the gain plot and removed on leaving; picture $picture unchanged"
