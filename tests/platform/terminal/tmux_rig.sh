# What the tmux tests share: a tmux server of their own in a scratch folder, the screen read
# back, waiting for a text, typing keys. Sourced with the simulator's path as $1; the script
# writes "$work/session.sh" (what the pane runs) and calls start_session. A script that starts
# more than the pane sets extra_cleanup.
simulator="$(realpath "$1")"
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed"
  exit 77
fi

work="$(mktemp -d)"
socket="kv-$(basename "$0" .sh)-$$"
extra_cleanup() { :; }
tmx() { tmux -u -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  extra_cleanup
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/tmux.conf" <<'CONF'
set -g escape-time 0
set -g default-terminal tmux-256color
set -g status off
CONF

# The printer configuration that the set-up program writes by default: 9 needles.
printf '\011\100\063\030\114\377' >"$work/drucker.kfg"

export LC_ALL=C.UTF-8
start_session() { tmx new-session -d -x 100 -y 30 -s kv "sh $work/session.sh"; }

screen() { tmx capture-pane -p -t kv; }
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen
  exit 1
}
# Waits until the screen shows the text (a fixed string), for up to 30 s (a busy machine).
wait_for() {
  for _ in $(seq 300); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { tmx send-keys -t kv "$@"; }
