#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libsdl2-dev libpng-dev libcairo2-dev coinor-libcbc-dev
  console-setup-linux tmux xvfb poppler-utils
  emscripten chromium firefox-esr webkit2gtk-driver
  dpkg-dev lintian librsvg2-bin desktop-file-utils man-db
)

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
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error ||
    echo "puppeteer-core not installed: the web pages will not be tested" >&2
}

apt_install() {
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
  fi
  echo "Installiere / installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "$@"
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_web_test_modules
  exit 0
fi

apt_install "${missing[@]}"
install_web_test_modules
