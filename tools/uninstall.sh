#!/usr/bin/env bash
# make uninstall: removes what make install put there, as its manifest lists it
# (tools/install.sh): the files, then the folders it created, deepest first, each only
# when empty, so that nothing else is touched. The manifest goes with them.
# Usage: uninstall.sh <build dir>     (QV_MANIFEST as for install.sh)
set -eu
listed=${QV_MANIFEST:-$1/install_manifest.txt}
manifest=$listed.ours
[ -f "$manifest" ] || { echo "uninstall: no $manifest: nothing was installed from this build"; exit 1; }
grep -v '/$' "$manifest" | while IFS= read -r file; do
  rm -f -- "$file"
done
grep '/$' "$manifest" | sed 's|/$||' | sort -r | while IFS= read -r dir; do
  rmdir -- "$dir" 2>/dev/null || true
done
rm -f -- "$manifest" "$listed"
