#!/usr/bin/env bash
# make install: installs the build under PREFIX (below DESTDIR when that is set) and
# writes what it put there into <build>/install_manifest.txt, each path as it lies on
# disk (DESTDIR included): every file, then every folder the install created, so that
# make uninstall removes exactly those and leaves folders that were there before.
# Usage: install.sh <build dir> <prefix>     (DESTDIR from the environment; QV_MANIFEST
# names another manifest, for a test)
set -eu
build=$1
prefix=$2
root=${DESTDIR:-}
stage=$(mktemp -d "${TMPDIR:-/tmp}/qvinstall-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
# What an install puts where: the same install into a scratch root first.
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
manifest=${QV_MANIFEST:-$build/install_manifest.txt}
created=()
while IFS= read -r dir; do
  [ -d "$root$dir" ] || created+=("$root$dir")
done < <(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\.||' | sort)
DESTDIR=$root cmake --install "$build" --prefix "$prefix"
{
  (cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort) | sed "s|^|$root|"
  for dir in "${created[@]}"; do echo "$dir/"; done
} >"$manifest.new"
# An install after another adds to its manifest: make uninstall removes both.
# (cmake --install has just written its own manifest, without DESTDIR, in its place.)
if [ -f "$manifest.ours" ]; then cat "$manifest.ours" >>"$manifest.new"; fi
sort -u "$manifest.new" >"$manifest.ours" && rm -f "$manifest.new"
cp "$manifest.ours" "$manifest"
