#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --run only those that building and running
# the programs need; otherwise also those of the tests, the second compiler's check, the fuzz
# run, the web pages, the package check and the classroom server. Never reads standard input; waits while
# another apt or dpkg (unattended upgrades, say) holds the package manager's lock.
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config console-setup-linux
  libncurses-dev libsdl2-dev libpng-dev libcairo2-dev coinor-libcbc-dev
)
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux xvfb poppler-utils
  emscripten chromium firefox-esr webkit2gtk-driver
  dpkg-dev lintian librsvg2-bin desktop-file-utils man-db pandoc groff
  libboost-dev nlohmann-json3-dev libsqlite3-dev libqrencode-dev libssl-dev zlib1g-dev
)

with_tests=true
case "${1:-}" in
  --run) with_tests=false ;;
  "") ;;
  *)
    echo "usage: install-deps.sh [--run]" >&2
    exit 2
    ;;
esac
packages=("${run_packages[@]}")
if $with_tests; then packages+=("${test_packages[@]}"); fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # -n: sudo fails instead of asking for a password that nobody can type.
  as_root=(sudo -n)
fi

# Installed, or on its way: a package that another dpkg run has unpacked or is configuring counts,
# since that run finishes it.
is_installed() {
  local state
  state="$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" || return 1
  case "$state" in
    installed | unpacked | half-configured | triggers-awaited | triggers-pending) return 0 ;;
    *) return 1 ;;
  esac
}

# apt-get as root, without questions; while another program holds the lock it waits, saying so
# once, for up to KV_LOCK_WAIT seconds (an hour).
apt_get() {
  local errors waited=0 said=false limit="${KV_LOCK_WAIT:-3600}"
  errors="$(mktemp)"
  while true; do
    if "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -q \
      -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@" \
      </dev/null 2>"$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to acquire|Unable to lock' "$errors" ||
      [ "$waited" -ge "$limit" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return 1
    fi
    if ! $said; then
      echo "Warte / waiting: another program is installing packages (the lock of apt or dpkg" \
        "is held); trying again every 10 s ..." >&2
      said=true
    fi
    sleep 10
    waited=$((waited + 10))
  done
}

apt_install() {
  echo "Installiere / installing: $*"
  apt_get update
  apt_get install -y --no-install-recommends "$@"
}

# puppeteer-core (Chromium, Firefox) and selenium-webdriver (WebKitGTK) for the web pages' tests,
# from npm (they bring no browser of their own).
install_web_test_modules() {
  local dir
  dir="$(dirname "$0")/../tests/web"
  [ -d "$dir/node_modules/puppeteer-core" ] && [ -d "$dir/node_modules/selenium-webdriver" ] &&
    return 0
  # Debian's npm where the machine's Node.js brings none of its own.
  command -v npm >/dev/null || apt_install npm || return 0
  echo "Installiere / installing puppeteer-core and selenium-webdriver (tests/web/node_modules)"
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error </dev/null ||
    echo "puppeteer-core not installed: the web pages will not be tested" >&2
}

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then apt_install "${missing[@]}"; fi
if $with_tests; then install_web_test_modules; fi
