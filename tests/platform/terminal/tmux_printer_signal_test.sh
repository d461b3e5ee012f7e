#!/usr/bin/env bash
# SIGTERM during a hard copy to a printer command that takes nothing: tmux runs the simulator in
# a 100 x 30 window, the demand chart is printed with Alt-H, and the signal ends the program at
# once with exit code 143; the command is ended with it and the terminal is as it was before.
# Usage: tmux_printer_signal_test.sh SIMULATOR
set -euo pipefail
source "$(dirname "$0")/tmux_rig.sh"
extra_cleanup() {
  [ -s "$work/command.pid" ] && kill "$(cat "$work/command.pid")" 2>/dev/null || true
}

# The simulator runs in the pane's foreground under its own process id, which it leaves in
# simulator.pid.
cat >"$work/session.sh" <<SESSION
cd "$work"
stty -g >stty.before
sh -c 'echo \$\$ >simulator.pid; exec "\$0" "\$@"' "$simulator" --frontend=terminal --seed=1 \
  --drive-c="$work" --printer-command='echo \$\$ >"$work/command.pid"; exec sleep 600'
echo "EXIT=\$?"
stty -g >stty.after
exec sleep 600
SESSION

start_session

wait_for "Was für ein Monitor ist angeschlossen?"
keys F
wait_for "K A L V A N O R"
wait_for "Typischer Verlauf einer Tageslastkurve"
keys M
wait_for "Derzeitige Gesamt-Leistung"
keys G
wait_for "Abgeforderte u. bereitgestellte Leistung"
keys Escape h  # Alt-H: the command starts when the hard copy asks for the printer's status
for _ in $(seq 100); do [ -s "$work/command.pid" ] && break; sleep 0.1; done
[ -s "$work/command.pid" ] || fail "the printer command never started"
# The printer's ready check takes a second; then the bands fill the command's buffer.
sleep 2
kill -TERM "$(cat "$work/simulator.pid")"
wait_for "EXIT=143"
for _ in $(seq 50); do [ -s "$work/stty.after" ] && break; sleep 0.1; done
if kill -0 "$(cat "$work/command.pid")" 2>/dev/null; then fail "the printer command still runs"; fi
[ "$(tmx display-message -p -t kv '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
cmp -s "$work/stty.before" "$work/stty.after" ||
  fail "terminal mode changed: $(cat "$work/stty.before") -> $(cat "$work/stty.after")"
echo "PASS"
