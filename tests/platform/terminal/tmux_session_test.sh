#!/usr/bin/env bash
# The simulator in a real terminal: tmux runs it in a 100 x 30 window, types a short session
# (monitor answer, title, introduction, plant selection, a plan, a chart with its hard copy,
# Ctrl-C) and reads the screen back, the charts' texts included; afterwards the terminal must
# be as it was before.
# Usage: tmux_session_test.sh SIMULATOR
set -euo pipefail
source "$(dirname "$0")/tmux_rig.sh"

# The pane runs the simulator between two readings of the terminal mode, then waits.
cat >"$work/session.sh" <<EOF
cd "$work"
stty -g >stty.before
"$simulator" --frontend=terminal --seed=1 --drive-c="$work"
echo "EXIT=\$?"
stty -g >stty.after
exec sleep 600
EOF

start_session

wait_for "Was für ein Monitor ist angeschlossen?"
keys F
wait_for "K A L V A N O R"
# After 4 s the introduction's chart: its texts as characters, its lines as Braille dots.
wait_for "Typischer Verlauf einer Tageslastkurve"
for text in 3000MW 2000MW 1000MW Uhrzeit "(M)enu"; do wait_for "$text"; done
screen | grep -qP '[\x{2801}-\x{28FF}]' || fail "the chart's lines are not drawn in Braille"
keys M
wait_for "Derzeitige Gesamt-Leistung"
keys Right Right Left  # PS, then GA, then back to GT
wait_for "Gasturbinenkraftwerk:  6x50 MW,"
keys V 3 0 0 Enter
wait_for "Geplante Auslastung : 300   MW"
keys F4  # acts as ">": GA
wait_for "nutzt Erdgas, 35 GE pro kWh"
keys G
wait_for "Abgeforderte u. bereitgestellte Leistung"
for text in 3000MW Uhrzeit "(alt-H)ardcopy" "(M)enu"; do wait_for "$text"; done
keys Escape h  # Alt-H: the hard copy
# The printout is done when the printer file has stopped growing.
size=-1
for _ in $(seq 100); do
  sleep 0.2
  now="$(stat -c %s "$work/LPT1.PRN" 2>/dev/null || echo 0)"
  [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
  size="$now"
done
[ "$size" -gt 0 ] || fail "Alt-H printed nothing"
keys M
wait_for "Gaskraftwerk:"

# The main screen of hour 0 with GA selected: 40 columns from column 31, 25 rows from row 3.
expected="$work/expected.txt"
cat >"$expected" <<'EOF'

                                 0 Uhr
Derzeitige Gesamt-Leistung  : 1140  MW
Derzeitige Gesamt-Abnahme   : 1140  MW
 ┌────────────────────────────┐
   PS GT GA OE K1 K2 K3 KE LW
 └────────────────────────────┘
  Maximale Leistung   : 300   MW
  Auslastung          :   0   MW
  Geplante Auslastung :   0   MW
  Anlaufzeit          :   2   Stunden

I Gaskraftwerk:                        I
N nutzt Erdgas, 35 GE pro kWh          N
F                                      F
O                                      O

 AUTO:      0-  0 MW   aktuell:   0 MW

    Wechsel des Kraftwerks mit: < - >
    verändern: Zahl eingeben + [ENTER]
    weiter in die nächste Stunde
    Grafik       Kraftwerksübersicht
    speichern    laden

EOF
# A bell's flash below the screen goes after a moment (longer on a busy machine); the rest of
# the window stays blank.
for _ in $(seq 300); do
  [ -z "$(screen | sed -n 28p | tr -d ' ')" ] && break
  sleep 0.1
done
screen >"$work/pane.txt"
# Columns by character, not by byte (bash counts characters in a UTF-8 locale).
outside=""
: >"$work/shown.txt"
row=0
while IFS= read -r line; do
  row=$((row + 1))
  if [ "$row" -ge 3 ] && [ "$row" -le 27 ]; then
    shown="${line:30:40}"
    printf '%s\n' "${shown%"${shown##*[! ]}"}" >>"$work/shown.txt"
    outside+="${line:0:30}${line:70}"
  else
    outside+="$line"
  fi
done <"$work/pane.txt"
if ! diff -u "$expected" "$work/shown.txt"; then fail "the main screen differs"; fi
# Above the screen's right edge, the margin names the help's key; nothing else is outside.
[ "$(sed -n 2p "$work/pane.txt" | sed 's/ *$//')" = "$(printf '%70s' 'F1: Hilfe')" ] ||
  fail "no help hint above the screen: $(sed -n 2p "$work/pane.txt")"
outside="${outside/F1: Hilfe/}"
[ -z "${outside// /}" ] || fail "text outside the 40 x 25 screen: $outside"

keys C-c
wait_for "EXIT=0"
for _ in $(seq 50); do [ -s "$work/stty.after" ] && break; sleep 0.1; done
[ "$(tmx display-message -p -t kv '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tmx display-message -p -t kv '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
cmp -s "$work/stty.before" "$work/stty.after" ||
  fail "terminal mode changed: $(cat "$work/stty.before") -> $(cat "$work/stty.after")"
echo "PASS"
