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
  file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "the ${size}px icon is not ${size}x${size}"
done

# A free licence, said where Debian looks for it: the copyright file machine-readable, the
# project under the GPL, the parts made by others named with their licences.
copyright="$root/usr/share/doc/quizdrill/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-2+' "$copyright" || fail "the copyright file gives no GPL-2+"
for part in cp865-8x14 console-data Uni2-VGA14 'DejaVu Sans Mono' pdf-lib @pdf-lib/fontkit pako; do
  grep -q -- "$part" "$copyright" || fail "the copyright file does not name $part"
done
for licence in Bitstream-Vera MIT Zlib 0BSD; do
  grep -qx "License: $licence" "$copyright" || fail "the copyright file lacks the $licence text"
done
grep -q "without changes" "$copyright" && fail "the copyright file still forbids changes"
grep -q "<project_license>GPL-2.0-or-later</project_license>" \
  "$root/usr/share/metainfo/org.example.quizdrill.metainfo.xml" || fail "no project_license"

# F12 opens a printout with xdg-open, --printer lp hands it to lp: the package recommends both.
recommends=$(dpkg-deb -f "$deb" Recommends)
for tool in xdg-utils cups-client; do
  grep -qw -- "$tool" <<<"$recommends" || fail "the package does not recommend $tool"
done

# The README for users, compressed, without the instructions for building and testing.
readme=$(zcat "$root/usr/share/doc/quizdrill/README.gz") || fail "no README.gz"
grep -q "## Class sets" <<<"$readme" || fail "the README lacks the class sets"
grep -Eq "scripts/|ctest|build/" <<<"$readme" && fail "the README tells how to build or test"

# The manual page has the sections a reader looks for, and the release's date.
page=$(zcat "$root/usr/share/man/man6/quizdrill.6.gz")
for section in EXAMPLES FILES ENVIRONMENT "SEE ALSO"; do
  grep -qx "\.SH $section" <<<"$page" || fail "the manual page has no $section"
done
grep -Eq '^\.TH QUIZDRILL 6 "[0-9]{4}-[0-9]{2}-[0-9]{2}"' <<<"$page" || fail "the manual page has no date"

# The menu entry, the metainfo and the icon it names fit together as installed.
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree failed"
desktop-file-validate "$root/usr/share/applications/org.example.quizdrill.desktop" ||
  fail "desktop-file-validate failed"
# The window's class (checked on the window in tests/window/) is the entry's name.
grep -qx "StartupWMClass=org.example.quizdrill" \
  "$root/usr/share/applications/org.example.quizdrill.desktop" || fail "no StartupWMClass"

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

# A class set typed in a terminal anywhere is made in ~/QuizDrill and says where by its full path.
mkdir "$scratch/elsewhere"
made=$(cd "$scratch/elsewhere" && "$program" --worksheets add --sheets 2) ||
  fail "the class set exited with $?"
case "$made" in
  "$HOME/QuizDrill/printouts/"*" 2 Addition worksheets.pdf") [ -f "$made" ] || fail "no $made" ;;
  *) fail "the class set said \"$made\", not a PDF in $HOME/QuizDrill/printouts" ;;
esac
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the class set left files where it was typed"

# Started from a shell in a folder, the headless mode works there.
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
