#!/usr/bin/env bash
# The speaker made visible: tmux runs the simulator with a seed that breaks a plant down in the
# second hour; while the siren sounds, the line below the 40 x 25 main screen shows the
# indicator, and once the siren is over the indicator is gone and the breakdown is on the screen.
# Usage: tmux_siren_test.sh SIMULATOR
set -euo pipefail
source "$(dirname "$0")/tmux_rig.sh"

cat >"$work/session.sh" <<SESSION
cd "$work"
"$simulator" --frontend=terminal --seed=2 --mute --drive-c="$work"
echo "EXIT=\$?"
exec sleep 600
SESSION

start_session

# The 40 x 25 screen takes rows 3 to 27 of the 30 and columns 31 to 70: the indicator's line is
# row 28, from column 31.
indicator_line() { screen | sed -n 28p; }

wait_for "Was für ein Monitor ist angeschlossen?"
keys F
wait_for "Typischer Verlauf einer Tageslastkurve"
keys M
wait_for "Derzeitige Gesamt-Leistung"
# Waits until the indicator's line is empty, for up to 30 s (a bell's flash, the siren).
wait_for_quiet() {
  for _ in $(seq 300); do
    [ -z "$(indicator_line | tr -d ' ')" ] && return 0
    sleep 0.1
  done
  fail "$1"
}
wait_for_quiet "an indicator while the speaker is quiet"
keys W
wait_for " 1 Uhr"
keys W  # the hour in which a plant breaks down
siren=""
for _ in $(seq 300); do
  line="$(indicator_line)"
  if [ "${line:30:8}" = "♪ Sirene" ]; then
    siren=yes
    break
  fi
  sleep 0.05
done
[ -n "$siren" ] || fail "no indicator below the screen during the siren"
# Nothing of the indicator stands left of the screen or inside it.
[ -z "$(printf '%s' "${line:0:30}" | tr -d ' ')" ] || fail "something left of the screen: $line"
wait_for "S t ö r f a l l"
wait_for_quiet "the indicator stays after the siren"
keys C-c
wait_for "EXIT=0"
echo "PASS"
