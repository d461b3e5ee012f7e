#!/usr/bin/env bash
# The speaker made visible: tmux runs the simulator with a seed that breaks a plant down in the
# second hour; while the siren sounds, the line below the 40 x 25 main screen shows the
# indicator, and once the siren is over the indicator is gone and the breakdown is on the screen.
# Usage: tmux_siren_test.sh SIMULATOR
set -euo pipefail

simulator="$(realpath "$1")"
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed"
  exit 77
fi

work="$(mktemp -d)"
socket="kv-siren-$$"
tmx() { tmux -u -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/tmux.conf" <<'CONF'
set -g escape-time 0
set -g default-terminal tmux-256color
set -g status off
CONF

cat >"$work/session.sh" <<SESSION
cd "$work"
"$simulator" --frontend=terminal --seed=2 --mute --drive-c="$work"
echo "EXIT=\$?"
exec sleep 600
SESSION

export LC_ALL=C.UTF-8
tmx new-session -d -x 100 -y 30 -s kv "sh $work/session.sh"

screen() { tmx capture-pane -p -t kv; }
# The 40 x 25 screen takes rows 3 to 27 of the 30 and columns 31 to 70: the indicator's line is
# row 28, from column 31.
indicator_line() { screen | sed -n 28p; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen
  exit 1
}
wait_for() {
  for _ in $(seq 300); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { tmx send-keys -t kv "$@"; }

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
