#!/usr/bin/env bash
# End-to-end test of the explore panel under a virtual X display: 探索パネル...
# from the 探索 menu opens the panel beside the window, a coupling capacitor
# typed into its field repaints the picture at once (its new curves and the
# list of changed values, between the graphs and the print hint, lie inside the
# classic ink box: explore_window_test looks for them pixel by pixel), and
# 設計値に戻す brings
# the classic picture back. The program runs with MORVANT_TRACE=1, which logs
# where the panel's field and button are and how long a change took to paint.
#
# Usage: explore_e2e.sh path/to/morvant
# Exit 0: passed; 77: skipped (Xvfb or xdotool missing); anything else: failed.

set -u

binary=${1:?usage: explore_e2e.sh path/to/morvant}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display 1600x1024  # room for the panel whole beside the main window
# Settings of its own: no panel place or last session from another run.
start_morvant XDG_CONFIG_HOME="$workdir/config"
wait_for 20 "the first drawing" log_has '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the menu positions" log_has '^menu-title 7 '
classic=$(last_ink)

# --- the panel from the menu ---------------------------------------------------
choose 7 901
wait_for 20 "the panel's fields on screen" log_has '^widget couplingCapacitance '
sleep 0.5  # the last position logged is the panel's final one
field_x=$(log_field '^widget couplingCapacitance ' 3)
field_y=$(log_field '^widget couplingCapacitance ' 4)
reset_x=$(log_field '^widget resetToDesign ' 3)
reset_y=$(log_field '^widget resetToDesign ' 4)
[ "$field_x" -gt 960 ] || fail "the panel is not right of the main window (field at x=$field_x)"
geometry=$(xwininfo -id "$wid")
grep -qF "Width: 960" <<<"$geometry" && grep -qF "Absolute upper-left X:  0" <<<"$geometry" ||
    fail "the main window moved or changed its size: $geometry"

# --- C_c = 100n: the picture changes at once -------------------------------------
count=$(paints)
click_at "$field_x" "$field_y"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "100n"
xdotool key --clearmodifiers Return
wait_for_paint_after "$count" '^paint full erase=1 mapping=960x720 analysis=1 '
wait_for 20 "the change's timing" log_has '^explore-step '
echo "explore-step $(log_field '^explore-step ' 2) ms"

# --- 設計値に戻す: the classic picture again -----------------------------------------
count=$(paints)
click_at "$reset_x" "$reset_y"
wait_for_paint_after "$count" '^paint full erase=1 '
[ "$(last_ink)" = "$classic" ] || fail "after 設計値に戻す the ink is $(last_ink), the classic picture's is $classic"

quit_morvant
echo "PASS"
