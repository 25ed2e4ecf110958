#!/usr/bin/env bash
# Makes the Debian package of a build in a scratch folder (the build's own package, if
# any, is left alone) and checks it: its control fields and file list with dpkg-deb,
# lintian, and the programs extracted from it.
# Usage: deb_test.sh <build dir> <source dir>
set -u
build=$1
source_dir=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/packages.txt)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qvdeb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() {  # what actual expected
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/out/qvtools_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package in: $(ls "$work/out")"; exit 1; }
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

# Reproducible: a second build, made after the first, gives the same bytes (every time
# in it, of the files and of the archive's members, is the changelog's newest date).
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: second cpack"; exit 1; }
cmp -s "$deb" "$work/again/$(basename "$deb")" || fail "two builds of the package differ"
changelog_time=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Timestamp)
newest=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
expect_eq "file times" "$newest" "$(date -u -d "@$changelog_time" '+%Y-%m-%d %H:%M:%S')"

# The version is the project's, and the changelog's newest entry names it.
version=$(field Version)
changelog_version=$(sed -n '1s/^qvtools (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")
expect_eq "version" "$version" "$changelog_version"
expect_eq "file name" "$(basename "$deb")" "qvtools_${version}_$(dpkg --print-architecture).deb"
expect_eq "package" "$(field Package)" qvtools
expect_eq "architecture" "$(field Architecture)" "$(dpkg --print-architecture)"
expect_eq "section" "$(field Section)" comm
expect_eq "priority" "$(field Priority)" optional
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "maintainer: $(field Maintainer)"
expect_eq "summary" "$(field Description | head -1)" "keep the data files of a serial-line terminal program"
[ "$(field Description | wc -l)" -gt 5 ] || fail "no long description"
# Worked out from the programs' libraries, not written by hand.
for lib in libc6 libstdc++6 libcsv3 libtinfo6; do
  [[ ", $(field Depends)," == *", $lib ("* ]] || fail "depends: no $lib in '$(field Depends)'"
done

# Every file in its place; the owner is root; nothing else.
expected_files="./usr/bin/qvinstall
./usr/bin/qvphone
./usr/bin/qvstat
./usr/share/bash-completion/completions/qvinstall
./usr/share/bash-completion/completions/qvphone
./usr/share/bash-completion/completions/qvstat
./usr/share/doc/qvtools/README.md.gz
./usr/share/doc/qvtools/changelog.gz
./usr/share/doc/qvtools/copyright
./usr/share/doc/qvtools/examples/qv.cfg
./usr/share/doc/qvtools/examples/qv.fon
./usr/share/doc/qvtools/examples/qv.mem
./usr/share/doc/qvtools/examples/usage.log
./usr/share/fish/vendor_completions.d/qvinstall.fish
./usr/share/fish/vendor_completions.d/qvphone.fish
./usr/share/fish/vendor_completions.d/qvstat.fish
./usr/share/man/man1/qvinstall.1.gz
./usr/share/man/man1/qvphone.1.gz
./usr/share/man/man1/qvstat.1.gz
./usr/share/zsh/vendor-completions/_qvtools"
contents=$(dpkg-deb -c "$deb")
expect_eq "files" "$(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | sort)" "$expected_files"
others=$(awk '$2 != "root/root"' <<<"$contents")
[ -z "$others" ] || fail "files not owned by root: $others"

dpkg-deb -x "$deb" "$work/root"
for prog in qvinstall qvstat qvphone; do
  file "$work/root/usr/bin/$prog" | grep -q ", stripped" || fail "$prog is not stripped"
  gzip -t "$work/root/usr/share/man/man1/$prog.1.gz" || fail "$prog.1.gz is not gzip"
  zcmp -s "$work/root/usr/share/man/man1/$prog.1.gz" "$source_dir/man/$prog.1" || fail "$prog.1.gz is not $prog.1"
done
zcmp -s "$work/root/usr/share/doc/qvtools/README.md.gz" "$source_dir/README.md" || fail "README.md.gz is not README.md"
for sample in qv.cfg qv.fon qv.mem usage.log; do
  cmp -s "$work/root/usr/share/doc/qvtools/examples/$sample" "$source_dir/examples/$sample" ||
    fail "examples/$sample differs"
done
# Without a configuration, qvinstall points to the samples it came with.
(cd "$work" && "$work/root/usr/bin/qvinstall" nothere.cfg >"$work/missing.out" 2>&1)
expect_eq "qvinstall without a configuration" "$(cat "$work/missing.out")" \
  "qvinstall: Cannot open configuration file: nothere.cfg: No such file or directory
qvinstall: A sample qv.cfg to start from is in $work/root/usr/share/doc/qvtools/examples"

# The extracted programs run and say the versions their banners and the package show.
for p in "qvinstall 1.10" "qvstat 1.00" "qvphone 1.00"; do
  prog=${p% *}
  expect_eq "$prog --version" "$("$work/root/usr/bin/$prog" --version 2>&1)" "$p (qvtools $version)"
done

# lintian: no error and no warning (root is warned about on standard error only).
# Its temporary files (mldbm-elf-*) go into the scratch folder, which goes with the test.
if ! TMPDIR="$work" lintian --fail-on error,warning "$deb" >"$work/lintian" 2>"$work/lintian.err"; then
  fail "lintian: $(cat "$work/lintian" "$work/lintian.err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked: fields, files, lintian, programs"
