#!/usr/bin/env bash
# env_read.sh <program>: the environment variables the program's code reads, one a line:
# each call of getenv that the linker kept, found in the machine code, its source line
# found through the debugging information, and the name read there: the literal
# getenv("NAME"), or for a name made at run time the one that a "// reads NAME" comment on
# that line gives.
prog=$1
objdump -d --no-show-raw-insn "$prog" |
  awk '/(call|jmp)[^<]*<getenv@plt>/ { sub(":", "", $1); print $1 }' |
  addr2line -a -i -e "$prog" |
  awk '/^0x/ { take = 1; next } take { take = 0; sub(/ \(discriminator [0-9]+\)$/, ""); print }' |
  sort -u |
  while IFS=: read -r file line; do
    text=$(sed -n "${line}p" "$file")
    names=$(grep -o 'getenv("[A-Z_][A-Z0-9_]*")' <<<"$text" | sed 's/getenv("\(.*\)")/\1/')
    [ -n "$names" ] || names=$(sed -n 's|.*// reads \([A-Z_][A-Z0-9_]*\).*|\1|p' <<<"$text")
    [ -n "$names" ] || { echo "UNNAMED-$file:$line"; continue; }
    echo "$names"
  done | sort -u
