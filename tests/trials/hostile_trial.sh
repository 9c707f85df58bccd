#!/usr/bin/env bash
# The hostile-user trial of morvant-render: thousands of malformed scenario and
# measurement files, bad option values, extreme circuits, kills in the middle
# of a save, concurrent writers and decimal-comma locales, each run under
# `timeout` so that a hang is counted and never blocks the trial.
#
#   tests/trials/hostile_trial.sh build/test/morvant-render
#
# Some 5 300 renders: about half an hour on two quiet cores, so CI does not
# run it. It works in a temporary folder it removes (HOSTILE_KEEP=1 keeps it,
# for a look at the inputs). Inputs come from fixed lists and a seeded
# generator (HOSTILE_SEED), so a second run makes the same ones; only the two
# files of random bytes and the moments of the kills vary. HOSTILE_SECTIONS picks sections (default: all of
# "scenario measurement options circuits kills pairs locales"). Exits 1 when
# any count of faults is not zero; each fault is printed with its command.
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 PATH/TO/morvant-render" >&2
    exit 2
fi
RENDER=$(realpath "$1")
LIMIT=${HOSTILE_TIMEOUT:-30}  # seconds a render may take before it counts as hung
SEED=${HOSTILE_SEED:-20261213}
SECTIONS=${HOSTILE_SECTIONS:-scenario measurement options circuits kills pairs locales}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hostile-trial.XXXXXX")
cleanup() {
    if [[ ${HOSTILE_KEEP:-0} == 1 ]]; then
        echo "inputs kept in $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT
export LC_ALL=C
unset LANGUAGE
OUT=$WORK/out  # the folder every render writes into, emptied before each run

runs=0 crashes=0 hangs=0 badlines=0 nonfinite=0 partial=0 lost=0 localediff=0
declare -A sectionRuns=()
section=""

# One fault: counted, and printed with the command that showed it (the first
# 20 of each kind; the counts say how many there were).
declare -A shown=()
fault() {
    local kind=$1 detail=$2
    shift 2
    case $kind in
        crash) crashes=$((crashes + 1)) ;;
        hang) hangs=$((hangs + 1)) ;;
        lines) badlines=$((badlines + 1)) ;;
        nonfinite) nonfinite=$((nonfinite + 1)) ;;
        partial) partial=$((partial + 1)) ;;
        lost) lost=$((lost + 1)) ;;
        locale) localediff=$((localediff + 1)) ;;
    esac
    shown[$kind]=$((${shown[$kind]:-0} + 1))
    if ((${shown[$kind]} <= 20)); then
        printf 'FAULT %s (%s) [%s]: %s\n' "$kind" "$detail" "$section" "$(printf '%q ' "$@" | head -c 400)"
    fi
}

counted() {
    runs=$((runs + 1))
    sectionRuns[$section]=$((${sectionRuns[$section]:-0} + 1))
}

# True when the text file $1 holds a number that is not finite as a word of
# its own (the program writes an empty field or refuses instead).
holdsNonFinite() {
    grep -aqiE '(^|[^[:alnum:]_])[-+]?(nan|inf|infinity)([^[:alnum:]_]|$)' "$1"
}

# True when the file $1 is a whole file of the kind its first bytes say (the
# name may have no extension, or one in capitals).
isWhole() {
    local file=$1 start
    [[ -s $file ]] || return 1
    start=$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')
    case $start in
        89504e470d0a1a0a) [[ $(tail -c 8 "$file" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] ;;
        255044462d*) tail -c 7 "$file" | grep -aq '%%EOF' ;;
        3c3f786d6c*) tail -c 8 "$file" | grep -aq '</svg>' ;;
        *) [[ $(tail -c 1 "$file" | od -An -tx1 | tr -d ' ') == 0a ]] ;;
    esac
}

# The checks every run gets: its status, its message, its outputs. $status,
# $WORK/stdout and $WORK/stderr are the run's; the rest is the command.
checkRun() {
    if ((status == 124 || status == 137)); then
        fault hang "no end within $LIMIT s" "$@"
        return
    fi
    if ((status != 0 && status != 2)); then
        fault crash "status $status: $(head -c 200 "$WORK/stderr" | tr '\n' ' ')" "$@"
        return
    fi
    # A refusal is one line naming the problem; a drawing says at most one
    # line (the measurement's notice) beside it.
    local newlines bytes
    newlines=$(tr -cd '\n' <"$WORK/stderr" | wc -c)
    bytes=$(wc -c <"$WORK/stderr")
    if ((status == 2)) && [[ $newlines -ne 1 || $(tail -c 1 "$WORK/stderr" | od -An -tx1 | tr -d ' ') != 0a || $bytes -lt 20 ]]; then
        fault lines "status 2 with $newlines lines: $(head -c 300 "$WORK/stderr" | tr '\n' '|')" "$@"
    elif ((status == 0 && newlines > 1)); then
        fault lines "status 0 with $newlines lines: $(head -c 300 "$WORK/stderr" | tr '\n' '|')" "$@"
    fi
    if ((status == 0)) && holdsNonFinite "$WORK/stdout"; then
        fault nonfinite "standard output: $(grep -aoiE '.{0,40}(nan|inf).{0,20}' "$WORK/stdout" | head -1)" "$@"
    fi
    local file
    while IFS= read -r -d '' file; do
        local name=${file#"$OUT"/}
        if [[ ${name##*/} == .morvant-* ]]; then
            fault partial "temporary file $name left behind" "$@"
        elif ((status == 2)); then
            fault partial "refused, but $name was written" "$@"
        elif ! isWhole "$file"; then
            fault partial "$name is not a whole file" "$@"
        elif [[ $name != *.png && $name != *.pdf ]] && holdsNonFinite "$file"; then
            fault nonfinite "$name: $(grep -aoiE '.{0,40}(nan|inf).{0,20}' "$file" | head -1)" "$@"
        fi
    done < <(find "$OUT" -mindepth 1 -type f -print0)
}

# Runs the renderer with the arguments given, in the emptied folder $OUT, and
# checks the run.
render() {
    rm -rf "$OUT"
    mkdir "$OUT"
    counted
    set +e
    (cd "$OUT" && exec timeout -k 5 "$LIMIT" "$RENDER" "$@") </dev/null >"$WORK/stdout" 2>"$WORK/stderr"
    status=$?
    set -e
    checkRun "$@"
}

# The output of the run numbered $1: the formats in turn, into FORMAT_ARGS.
formatArgs() {
    case $(($1 % 5)) in
        0) FORMAT_ARGS=(-o x.png) ;;
        1) FORMAT_ARGS=(--format csv) ;;
        2) FORMAT_ARGS=(--format summary) ;;
        3) FORMAT_ARGS=(--format svg -o x.svg) ;;
        4) FORMAT_ARGS=(--format drawlist) ;;
    esac
}

# ---------------------------------------------------------------- scenarios

HEAD='"format": "morvant-scenario", "version": 1'
CONSTANTS=(couplingCapacitance Cc drainResistor RD transconductance gm drainResistance rd gateResistor RG
    drainSourceCapacitance Cds gateSourceCapacitance Cgs gateDrainCapacitance Cgd)
# Values of every kind a hand-edited or hostile file may hold, as JSON.
VALUES=('0' '-1' '-0' '-0.0' '1e309' '-1e309' '1e-400' '4.9e-324' '1e15' '1.0000001e15' '1e-15' '9.99e-16'
    '"nan"' '"inf"' '"-inf"' 'NaN' 'Infinity' '"10x"' '"10 n"' '" 10n"' '"10n "' 'true' 'null' '[]' '{}' '[1]'
    '"1,5"' '"1.5.5"' '"1m"' '"1M"' '"1meg"' '"1MEG"' '"\uff11\uff10"' '"１０"' '"10nF"' '"10F"' '"10kΩ"'
    '"10kohm"' '"10Hz"' '"0x10"' '""' '"1e-16"' '"2P"' '"10µ"' '"10μ"' '"10u"' '"1e99999999999"' '"1e"' '"e5"'
    '"."' '"-"' '"+1k"' '"--1"' '"1kk"' '"1\u0000"' '"\u202e1k"' '123456789012345678901234567890'
    '0.1e-1000000' '"1f"' '"1P"' '"1E3"' '"1e+3"')

writeScenarioFiles() {
    local dir=$1 n=0 key value
    mk() { printf '%s' "$2" >"$dir/$(printf '%04d' $n)-$1.json"; n=$((n + 1)); }
    # Every value for a sample of the constants, by name and by symbol.
    for key in Cc drainResistor gm rd; do
        for value in "${VALUES[@]}"; do mk "$key" "{$HEAD, \"$key\": $value}"; done
    done
    for key in "${CONSTANTS[@]}"; do
        for value in '0' '"nan"' '1e309' '"1k"' '-1' '"1e16"'; do mk "$key" "{$HEAD, \"$key\": $value}"; done
    done
    for key in freqMin freqMax pointCount; do
        for value in '0' '-1' '1e309' '"nan"' '0.5' '1.5' '2000' '2001' '1e9' '"1M"' '"1MHz"' '"1mHz"' '"1f"' '"2P"' \
            'null' '[]' '"1e-16"' '2147483648' '-2147483649' '18446744073709551616'; do
            mk "sweep-$key" "{$HEAD, \"sweep\": {\"$key\": $value}}"
        done
    done
    for value in '{"freqMin": "1M", "freqMax": "1"}' '{"freqMin": 1, "freqMax": 1}' '{"freqMin": 1, "freqMax": 1.0000000000000002}' \
        '{"freqMin": "1f", "freqMax": "1P", "pointCount": 2000}' '{"freqMin": 1, "freqMax": 1.0001, "pointCount": 2000}' \
        '{"freqMin": 1, "freqMax": 1.0001, "pointCount": 1}' '[]' '"1:1M:500"' '{"freqMin": 1, "freqMin": 2}' \
        '{"pointCount": 1}' '{"points": 5}'; do
        mk sweep "{$HEAD, \"sweep\": $value}"
    done
    for key in gainMin gainMax phaseMin phaseMax locusRealMin locusRealMax locusImagMin locusImagMax; do
        for value in '1e6' '1e7' '-1e7' '"nan"' '1e309' '"10"' '"10k"' '0'; do
            mk "axes-$key" "{$HEAD, \"axes\": {\"$key\": $value}}"
        done
    done
    for value in '{"gainMin": 5, "gainMax": 5.000000000000009}' '{"gainMin": 5, "gainMax": 5.000001}' \
        '{"gainMin": 40, "gainMax": -10}' '{"phaseMin": -1800, "phaseMax": 0}' '{"phaseMin": -1801, "phaseMax": 0}' \
        '{"phaseMin": 900, "phaseMax": 1000}' '{"locusRealMin": -1e6, "locusRealMax": 1e6}' \
        '{"locusImagMin": -1e-7, "locusImagMax": 1e-7}' '{"gainMin": -1e6, "gainMax": -999999.999999}'; do
        mk axes "{$HEAD, \"axes\": $value}"
    done
    for value in '[]' '[0,1,3,10,30,100,300]' '[1000]' '[-1000]' '[1001]' '[-1000.0000001]' '["10%"]' '["10"]' \
        '[{"percent": 10}]' '[{"percent": 10, "shown": "no"}]' '[{"percent": 10, "shown": 0}]' '[{"shown": false}]' \
        '[{"percent": 10, "extra": 1}]' '[{"percent": 1e309}]' '[null]' '[[1]]' '{"percent": 10}' '10' \
        '[{"percent": 10, "percent": 20}]' '[-100, -50, -10, -1, -0.5, -0.001]' '[1e-300]' '[-0]' \
        '[0.1, 0.2, 0.3, 0.4, 0.5, 0.6]' '[{"percent": 7, "shown": false}, {"percent": 8, "shown": false}]'; do
        mk feedback "{$HEAD, \"feedback\": $value}"
    done
    # The file as a whole.
    local good="{$HEAD, \"Cc\": \"100n\", \"gm\": \"5m\", \"feedback\": [-5, {\"percent\": 7, \"shown\": false}, 50], \"sweep\": {\"freqMin\": \"1\", \"freqMax\": \"1M\", \"pointCount\": 500}, \"axes\": {\"gainMin\": -40, \"gainMax\": 60}}"
    mk good "$good"
    local cut
    for cut in 1 2 10 20 30 40 50 60 80 100 120 150 180 200 220 240 260; do mk "cut$cut" "${good:0:$cut}"; done
    mk empty ''
    mk blanks $'  \n\t\r\n '
    mk bom $'\xef\xbb\xbf'"$good"
    mk bom-twice $'\xef\xbb\xbf\xef\xbb\xbf'"$good"
    printf '%s' "$good" | iconv -f UTF-8 -t UTF-16 >"$dir/$(printf '%04d' $n)-utf16.json"
    n=$((n + 1))
    mk latin1-key "{$HEAD, \"C\xe7\": 1}"
    mk latin1-value "{$HEAD, \"Cc\": \"10\xb5\"}"
    mk overlong "{$HEAD, \"Cc\": \"10\xc0\xae5n\"}"
    mk surrogate "{$HEAD, \"Cc\": \"\\ud800\"}"
    mk surrogate-raw "{$HEAD, \"Cc\": \"\xed\xa0\x80\"}"
    mk control "{$HEAD, \"Cc\": \"10\x01n\"}"
    mk newline-in-string "{$HEAD, \"Cc\": \"10"$'\n'"n\"}"
    printf '{%s, "Cc": "10\0n"}' "$HEAD" >"$dir/$(printf '%04d' $n)-nul.json"
    n=$((n + 1))
    mk escape-in-key "{$HEAD, \"\\u0043c\": \"10n\"}"
    mk dup-key "{$HEAD, \"Cc\": \"10n\", \"Cc\": \"10n\"}"
    mk dup-name-symbol "{$HEAD, \"Cc\": \"10n\", \"couplingCapacitance\": \"10n\"}"
    mk dup-format "{$HEAD, \"format\": \"morvant-scenario\"}"
    mk dup-escaped "{$HEAD, \"Cc\": \"10n\", \"C\\u0063\": \"10n\"}"
    mk case "{$HEAD, \"cc\": \"10n\"}"
    mk unknown "{$HEAD, \"couplingCapacitence\": \"10n\"}"
    mk no-format '{"version": 1}'
    mk no-version '{"format": "morvant-scenario"}'
    mk format-case '{"format": "Morvant-Scenario", "version": 1}'
    for value in 2 0 -1 '"1"' 1.0 1e0 1.5 1e309 null true 99999999999999999999; do
        mk version '{"format": "morvant-scenario", "version": '"$value"'}'
    done
    mk array "[$good]"
    mk string '"morvant-scenario"'
    mk number '1'
    mk null 'null'
    mk two-objects "$good$good"
    mk trailing-garbage "$good x"
    mk trailing-comma "{$HEAD, \"Cc\": \"10n\",}"
    mk comment "{$HEAD /* note */}"
    mk line-comment "{$HEAD // note"$'\n'"}"
    mk single-quotes "{'format': 'morvant-scenario', 'version': 1}"
    mk nested-array "{$HEAD, \"feedback\": $(printf '[%.0s' {1..5000})$(printf ']%.0s' {1..5000})}"
    mk nested-object "{$HEAD, \"sweep\": $(printf '{"a":%.0s' {1..3000})1$(printf '}%.0s' {1..3000})}"
    mk deep-top "$(printf '[%.0s' {1..20000})"
    local pad
    pad=$(printf '%*s' 65400 '')
    mk exactly-64k "$(printf '%s' "{$HEAD$pad}" | head -c 65536)"
    mk padded-64k "{$HEAD${pad:0:$((65536 - ${#HEAD} - 2))}}"
    mk padded-64k-plus "{$HEAD${pad:0:$((65537 - ${#HEAD} - 2))}}"
    mk long-string "{$HEAD, \"Cc\": \"$(printf '1%.0s' {1..60000})\"}"
    mk long-number "{$HEAD, \"Cc\": 0.$(printf '0%.0s' {1..60000})1}"
    mk long-key "{$HEAD, \"$(printf 'k%.0s' {1..60000})\": 1}"
    head -c 1048576 /dev/zero | tr '\0' ' ' >"$dir/$(printf '%04d' $n)-huge.json"
    n=$((n + 1))
    head -c 65536 /dev/urandom >"$dir/$(printf '%04d' $n)-random.json"
    n=$((n + 1))
    printf '%s' "$good" | tr ',' '\n' >"$dir/$(printf '%04d' $n)-broken-lines.json"
    n=$((n + 1))
}

trialScenarios() {
    section=scenario
    local dir=$WORK/scenarios file i=0
    mkdir -p "$dir"
    writeScenarioFiles "$dir"
    for file in "$dir"/*.json; do
        formatArgs $i
        render --scenario "$file" "${FORMAT_ARGS[@]}"
        i=$((i + 1))
    done
    # Places that are not regular files, and odd names.
    mkfifo "$dir/fifo.json"
    ln -s "$dir/loop-a" "$dir/loop-b"
    ln -s "$dir/loop-b" "$dir/loop-a"
    ln -s "$dir/nowhere.json" "$dir/dangling.json"
    mkdir "$dir/folder.json"
    cp "$dir/0000-Cc.json" "$dir/caf"$'\xe9'".json"
    printf '{%s}' "$HEAD" >"$dir/name"$'\n'"with newline.json"
    printf '{%s}' "$HEAD" >"$dir/unreadable.json"
    chmod 000 "$dir/unreadable.json"
    local name
    for name in "$dir/fifo.json" "$dir/loop-a" "$dir/dangling.json" "$dir/folder.json" "$dir/" /dev/zero /dev/null \
        /dev/urandom /dev/stdin /proc/self/status /proc/self/mem "$dir/missing.json" "" - \
        "$dir/name"$'\n'"with newline.json" "$dir/unreadable.json" "$dir/0000-Cc.json/below" \
        "$dir/$(printf 'x%.0s' {1..300}).json" "$dir/caf"$'\xe9'".json"; do
        render --scenario "$name" -o x.png
        render --scenario "$name" --format csv
    done
    render --scenario "$dir/0000-Cc.json" --scenario "$dir/0000-Cc.json" -o x.png
}

# ---------------------------------------------------------- measurement files

# Thirty points of a plausible measurement: frequency, gain, phase.
POINTS=$(awk 'BEGIN { for (i = 0; i < 30; i++) { f = 10 ^ (-1 + 8 * i / 29); printf "%.4g %.2f %.1f\n", f, 30 - 10 * (i % 3), -90 - 3 * i } }')

# The points with the separator $1 and, when $2 is set, decimal commas.
points() {
    local sep=$1 comma=${2:-}
    printf '%s\n' "$POINTS" | awk -v sep="$sep" -v comma="$comma" '{ line = $1 sep $2 sep $3; if (comma) { gsub(/\./, ",", $1); gsub(/\./, ",", $2); gsub(/\./, ",", $3); line = $1 sep $2 sep $3 } print line }'
}

writeMeasurementFiles() {
    local dir=$1 n=0
    mk() { printf '%s' "$2" >"$dir/$(printf '%03d' $n)-$1.csv"; n=$((n + 1)); }
    mk comma "$(points ,)"
    mk semicolon-decimal-comma "$(points ';' 1)"
    mk semicolon "$(points ';')"
    mk tab "$(points $'\t')"
    mk tab-decimal-comma "$(points $'\t' 1)"
    mk blanks "$(points '   ')"
    mk comma-decimal-comma "$(points , 1)"
    mk excel-sep "sep=;"$'\n'"$(points ';' 1)"
    mk header-english $'Frequency [Hz],Gain [dB],Phase [deg]\n'"$(points ,)"
    mk header-khz $'f / kHz,gain,phase\n'"$(points ,)"
    mk header-rad $'freq,gain,phase [rad]\n'"$(points ,)"
    mk header-japanese $'周波数 [Hz],利得 (dB),位相\n'"$(points ,)"
    mk header-sjis "$(printf '%s\n%s' '周波数,ゲイン,位相' "$(points ,)" | iconv -f UTF-8 -t CP932)"
    mk header-only $'frequency,gain,phase\n'
    mk header-twice $'frequency,gain,phase\nfrequency,gain,phase\n'"$(points ,)"
    mk header-unknown $'x,y,z\n'"$(points ,)"
    mk header-fewer $'frequency,gain\n'"$(points ,)"
    mk quoted "$(points ,| sed 's/[^,]*/"&"/g')"
    mk crlf "$(points , | sed 's/$/\r/')"
    mk cr "$(points , | tr '\n' '\r')"
    mk bom $'\xef\xbb\xbf'"$(points ,)"
    mk bom-sjis $'\xef\xbb\xbf'"$(printf '%s\n%s' '周波数,ゲイン' "$(points ,)" | iconv -f UTF-8 -t CP932)"
    mk not-text $'1000,20,-90\n\xff\xfe\xfd\xfc\n'
    printf '1000,20,-90\n\0\n2000,20,-90\n' >"$dir/$(printf '%03d' $n)-nul.csv"
    n=$((n + 1))
    mk controls "$(points , | tr '0' '\001')"
    mk empty ''
    mk comments-only $'# a\n# b\n'
    mk blank-lines $'\n\n\n\n'
    mk one-field "$(points , | cut -d, -f1)"
    mk two-fields "$(points , | cut -d, -f1,2)"
    mk four-fields "$(points , | sed 's/$/,5/')"
    mk ragged $'1000,20\n2000,20,-90,4\n3000\n4000,20,-90\n'
    # (No "nan" or "inf" in the names: the legend shows the file's name.)
    mk not-numbers $'1000,nan,-90\nnan,20,-90\n2000,20,nan\n3000,20,-90\n'
    mk infinities $'1000,inf,-90\ninf,20,-90\n2000,20,-inf\n3000,-Infinity,-90\n4000,20,-90\n'
    mk huge-values $'1e300,20,-90\n1000,1e300,-90\n2000,20,1e300\n1e-300,20,-90\n3000,-1e300,1e-300\n'
    mk overflow $'1e309,20,-90\n1000,1e309,-90\n2000,20,-90\n'
    mk zero-negative $'0,20,-90\n-1000,20,-90\n-0,20,-90\n2000,20,-90\n'
    mk prefixes $'1k,20,-90\n2.2M,20,-90\n1meg,20,-90\n1kHz,20dB,-90deg\n10m,20,-90°\n1K,20,-90\n1P,20,-90\n1f,20,-90\n'
    mk bad-units $'1kF,20,-90\n1k,20V,-90\n1k,20,-90rad\n1kk,20,-90\n1 k,20,-90\n'
    mk hex $'0x10,20,-90\n0x1p10,20,-90\n1000,0x14,-90\n'
    mk fullwidth $'１０００,２０,－９０\n1000,20,-90\n'
    mk long-number "1$(printf '0%.0s' {1..5000}),20,-90"$'\n'"0.$(printf '0%.0s' {1..5000})1,20,-90"$'\n2000,20,-90\n'
    mk long-line "$(printf '1%.0s' {1..1000000}),20,-90"$'\n2000,20,-90\n'
    mk separators-only $',,,,\n;;;;\n\t\t\t\n'
    mk mixed-separators $'1000,20;-90\n2000;20,-90\n3000\t20 -90\n'
    mk unbalanced-quotes $'"1000,20,-90\n2000,"20",-90"\n'
    mk thousands $'1,000,20,-90\n10.000,5;-90\n'
    awk 'BEGIN { for (i = 0; i < 10001; i++) printf "%.6g,%.3f,%.2f\n", 10 ^ (-1 + 8 * i / 10000), 20 - i / 1000, -90 - i / 500 }' >"$dir/$(printf '%03d' $n)-10001-points.csv"
    n=$((n + 1))
    awk 'BEGIN { for (i = 0; i < 200000; i++) printf "%d,20,-90\n", 1 + i }' | head -c 4194304 >"$dir/$(printf '%03d' $n)-4mib.csv"
    n=$((n + 1))
    awk 'BEGIN { for (i = 0; i < 250000; i++) printf "%d,20,-90\n", 1 + i }' >"$dir/$(printf '%03d' $n)-over-4mib.csv"
    n=$((n + 1))
    head -c 8192 /dev/urandom >"$dir/$(printf '%03d' $n)-random.csv"
    n=$((n + 1))
    mk one-point $'1000,20,-90\n'
    mk same-frequency "$(for _ in {1..500}; do echo '1000,20,-90'; done)"
    mk descending "$(points , | tac)"
    mk phase-wrapped $'1000,20,179\n2000,20,-179\n3000,20,540\n4000,20,-720\n'
    mk no-final-newline '1000,20,-90'
    mk sjis-data "$(printf '# 測定\n%s' "$(points ,)" | iconv -f UTF-8 -t CP932)"
    points , | iconv -f UTF-8 -t UTF-16 >"$dir/$(printf '%03d' $n)-utf16.csv"
    n=$((n + 1))
    mk invalid-utf8-comment $'# caf\xe9 \xff\n'"$(points ,)"
    mk terminal-escape $'\e[31m1000,20,-90\n\e]0;title\a2000,20,-90\n'
    mk bidi $'\xe2\x80\xae1000,20,-90\n2000,20,-90\n'
    mk tiny-frequencies $'1e-20,20,-90\n1e-150,20,-90\n1e-160,20,-90\n1e-310,20,-90\n'
    mk huge-frequencies $'1e20,20,-90\n1e160,20,-90\n1e200,20,-90\n4e215,20,-90\n'
}

trialMeasurements() {
    section=measurement
    local dir=$WORK/measurements file
    mkdir -p "$dir"
    writeMeasurementFiles "$dir"
    for file in "$dir"/*.csv; do
        render --format comparison --measured "$file"
        render --measured "$file" -o x.png
        render --measured "$file" --readout 1k --annotate --format svg -o x.svg
        render --measured "$file" --format comparison --compare-feedback 30 --set gm=1 --sweep 1:1M:100 -o x.csv
    done
    mkfifo "$dir/fifo.csv"
    local name
    for name in "$dir/fifo.csv" "$dir" /dev/zero /dev/null /proc/self/status "$dir/missing.csv" ""; do
        render --format comparison --measured "$name"
        render --measured "$name" -o x.png
    done
}

# -------------------------------------------------------------- option values

# Values any option may be given: empty, blank, negative, zero, not finite,
# huge, tiny, prefixed, hexadecimal, full-width, comma decimals, control
# characters, bytes that are not UTF-8, and a value of 100 000 characters.
GENERIC=('' ' ' '-1' '0' '-0' 'nan' 'NaN' 'inf' '-inf' '1e309' '1e-309' '1k' '1meg' '0x10' '１' '1,5' '1.5.5' '1%'
    $'1\n2' $'\e[31m' $'\xff\xfe' $'caf\xe9' '-' '--' '=' '1e99999' "$(printf '9%.0s' {1..100000})")

trialOptions() {
    section=options
    local option value
    for option in --analysis --magnification --print-magnification --scale --palette --format --readout \
        --compare-feedback --set --feedback --sweep -o --scenario --measured; do
        for value in "${GENERIC[@]}"; do
            render "$option" "$value" --format csv
            [[ $option == --format ]] && render --format "$value" -o x.png
        done
        render "$option"  # the value missing
        render "$option=1"
    done
    local pair
    # shellcheck disable=SC2054  # the commas are part of the values
    local -a specific=(
        --analysis=all --analysis=gain,phase,gain --analysis=GAIN --analysis=locus, --analysis=,
        --magnification=0.1 --magnification=8 --magnification=8.000000000000002 --magnification=0.09999999999999999
        --magnification=1.5e0 --magnification=+1.5 --magnification=.5 --print-magnification=8
        --scale=4 --scale=5 --scale=1.5 --scale=2 --palette=ACCESSIBLE --palette=classic
        --format=scenario --format=jsonl --format=PNG --format=cir --format=comparison
        --readout=0.1 --readout=10M --readout=10.000001M --readout=1e-16 --readout=1kHz --readout=1P
        --compare-feedback=100% --compare-feedback=100.0000001 --compare-feedback=%
        --set=Cc --set=Cc= --set==1 --set=Cc=1=2 --set=foo=1 --set=cc=1n --set=Cc=1f --set=Cc=0.999f
        --set=Cc=1P --set=Cc=1.001P --set=Cc=10nF --set=Cc=10nH --set=RD=4.7kΩ --set=RD=4.7kohm --set=gm=2mS
        --set=Cgd=-3p --set=Cds=0 --set=RG=1e309 --set=gm=nan --set=rd=inf
        --feedback=, --feedback=1,,2 --feedback=0,1,3,10,30,100,300 --feedback=1000 --feedback=-1000 --feedback=1001
        --feedback=1e3 --feedback=10% --feedback=-0 --feedback=1e-320 --feedback=1,2,3,4,5,6,
        --sweep=1:2 --sweep=1:2:3:4 --sweep=:: --sweep=1:1:1 --sweep=2:1:10 --sweep=1:1M:0 --sweep=1:1M:2001
        --sweep=1:1M:2000 --sweep=1:1M:1.5 --sweep=1f:1P:2000 --sweep=1:1M:-5 --sweep=1:2:1 --sweep=1:1.0000001:1
        --sweep=1:1.05:2000 --sweep=0.1Hz:10MHz:250 --sweep=1k:1k:1 --sweep=1:1M:1e3 --sweep=1:1M:0x10
        -o=x.png -o=x.PNG -o=x.txt -o=x.pdf -o=/dev/null -o=/proc/x.png -o=. -o=.. -o=dir/ -o=x.png/ -o=.png
        -o=x.jpeg -o=/dev/full -o=-
    )
    for pair in "${specific[@]}"; do
        local name=${pair%%=*} rest=${pair#*=}
        render "$name" "$rest"
        render "$name" "$rest" --format csv
    done
    render --verify -o x.png
    render --analysis all -o x.png
    render --analysis all -o 'x-{analysis}.png'
    render --analysis all -o 'out/'
    render --analysis all --format pdf -o '{analysis}{analysis}.pdf'
    render --readout 1k --sweep 10k:1M:10
    render --sweep 10k:1M:10 --readout 1k
    render -o x.png y.png
    render -- -x.png
    render --help
    render --version
    render -platform xcb
}

# ------------------------------------------------------------ extreme circuits

CIRCUITS=${HOSTILE_CIRCUITS:-2048}
FIRST_CIRCUIT=${HOSTILE_FIRST_CIRCUIT:-0}  # to share the circuits among processes
trialCircuits() {
    section=circuits
    # One circuit a line: every constant a random value over 32 decades
    # (1f to 1P is accepted; about one circuit in seven has a value outside),
    # written with a prefix letter ("3.3k", "0.1f") or plain ("3.3e+07"); now and then feedback
    # ratios, a sweep, the annotations and a readout.
    awk -v seed="$SEED" -v count="$CIRCUITS" '
        function value(e,   v, k, p) {
            v = 10 ^ e
            if (rand() < 0.5) return sprintf("%.6g", v)
            k = int((e + 300) / 3) - 100
            if (k < -5) k = -5
            if (k > 5) k = 5
            p = substr("fpnum kMGTP", k + 6, 1)
            if (p == " ") p = ""
            return sprintf("%.6g%s", v / 10 ^ (3 * k), p)
        }
        BEGIN {
            srand(seed)
            split("Cc RD gm rd RG Cds Cgs Cgd", names, " ")
            split("gain-phase gain phase locus", analyses, " ")
            for (n = 0; n < count; n++) {
                line = "--analysis " analyses[1 + int(rand() * 4)]
                for (k = 1; k <= 8; k++) line = line " --set " names[k] "=" value(-16 + rand() * 32)
                if (rand() < 0.3) {
                    fb = ""
                    c = 1 + int(rand() * 6)
                    for (j = 0; j < c; j++) fb = fb (j ? "," : "") sprintf("%.4g", (rand() < 0.2 ? -1 : 1) * 10 ^ (-3 + rand() * 6))
                    line = line " --feedback " fb
                }
                if (rand() < 0.3) {
                    a = -15 + rand() * 30; b = a + rand() * (15 - a)
                    line = line " --sweep " value(a) ":" value(b) ":" (1 + int(rand() * 2000))
                }
                if (rand() < 0.2) line = line " --annotate"
                if (rand() < 0.2) line = line " --readout 1k"
                if (rand() < 0.1) line = line " --palette accessible"
                print line
            }
        }' >"$WORK/circuits.txt"
    local i=$FIRST_CIRCUIT line
    local -a args
    while IFS= read -r line; do
        read -r -a args <<<"$line"
        formatArgs $i
        render "${args[@]}" "${FORMAT_ARGS[@]}"
        i=$((i + 1))
    done < <(tail -n +$((FIRST_CIRCUIT + 1)) "$WORK/circuits.txt")
}

# ------------------------------------------------------- kills and two writers

KILLS=${HOSTILE_KILLS:-640}
PAIRS=${HOSTILE_PAIRS:-208}

# The file $1 is the old file $2 or a whole new file like $3 (a PDF carries
# the moment it was made, so a new one is whole and of the same size).
isOldOrNew() {
    local file=$1 old=$2 new=$3
    [[ -f $file ]] || return 1
    cmp -s "$file" "$old" && return 0
    cmp -s "$file" "$new" && return 0
    [[ $file == *.pdf ]] && isWhole "$file" && (($(wc -c <"$file") == $(wc -c <"$new")))
}

# Only the file named $2 is in the folder $1 (no temporary beside it).
onlyFile() {
    [[ $(find "$1" -mindepth 1 | wc -l) -eq 1 && -f $1/$2 ]]
}

# The arguments of the old and the new picture of each format, and the
# renders' usual time (the kills fall within it).
OLD_ARGS=(--analysis locus --magnification 0.5)
NEW_ARGS=(--analysis gain-phase --magnification 4 --annotate)

trialKills() {
    section=kills
    local dir=$WORK/kills ref=$WORK/refs ext i killed=0
    mkdir -p "$dir" "$ref"
    local -A micros=()
    for ext in png pdf csv; do
        "$RENDER" "${OLD_ARGS[@]}" -o "$ref/old.$ext"
        local start end
        start=$(date +%s%N)
        "$RENDER" "${NEW_ARGS[@]}" -o "$ref/new.$ext"
        end=$(date +%s%N)
        micros[$ext]=$(((end - start) / 1000))
    done
    echo "kills fall within the usual render time: png ${micros[png]} us, pdf ${micros[pdf]} us, csv ${micros[csv]} us"
    for ((i = 0; i < KILLS; i++)); do
        local exts=(png pdf csv)
        ext=${exts[$((i % 3))]}
        rm -rf "$dir"
        mkdir "$dir"
        cp "$ref/old.$ext" "$dir/x.$ext"
        counted
        "$RENDER" "${NEW_ARGS[@]}" -o "$dir/x.$ext" </dev/null >/dev/null 2>&1 &
        local pid=$!
        local delay=$(((RANDOM * 32768 + RANDOM) % (micros[$ext] * 6 / 5)))
        sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
        kill -9 "$pid" 2>/dev/null || true
        set +e
        { wait "$pid"; } 2>/dev/null  # the shell's own "Killed" line
        status=$?
        set -e
        ((status == 137)) && killed=$((killed + 1))
        if ((status != 137 && status != 0)); then
            fault crash "status $status when not killed" "$RENDER" "${NEW_ARGS[@]}" -o "x.$ext"
        fi
        if ! isOldOrNew "$dir/x.$ext" "$ref/old.$ext" "$ref/new.$ext"; then
            fault partial "after a kill the target is neither the old nor a whole new file" kill -9 "$RENDER" "${NEW_ARGS[@]}" -o "x.$ext"
        fi
        # The next save sweeps away what the killed one left.
        counted
        set +e
        timeout -k 5 "$LIMIT" "$RENDER" "${OLD_ARGS[@]}" -o "$dir/x.$ext" </dev/null >/dev/null 2>&1
        status=$?
        set -e
        if ((status != 0)); then
            fault crash "status $status saving after a kill" "$RENDER" "${OLD_ARGS[@]}" -o "x.$ext"
        elif ! onlyFile "$dir" "x.$ext" || ! isOldOrNew "$dir/x.$ext" "$ref/old.$ext" "$ref/old.$ext"; then
            fault partial "after the next save: $(ls -A "$dir" | tr '\n' ' ')" "$RENDER" "${OLD_ARGS[@]}" -o "x.$ext"
        fi
    done
    echo "kills: $KILLS, of which $killed hit a running renderer"
}

trialPairs() {
    section=pairs
    local dir=$WORK/pairs ref=$WORK/pair-refs ext i
    mkdir -p "$ref"
    local exts=(png pdf csv svg)
    for ext in "${exts[@]}"; do
        "$RENDER" --analysis gain -o "$ref/a.$ext"
        "$RENDER" --analysis phase --magnification 2 -o "$ref/b.$ext"
    done
    for ((i = 0; i < PAIRS; i++)); do
        ext=${exts[$((i % 4))]}
        rm -rf "$dir"
        mkdir "$dir"
        ((i % 2)) && cp "$ref/a.$ext" "$dir/x.$ext"  # over an existing file, or a new one
        counted
        counted
        timeout -k 5 "$LIMIT" "$RENDER" --analysis gain -o "$dir/x.$ext" </dev/null >/dev/null 2>"$WORK/stderr-a" &
        local a=$!
        timeout -k 5 "$LIMIT" "$RENDER" --analysis phase --magnification 2 -o "$dir/x.$ext" </dev/null >/dev/null 2>"$WORK/stderr-b" &
        local b=$!
        local sa sb
        set +e
        wait "$a"
        sa=$?
        wait "$b"
        sb=$?
        set -e
        if ((sa == 124 || sb == 124)); then
            fault hang "a writer of a pair did not end" "$RENDER" -o "x.$ext"
        elif ((sa != 0 || sb != 0)); then
            fault lost "statuses $sa and $sb: $(cat "$WORK/stderr-a" "$WORK/stderr-b" | tr '\n' ' ')" "$RENDER" -o "x.$ext"
        fi
        if ! onlyFile "$dir" "x.$ext" ||
            ! { isOldOrNew "$dir/x.$ext" "$ref/a.$ext" "$ref/a.$ext" || isOldOrNew "$dir/x.$ext" "$ref/b.$ext" "$ref/b.$ext"; }; then
            fault partial "two writers left: $(ls -A "$dir" | tr '\n' ' ')" "$RENDER" -o "x.$ext"
        fi
    done
}

# --------------------------------------------------------------------- locales

trialLocales() {
    section=locales
    local locales=$WORK/locale name
    mkdir -p "$locales"
    for name in de_DE tr_TR; do
        if ! localedef -i "$name" -f UTF-8 "$locales/$name.UTF-8" >/dev/null 2>&1 &&
            [[ ! -e $locales/$name.UTF-8/LC_CTYPE ]]; then
            echo "cannot generate the locale $name.UTF-8 with localedef: install the locales package" >&2
            exit 1
        fi
    done
    local dir=$WORK/locale-inputs
    mkdir -p "$dir"
    printf '{%s, "Cc": "12.5n", "gm": 0.0125, "feedback": [2.5, -7.5, 12.25], "sweep": {"freqMin": "0.5", "freqMax": "1.5M", "pointCount": 333}, "axes": {"gainMin": -12.5, "gainMax": 42.5}}' "$HEAD" >"$dir/s.json"
    printf '%s\n' "$POINTS" | tr ' ' ',' >"$dir/m.csv"
    points ';' 1 >"$dir/m-comma.csv"
    local -a cases=(
        "--format csv"
        "--format summary"
        "--format summary --set Cc=1.5n --sweep 0.5:1.5M:333 --feedback 2.5,-7.5"
        "--format csv --set gm=2.5m --magnification 1.5 --readout 1.5k"
        "--format comparison --measured $dir/m.csv"
        "--format comparison --measured $dir/m-comma.csv --compare-feedback 2.5"
        "--format csv --scenario $dir/s.json"
        "--format summary --scenario $dir/s.json"
        "--format comparison --scenario $dir/s.json --measured $dir/m.csv"
        "--format drawlist --magnification 1.5 --annotate --readout 2.5k --measured $dir/m.csv"
        "--format svg --analysis locus --annotate"
        "--format cir --scenario $dir/s.json"
        "--format CSV"
        "--analysis GAIN --format csv"
        "--analysis gaın --format csv"
        "--palette ACCESSIBLE --format csv"
        "--magnification 1,5 --format csv"
        "--set Cc=1,5n --format csv"
        "--format scenario"
        "-o X.CSV"
        "-o X.SUMMARY"
        "-o X.İNFO"
    )
    local args locale
    for args in "${cases[@]}"; do
        local -a argv
        read -r -a argv <<<"$args"
        render "${argv[@]}"
        local reference=$WORK/reference
        rm -rf "$reference"
        mkdir "$reference"
        cp "$WORK/stdout" "$WORK/stderr" "$reference/"
        echo "$status" >"$reference/status"
        find "$OUT" -mindepth 1 -maxdepth 1 -type f -exec cp {} "$reference/" \;
        for locale in de_DE.UTF-8 tr_TR.UTF-8; do
            rm -rf "$OUT"
            mkdir "$OUT"
            counted
            set +e  # env, not the shell, takes the locale: the shell cannot find it and would say so
            (cd "$OUT" && exec env LOCPATH="$locales" LC_ALL="$locale" timeout -k 5 "$LIMIT" "$RENDER" "${argv[@]}") </dev/null >"$WORK/stdout" 2>"$WORK/stderr"
            status=$?
            set -e
            checkRun "${argv[@]}"
            if [[ $status != "$(cat "$reference/status")" ]] || ! cmp -s "$WORK/stdout" "$reference/stdout" ||
                ! cmp -s "$WORK/stderr" "$reference/stderr"; then
                fault locale "$locale: status $status, output differs" "${argv[@]}"
            fi
            local file
            for file in "$OUT"/*; do
                [[ -e $file ]] || continue
                cmp -s "$file" "$reference/${file##*/}" || fault locale "$locale: ${file##*/} differs" "${argv[@]}"
            done
        done
    done
}

# ------------------------------------------------------------------------ run

started=$SECONDS
for name in $SECTIONS; do
    case $name in
        scenario) trialScenarios ;;
        measurement) trialMeasurements ;;
        options) trialOptions ;;
        circuits) trialCircuits ;;
        kills) trialKills ;;
        pairs) trialPairs ;;
        locales) trialLocales ;;
        *)
            echo "unknown section '$name'" >&2
            exit 2
            ;;
    esac
    echo "$name: ${sectionRuns[$name]:-0} runs, $((SECONDS - started)) s so far"
done

faults=$((crashes + hangs + badlines + nonfinite + partial + lost + localediff))
cat <<EOF
runs: $runs in $((SECONDS - started)) s
crashes (a signal, or a status other than 0 and 2): $crashes
hangs (no end within $LIMIT s): $hangs
messages that are not one line: $badlines
nan or inf in an output: $nonfinite
partial or left-over files: $partial
writes lost by one of two writers: $lost
outputs that differ under de_DE or tr_TR: $localediff
EOF
((faults == 0))
