#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh makes: its control data, its file list, and
# the programs, manual pages and desktop entry as they come out of it, unpacked into a
# throw-away root (no installation on this machine). Usage: package_test.sh BUILD_DIR, the folder
# in which scripts/package.sh made the package.
set -uo pipefail
build="$1"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$(realpath "$build/kalvanor_${version}_$(dpkg --print-architecture).deb")" || exit 1
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
passed=0
failed=0

check() {
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FEHLER / FAILED: $what" >&2
  fi
}

has_line() { grep -qxF -- "$2" <<<"$1"; }
has_text() { grep -qF -- "$2" <<<"$1"; }

# The control data: name, version, architecture, and dependencies that dpkg-shlibdeps found
# in the binaries (the window needs SDL2, the terminal ncurses, the printouts cairo).
info="$(dpkg-deb --field "$deb" Package Version Architecture Depends Section)"
check "package name" has_line "$info" "Package: kalvanor"
check "version $version" has_line "$info" "Version: $version"
check "architecture" has_line "$info" "Architecture: $(dpkg --print-architecture)"
for library in libc6 libstdc++6 libsdl2-2.0-0 libncursesw6 libcairo2 libpng16-16; do
  check "depends on $library" has_text "$info" " $library (>= "
done

files="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
expected=(
  ./usr/bin/simulator ./usr/bin/printer_setup ./usr/bin/evaluation ./usr/bin/classroom
  ./usr/share/man/man1/classroom.1.gz ./usr/share/man/de/man1/classroom.1.gz
  ./usr/share/applications/kalvanor.desktop
  ./usr/share/icons/hicolor/scalable/apps/kalvanor.svg
  ./usr/share/man/man6/simulator.6.gz ./usr/share/man/man6/printer_setup.6.gz
  ./usr/share/man/man1/evaluation.1.gz
  ./usr/share/man/de/man6/simulator.6.gz ./usr/share/man/de/man6/printer_setup.6.gz
  ./usr/share/man/de/man1/evaluation.1.gz
  ./usr/share/doc/kalvanor/README.md ./usr/share/doc/kalvanor/copyright
  ./usr/share/doc/kalvanor/changelog.gz
  ./usr/share/doc/kalvanor/schueler.md ./usr/share/doc/kalvanor/schueler.pdf
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/kalvanor.png")
done
for file in "${expected[@]}"; do
  check "$file in the package" has_line "$files" "$file"
done
check "nothing outside /usr" test -z "$(grep -vE '^\./(usr/.*)?$' <<<"$files")"

dpkg-deb --extract "$deb" "$root"
bin="$root/usr/bin"

# Each icon is as large as the folder it lies in says (width and height from the PNG header).
for size in 16 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/kalvanor.png"
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  check "icon ${size}x${size} is ${width}x${height}" test "$width $height" = "$size $size"
done

# The pupils' sheet to print: a PDF on A4 with its title (package.sh installs pandoc and groff).
sheet_info="$(pdfinfo "$root/usr/share/doc/kalvanor/schueler.pdf" 2>&1)"
check "the pupils' sheet is a titled A4 PDF" has_text "$sheet_info" "Title:           KALVANOR"
check "the pupils' sheet is on A4" has_text "$sheet_info" "595 x 842 pts (A4)"

desktop="$root/usr/share/applications/kalvanor.desktop"
check "desktop entry is valid" desktop-file-validate "$desktop"
exec_line="$(grep '^Exec=' "$desktop")"
check "desktop entry starts the installed simulator in its window" \
  test "$exec_line" = "Exec=simulator --frontend=window" -a -x "$bin/simulator"
check "desktop entry names the icon" has_line "$(cat "$desktop")" "Icon=kalvanor"
check "desktop entry has German texts" grep -q '^Comment\[de\]=' "$desktop"

for program in simulator printer_setup evaluation classroom; do
  out="$("$bin/$program" --version 2>&1)"
  check "$program --version" test "$out" = "$program $version"
  out="$("$bin/$program" --help 2>&1)"
  check "$program --help in German" has_text "$out" "Aufruf"
  check "$program --help in English" grep -qiF "usage" <<<"$out"
done

# A short day from the installed simulator: GT to 300 MW, PS regulating from hour 1, every hour
# run, and the day saved as TAG at the end; the installed evaluation then reads it.
day="$root/day"
mkdir "$day"
keys='f m > v 300 <Enter> w < v A <Enter>'
for _ in $(seq 24); do keys+=' w'; done
keys+=' <Enter> TAG <Enter>'
(cd "$day" && "$bin/simulator" --frontend=headless --seed=1 <<<"$keys" >/dev/null 2>&1)
check "headless day ends with exit code 0" test $? -eq 0
check "the day is saved, 7111 bytes" test "$(stat -c %s "$day/TAG.KV2" 2>/dev/null)" = 7111
out="$("$bin/evaluation" "$day/TAG.KV2" 2>&1)"
check "evaluation reads the saved day" test $? -eq 0
check "evaluation names the day" has_text "$out" "TAG"

(cd "$day" && "$bin/printer_setup" --frontend=headless <<<'<Ctrl-X>' >/dev/null 2>&1)
check "printer_setup ends with exit code 0" test $? -eq 0
# DOS writes the names of new files in capitals.
check "printer_setup writes the starting values" \
  test "$(od -An -tx1 "$day/DRUCKER.KFG" 2>/dev/null | tr -d ' \n')" = "094033184cff"

# Every manual page as man reads it from the package: no warning, the heading of its language,
# and the program it is about.
for page in man6/simulator.6 man6/printer_setup.6 man1/evaluation.1 \
  de/man6/simulator.6 de/man6/printer_setup.6 de/man1/evaluation.1; do
  name="$(basename "$page")"
  heading=NAME
  [[ "$page" == de/* ]] && heading=BEZEICHNUNG
  out="$(MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$root/usr/share/man/$page.gz" 2>"$root/man-warnings")"
  check "man -l $page without warnings" test ! -s "$root/man-warnings"
  check "man -l $page has $heading" has_line "$out" "$heading"
  check "man -l $page is about ${name%.*}" grep -qE "^ +${name%.*} +- " <<<"$out"
  check "man -l $page has the title line" grep -qE "^${name%.*}\(${name##*.}\)" -i <<<"$out"
done
check "German page keeps its umlauts" \
  grep -q "ÜBERSICHT" < <(man -E UTF-8 -l "$root/usr/share/man/de/man6/simulator.6.gz" 2>/dev/null)

echo "Pakettest / package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
