#!/usr/bin/env bash
# Layers include downward only: a file of a layer folder may include headers of its
# own folder and of the folders before it in the layers' order, never of one after it.
# The order comes from the build (QV_LAYERS in the top-level CMakeLists.txt):
#   include_direction_test.sh SOURCE_DIR LAYER...
# A folder that builds a module (qv_module) must be among the layers, so that a new
# folder cannot slip past the check. The checker is first run on a small tree with one
# include upward, which it must refuse, then on the project's own tree.
set -u

# Prints each include that points upward and each module folder missing from the
# layers; fails when there is one.
check_tree() {
  local root=$1
  shift
  local -A rank=()
  local i=0 layer
  for layer in "$@"; do rank[$layer]=$i; i=$((i + 1)); done
  local bad=0 hit file rest line text target
  for layer in "$@"; do
    if [ ! -d "$root/$layer" ]; then
      echo "$layer/: a layer without a folder"
      bad=1
      continue
    fi
    while IFS= read -r hit; do
      file=${hit%%:*}
      rest=${hit#*:}
      line=${rest%%:*}
      text=${rest#*:}
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
      [ -n "${rank[$target]+set}" ] || continue
      if [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
        echo "${file#"$root"/}:$line: $layer/ includes from $target/, a layer above it"
        bad=1
      fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' \
               --include='*.h' --include='*.cpp' "$root/$layer")
  done
  local cmake folder
  for cmake in "$root"/*/CMakeLists.txt; do
    [ -f "$cmake" ] && grep -q 'qv_module(' "$cmake" || continue
    folder=$(basename "$(dirname "$cmake")")
    if [ -z "${rank[$folder]+set}" ]; then
      echo "$folder/: builds a module but is not among the layers"
      bad=1
    fi
  done
  return $bad
}

[ $# -ge 2 ] || { echo "usage: $0 SOURCE_DIR LAYER..." >&2; exit 2; }
source_dir=$1
shift

# The checker itself, on a tree of three layers: low/ includes from mid/ (written
# indented) and from high/, and stray/ builds a module outside the layers.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{low,mid,high,stray}
printf '#pragma once\n' >"$scratch/low/low.h"
printf '#include <cstdio>\n#include "low/low.h"\n#include "mid/mid.h"\n' >"$scratch/mid/mid.cpp"
printf '#pragma once\n#include "low/low.h"\n' >"$scratch/mid/mid.h"
printf '#include "high/high.h"\n#include "mid/mid.h"\n' >"$scratch/high/high.cpp"
printf '// fine\n  #  include "mid/mid.h"\n#include "high/high.h"\n' >"$scratch/low/wrong.cpp"
printf 'qv_module(NAME stray)\n' >"$scratch/stray/CMakeLists.txt"
expected="low/wrong.cpp:2: low/ includes from mid/, a layer above it
low/wrong.cpp:3: low/ includes from high/, a layer above it
stray/: builds a module but is not among the layers"
got=$(check_tree "$scratch" low mid high)
status=$?
if [ $status -eq 0 ] || [ "$got" != "$expected" ]; then
  echo "the checker missed a fault in its own sample tree; it said:"
  echo "$got"
  exit 1
fi
rm "$scratch/low/wrong.cpp" "$scratch/stray/CMakeLists.txt"
if ! got=$(check_tree "$scratch" low mid high); then
  echo "the checker refused a sample tree without a fault:"
  echo "$got"
  exit 1
fi

# The project's tree.
if ! check_tree "$source_dir" "$@"; then
  echo "layers, lowest first: $*"
  exit 1
fi
echo "every include of the $# layers points down or into its own folder"
