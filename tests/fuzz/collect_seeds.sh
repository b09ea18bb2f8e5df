#!/bin/sh
# Gathers a fuzz target's seed corpus from the game folder.
# Usage: collect_seeds.sh GAME_DIR CORPUS_DIR MAX_KB [SELECTOR:PATTERN ...]
# Each file under GAME_DIR whose path matches PATTERN (a find -path pattern) and that is at
# most MAX_KB kilobytes becomes one seed; SELECTOR, when not "-", is a byte 0..9 written before the
# file's bytes (the targets that read several formats choose by their first byte).
set -eu
game=$1
corpus=$2
max_kb=$3
shift 3
rm -rf "$corpus"
mkdir -p "$corpus"
for spec in "$@"; do
  selector=${spec%%:*}
  pattern=${spec#*:}
  find "$game" -type f -path "$game/$pattern" -size -"$((max_kb + 1))"k | sort | while read -r file; do
    out="$corpus/$(echo "$selector-$file" | md5sum | cut -c1-16)"
    if [ "$selector" = "-" ]; then
      cp "$file" "$out"
    else
      { printf "\\00$selector"; cat "$file"; } > "$out"
    fi
  done
done
[ -n "$(ls "$corpus")" ] || { echo "no seeds for $corpus" >&2; exit 1; }
