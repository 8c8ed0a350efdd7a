#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root and runs the program installed there, headless,
# as the menu entry starts it (in ~/QuizDrill of a scratch home) and as a shell starts it (in the
# current folder): the help viewer, the printer list and a PDF printout must all work from the
# files the package installs, and --help and the manual page must name the same options.
#   tests/package/installed_package_test.sh build/package/quizdrill_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/quizdrill"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_file() {
  [ -f "$root/$1" ] || fail "the package has no $1"
}

# Given the package, its files lie in the usual places.
for f in usr/bin/quizdrill usr/share/quizdrill/QUIZDRIL.HLP usr/share/quizdrill/QUIZDRIL.PDB \
  usr/share/doc/quizdrill/copyright usr/share/doc/quizdrill/changelog.gz \
  usr/share/man/man6/quizdrill.6.gz usr/share/applications/org.example.quizdrill.desktop \
  usr/share/metainfo/org.example.quizdrill.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/quizdrill.svg; do
  expect_file "$f"
done
for size in 48 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quizdrill.png"
  identify -format '%wx%h' "$icon" 2>/dev/null | grep -qx "${size}x${size}" ||
    fail "the ${size}px icon is not ${size}x${size}"
done

# The menu entry, the metainfo and the icon it names fit together as installed.
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree failed"
desktop-file-validate "$root/usr/share/applications/org.example.quizdrill.desktop" ||
  fail "desktop-file-validate failed"

# When started as the menu entry starts it, the help index comes from the shipped help file
# copied into ~/QuizDrill.
export HOME="$scratch/home"
mkdir -p "$HOME"
help_keys="<F10> <Right> <Right> <Right> <Enter>"
(cd "$scratch" && "$program" --headless --user-folder --keys "$help_keys" --text help.txt) ||
  fail "the help run exited with $?"
grep -q "Help Index" "$scratch/help.txt" || fail "no help index: $(cat "$scratch/help.txt")"
grep -q "FILE NOT FOUND" "$scratch/help.txt" && fail "the help file was not found"
cmp -s "$root/usr/share/quizdrill/QUIZDRIL.PDB" "$HOME/QuizDrill/QUIZDRIL.PDB" ||
  fail "the printer database was not copied into ~/QuizDrill"

# The printer list comes from the printer database.
printer_keys="<F10> <Right> <Right> <Enter> I"
"$program" --headless --user-folder --keys "$printer_keys" --text "$scratch/printers.txt" ||
  fail "the printer run exited with $?"
grep -q "Select Printer" "$scratch/printers.txt" && grep -q "Generic plain text" \
  "$scratch/printers.txt" || fail "no printer list: $(cat "$scratch/printers.txt")"

# A worksheet printed from the menu becomes a PDF in ~/QuizDrill/printouts in the printer's font.
sheet_keys="<F10> <Right> <Enter> A <Enter> N 1 0 <Enter> 5 <Enter> P P"
"$program" --headless --user-folder --printer pdf --keys "$sheet_keys" >/dev/null ||
  fail "the printing run exited with $?"
pdf=$(find "$HOME/QuizDrill/printouts" -name '*.pdf' -print -quit 2>/dev/null)
if [ -n "$pdf" ]; then
  pdffonts "$pdf" | grep -q "DejaVuSansMono" || fail "the PDF is not in DejaVu Sans Mono"
else
  fail "no PDF in ~/QuizDrill/printouts"
fi

# Started from a shell in a folder, the program works there.
mkdir "$scratch/class"
(cd "$scratch/class" && "$program" --headless --keys "") || fail "the shell run exited with $?"
[ -f "$scratch/class/QUIZDRIL.HLP" ] || fail "the help file was not copied into the current folder"

# --help and the manual page name the same options.
options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
help_options=$("$program" --help | options)
man_options=$(zcat "$root/usr/share/man/man6/quizdrill.6.gz" | sed 's/\\-/-/g' | options)
[ "$help_options" = "$man_options" ] ||
  fail "--help and the manual page differ: $(diff <(echo "$help_options") <(echo "$man_options"))"
zcat "$root/usr/share/man/man6/quizdrill.6.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 \
  man --warnings -l - 2>&1 >/dev/null | grep . && fail "the manual page has roff warnings"

if [ "$failures" -gt 0 ]; then
  echo "installed package: $failures failure(s)"
  exit 1
fi
echo "installed package: the program runs from $root with its shipped files"
