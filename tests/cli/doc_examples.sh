#!/usr/bin/env bash
# Runs the shell examples of a document and compares what they print with
# what the document shows, so that the documents cannot drift from the
# program.
#
#   doc_examples.sh GCFTOOL EXAMPLES_FOLDER DOCUMENT.md
#
# The examples are the code blocks fenced as ```console (other blocks are not
# run). In them a line "$ COMMAND" is a command; the lines after it, up to the
# next command, are what it prints, standard output and error together as a
# terminal shows them. A line "..." stands for any number of lines; blank
# lines at the end of a command's output are not compared. Every block of a
# document runs in order in one shell, starting in a fresh folder laid out as
# the repository's top folder: a copy of EXAMPLES_FOLDER as examples/ and
# GCFTOOL as build/bin/gcftool, which is also first on the PATH. ls lists in
# columns, as on a terminal.
set -euo pipefail

gcftool=$1 examples=$2 document=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run/build/bin" "$work/out"
ln -s "$gcftool" "$work/run/build/bin/gcftool"
cp -r "$examples" "$work/run/examples"

# The commands and their expected output, one file per command.
count=0
in_block=0
line_number=0
script="$work/script.sh"
{
  echo 'ls() { command ls -C "$@"; }'
  echo 'status=0'
} >"$script"
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  if [ $in_block -eq 0 ]; then
    [ "$line" = '```console' ] && in_block=1
    continue
  fi
  if [ "$line" = '```' ]; then
    in_block=0
    continue
  fi
  if [ "${line:0:2}" = '$ ' ]; then
    count=$((count + 1))
    printf '%s\n' "${line:2}" >"$work/out/$count.command"
    echo "$line_number" >"$work/out/$count.line"
    : >"$work/out/$count.expected"
    # $? inside the command is the status of the command before it.
    printf '(exit $status); { %s\n} >"%s" 2>&1 </dev/null; status=$?\n' "${line:2}" "$work/out/$count.actual" >>"$script"
  elif [ $count -gt 0 ]; then
    printf '%s\n' "$line" >>"$work/out/$count.expected"
  fi
done <"$document"

if [ $count -eq 0 ]; then
  echo "$document: no console examples"
  exit 1
fi

(cd "$work/run" && PATH="$work/run/build/bin:$PATH" COLUMNS=80 LC_ALL=C.UTF-8 bash "$script") || true

# Lines of a file without the blank lines at its end, into the named array.
read_lines() {
  local -n into=$2
  mapfile -t into <"$1"
  while [ ${#into[@]} -gt 0 ] && [ -z "${into[-1]}" ]; do unset 'into[-1]'; done
}

# Whether actual[j..] matches expected[i..], "..." matching any lines.
matches() {
  local i=$1 j=$2 k
  if [ "$i" -eq ${#expected[@]} ]; then [ "$j" -eq ${#actual[@]} ]; return; fi
  if [ "${expected[$i]}" = "..." ]; then
    for ((k = j; k <= ${#actual[@]}; k++)); do
      if matches $((i + 1)) $k; then return 0; fi
    done
    return 1
  fi
  [ "$j" -lt ${#actual[@]} ] && [ "${expected[$i]}" = "${actual[$j]}" ] && matches $((i + 1)) $((j + 1))
}

failed=0
for ((n = 1; n <= count; n++)); do
  read_lines "$work/out/$n.expected" expected
  if [ -f "$work/out/$n.actual" ]; then read_lines "$work/out/$n.actual" actual; else actual=("(not run)"); fi
  if ! matches 0 0; then
    echo "$document:$(cat "$work/out/$n.line"): \$ $(cat "$work/out/$n.command")"
    echo "--- the document shows"
    printf '%s\n' "${expected[@]}"
    echo "--- the program prints"
    printf '%s\n' "${actual[@]}"
    failed=1
  fi
done
if [ $failed -ne 0 ]; then exit 1; fi
echo "$document: $count commands print what the document shows"
