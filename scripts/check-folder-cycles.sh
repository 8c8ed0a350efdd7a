#!/usr/bin/env bash
# Fails when the folders of src/ include each other in a cycle: each folder (host/printout counts
# as a folder of its own) may include only folders below it, so that the program reads from the
# bottom up (DESIGN.md: model/, console/, the feature folders, the commands, host/).
#
#   scripts/check-folder-cycles.sh          names each cycle and fails if there is one
#   scripts/check-folder-cycles.sh --edges  prints "FOLDER INCLUDED-FOLDER" for every include
set -euo pipefail
cd "$(dirname "$0")/.."

# "FOLDER INCLUDED-FOLDER FILE" for every #include "..." of a file of src/ that names a file of
# src/ in another folder.
folder_includes() {
  git ls-files -z 'src/*.cpp' 'src/*.h' | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    awk -v files="$(git ls-files 'src/*')" '
      function folder(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
      BEGIN { n = split(files, list, "\n"); for (i = 1; i <= n; ++i) known[list[i]] = 1 }
      {
        file = substr($0, 1, index($0, ":") - 1)
        included = $0
        sub(/^[^"]*"/, "", included)
        sub(/".*$/, "", included)
        if (!(("src/" included) in known)) next
        from = folder(substr(file, 5))
        to = folder(included)
        if (from != to) print from, to, file
      }'
}

edges=$(folder_includes)
if [ "${1:-}" = "--edges" ]; then
  cut -d' ' -f1,2 <<<"$edges" | sort -u
  exit 0
fi
# tsort names the folders of each cycle it finds on standard error.
if cycles=$(cut -d' ' -f1,2 <<<"$edges" | sort -u | tsort 2>&1 >/dev/null) && [ -z "$cycles" ]; then
  echo "no include cycles between the folders of src/"
  exit 0
fi
echo "include cycles between the folders of src/ (each loop's folders in turn):" >&2
sed 's/^tsort: -: input contains a loop:$/  a loop:/; s/^tsort: /    /' <<<"$cycles" >&2
# The includes that close the loops: those between folders of a loop.
members=$(grep -v 'input contains a loop' <<<"$cycles" | sed 's/^tsort: //' | sort -u)
echo "the includes between those folders (folder, included folder, file):" >&2
while read -r from to file; do
  if grep -qx "$from" <<<"$members" && grep -qx "$to" <<<"$members"; then
    echo "  $from $to $file" >&2
  fi
done < <(sort -u <<<"$edges")
exit 1
