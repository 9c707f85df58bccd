# Shared by the end-to-end tests: a virtual X display of their own, the program
# started with its window trace, waits with time limits, and menu clicks that
# land where the trace says the menu titles and items are. Source it after
# setting `binary`; every process started here is ended on any exit.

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

# count_lines <pattern>: how many log lines match, 0 when none (or no log yet).
# Not a bare `grep -c`: it fails when it counts none, which would end a script
# that runs with errexit without a word.
count_lines() {
    local n
    n=$(grep -Ec -- "$1" "$log" 2>/dev/null) || true
    echo "${n:-0}"
}

# paint lines: "paint full erase=E mapping=WxH analysis=N picture=WxH ink=l,t,r,b"
paints() { count_lines '^paint '; }
wait_for_paint_after() {  # wait_for_paint_after <count> <pattern>
    local count=$1 pattern=$2
    wait_for 20 "a paint matching '$pattern'" \
        bash -c "[ \$(grep -c '^paint ' '$log') -gt $count ] && grep '^paint ' '$log' | tail -n 1 | grep -Eq -- '$pattern'"
}
last_ink() { grep '^paint ' "$log" | tail -n 1 | sed -E 's/.*ink=//'; }

click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

# readout_over_gain_plot: 探索 / 読み取り switched on and the mouse moved over the
# gain plot (client pixels 500, 150 at magnification 1.5: about 20 kHz, 25 dB)
# until the readout shows. Sets readout_on (the trace's line when it was
# switched on), readout_paints (the paints logged by then) and readout_move
# (the line of the move that found it).
readout_over_gain_plot() {
    local ox oy
    choose 7 902
    wait_for 20 "the readout switched on" log_has '^readout on '
    readout_on=$(grep '^readout on ' "$log" | tail -n 1)
    readout_paints=$(paints)
    IFS=, read -r ox oy <<<"$(sed -E 's/.*origin=([0-9-]+,[0-9-]+).*/\1/' <<<"$readout_on")"
    xdotool mousemove --sync $((ox + 500)) $((oy + 150))
    xdotool mousemove --sync $((ox + 510)) $((oy + 152))
    wait_for 20 "the readout under the mouse" log_has '^readout move [0-9]+ [0-9]+ found=1 '
    readout_move=$(grep '^readout move .* found=1 ' "$log" | tail -n 1)
    echo "$readout_move"
    wait_for 20 "the readout's painted frame" log_has '^readout frame us='
    grep '^readout frame us=' "$log" | tail -n 1
}

# logged_since <line count> <pattern>: whether a line after the first <line
# count> lines of the log matches.
logged_since() { tail -n +"$(($1 + 1))" "$log" 2>/dev/null | grep -Eq -- "$2"; }

# choose <title index> <command id>: opens the drop-down and clicks the item.
# A drop-down logs all its items as it shows, so an item that is not among
# them is not on that menu: said at once, with the items that are.
choose() {
    local title=$1 id=$2 x y before deadline
    x=$(log_field "^menu-title $title " 3)
    y=$(log_field "^menu-title $title " 4)
    [ -n "$x" ] || fail "no position logged for menu title $title"
    before=$(count_lines '')
    click_at "$x" "$y"
    wait_for 20 "the drop-down of menu title $title" logged_since "$before" '^menu-item '
    deadline=$((SECONDS + 2))
    until logged_since "$before" "^menu-item $id "; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "menu title $title has no item $id; its items: $(tail -n +"$((before + 1))" "$log" |
                awk '$1 == "menu-item" { printf "%s ", $2 }')"
        sleep 0.1
    done
    click_at "$(log_field "^menu-item $id " 3)" "$(log_field "^menu-item $id " 4)"
    wait_for 20 "command $id" log_has "^command $id\$"
}

# start_display [WIDTHxHEIGHT]: an Xvfb of our own (1280x1024 unless given),
# DISPLAY pointing at it.
# The display number is drawn at random from a wide range rather than taken as
# the lowest free one: a server that another test has just been told to stop
# may still hold its socket after its lock file is gone, and the first program
# started on a reused number then connected to the dying server and failed.
# A number already taken makes Xvfb exit at once; draw another.
start_display() {
    local attempt number
    for attempt in 1 2 3 4 5 6 7 8; do
        number=$((200 + RANDOM % 3800))
        : >"$workdir/display"
        Xvfb ":$number" -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp \
            3>"$workdir/display" 2>"$workdir/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 200); do
            [ -s "$workdir/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$workdir/display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
            export DISPLAY=":$(head -n 1 "$workdir/display")"
            return 0
        fi
        stop "$xvfb_pid"
    done
    fail "Xvfb did not start: $(tail -n 3 "$workdir/xvfb.log")"
}

# start_morvant [env assignments...]: the program with its trace in $log, and
# $wid its main window once shown. It speaks Japanese, whatever the locale of
# the caller and the language its user last chose, unless the assignments say
# otherwise (LANG=en_US.UTF-8: English).
start_morvant() {
    env MORVANT_TRACE=1 QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$workdir/config" \
        LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8 "$@" "$binary" 2>"$log" >/dev/null &
    morvant_pid=$!
    wait_for 20 "the main window" bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $morvant_pid 2>/dev/null)\" ]"
    wid=$(window_id)
}
window_id() { xdotool search --onlyvisible --pid "$morvant_pid" 2>/dev/null | head -n 1; }

# quit_morvant: 終了 from the menu, and the program ends with status 0.
quit_morvant() {
    choose 0 104
    wait_for 20 "the program to end" bash -c "! kill -0 $morvant_pid 2>/dev/null"
    wait "$morvant_pid"
    local status=$?
    morvant_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

