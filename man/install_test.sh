#!/usr/bin/env bash
# Installs a build into a scratch prefix, then checks that the three programs run from
# there and that man -l renders each installed manual page without a warning.
# Usage: install_test.sh <build dir>
set -u
build=$1
command -v man >/dev/null || { echo "SKIP: man is not installed (Debian package man-db)"; exit 77; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/qvinstall-prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for prog in qvinstall qvstat qvphone; do
  [ -x "$prefix/bin/$prog" ] || fail "$prefix/bin/$prog missing"
  page="$prefix/share/man/man1/$prog.1.gz"
  [ -f "$page" ] || fail "$page missing"
  out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"$prefix/warnings")
  [ -s "$prefix/warnings" ] && fail "$prog.1: $(cat "$prefix/warnings")"
  for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$out" || fail "$prog.1 renders without a $section section"
  done
  upper=$(tr a-z A-Z <<<"$prog")
  grep -q "^$upper(1)" <<<"$out" || fail "$prog.1 renders without its title line"
done

# The installed programs are the built ones: qvstat and qvphone answer a bad command
# line with their usage text and status 1.
"$prefix/bin/qvstat" >"$prefix/out" 2>&1; status=$?
[ $status -eq 1 ] && grep -q "^Usage: qvstat " "$prefix/out" || fail "installed qvstat: status $status"
"$prefix/bin/qvphone" </dev/null >"$prefix/out" 2>&1; status=$?
[ $status -eq 1 ] && grep -q "^Usage: qvphone " "$prefix/out" || fail "installed qvphone: status $status"
# The samples, and qvinstall naming their folder when it finds no configuration.
for sample in qv.cfg qv.fon qv.mem usage.log; do
  [ -f "$prefix/share/doc/qvtools/examples/$sample" ] || fail "examples/$sample not installed"
done
out=$(cd "$prefix" && "$prefix/bin/qvinstall" nothere.cfg 2>&1); status=$?
expected="qvinstall: Cannot open configuration file: nothere.cfg: No such file or directory
qvinstall: A sample qv.cfg to start from is in $prefix/share/doc/qvtools/examples"
[ $status -eq 1 ] && [ "$out" = "$expected" ] || fail "installed qvinstall without a configuration: status $status: $out"

# make install and make uninstall, below a DESTDIR and into a prefix that holds a file
# and a folder of its own: afterwards the prefix is as it was, and the manifest lists
# the paths with the DESTDIR.
dest="$prefix/dest"
mkdir -p "$dest/opt/qv/share/man/man1" "$dest/opt/qv/lib"
touch "$dest/opt/qv/lib/other"
before=$(cd "$dest" && find . | sort)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QV_MANIFEST="$prefix/manifest.txt"
DESTDIR=$dest bash "$source_dir/tools/install.sh" "$build" /opt/qv >/dev/null || fail "install.sh"
[ -x "$dest/opt/qv/bin/qvstat" ] || fail "install.sh put no qvstat in $dest/opt/qv/bin"
grep -qx "$dest/opt/qv/bin/qvstat" "$QV_MANIFEST" || fail "the manifest lists no $dest/opt/qv/bin/qvstat"
grep -v "^$dest/" "$QV_MANIFEST" && fail "the manifest lists paths outside the DESTDIR"
bash "$source_dir/tools/uninstall.sh" "$build" || fail "uninstall.sh"
[ "$(cd "$dest" && find . | sort)" = "$before" ] || fail "after uninstall: $(cd "$dest" && find . | sort | tr '\n' ' ')"
[ -e "$QV_MANIFEST" ] && fail "the manifest was left"
echo "installed and rendered: qvinstall qvstat qvphone; uninstalled"
