#!/usr/bin/env bash
# Builds the .deb from the build tree and checks it as a Debian system and a
# software centre would see it.
# Usage: check_package.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$1
out=$2
version=$3
id=io.github.pendrixstudios.DabboZarvello

fail() {
  echo "FAILED package: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  fail "cpack could not build the package"
}
deb=$out/dabbo-zarvello_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

# Every error and warning counts; lintian's notes for root are no finding.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' \
  | tee "$out/lintian.txt" || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings (above)"

root=$out/root
dpkg-deb -x "$deb" "$root"
for path in usr/games/dabbo-zarvello usr/share/games/dabbo-zarvello/images/splash.jpg \
    usr/share/games/dabbo-zarvello/images/icon.png \
    usr/share/man/man6/dabbo-zarvello.6.gz usr/share/doc/dabbo-zarvello/copyright \
    usr/share/doc/dabbo-zarvello/changelog.gz \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/dabbo-zarvello.svg; do
  [ -e "$root/$path" ] || fail "$path is not in the package"
done
for size in 16 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/dabbo-zarvello.png
  [ -f "$root/$icon" ] || fail "$icon is not in the package"
  # PNG: the width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$root/$icon" \
    | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}"
done

# The manual page lists every option --help lists.
page=$(gzip -dc "$root/usr/share/man/man6/dabbo-zarvello.6.gz")
while read -r option; do
  roffed=${option//-/\\-}
  grep -qF -- "$roffed" <<<"$page" || fail "the manual page lacks $option"
done < <("$build/bin/dabbo-zarvello" --help | grep -o -- '--[a-z-]*' | sort -u)

grep -qx 'StartupWMClass=dabbo-zarvello' "$root/usr/share/applications/$id.desktop" \
  || fail "the desktop entry does not name the window class"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo has no release $version"
gzip -dc "$root/usr/share/doc/dabbo-zarvello/changelog.gz" | head -1 | grep -qF "dabbo-zarvello ($version)" \
  || fail "the changelog does not start with $version"
echo "passed package"
