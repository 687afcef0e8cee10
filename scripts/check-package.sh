#!/usr/bin/env bash
# Checks the Debian package that `make package` built (make package-check):
#   - the desktop entry, the AppStream metainfo (no warning either) and the
#     MIME declaration are valid, under the application's id;
#   - lintian finds no error and no missing hardening;
#   - unpacked into a scratch root (build/package-check/root), its programs
#     run from there: both answer --version, gcftool reads the sample skin,
#     and the window starts under Xvfb with the sample skin, opens it, stays
#     up, and is ended by this script.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check-package: $*" >&2; exit 1; }
step() { echo "== $*"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build/CMakeCache.txt; run: make package"
deb=build/zorm-skin-manager_${version}_amd64.deb
[ -f "$deb" ] || fail "$deb is missing; run: make package"

work=build/package-check
rm -rf "$work"
mkdir -p "$work"
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
id=$(sed -n 's/^ZORM_APP_ID:INTERNAL=//p' build/CMakeCache.txt)
[ -n "$id" ] || fail "no application id in build/CMakeCache.txt; run: make package"
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml

step "desktop entry ($id)"
desktop-file-validate "$desktop"
grep -qx 'Exec=zorm-skin-manager %f' "$desktop" || fail "the desktop entry does not start zorm-skin-manager with the file"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
for icon in scalable/apps/$id.svg 48x48/apps/$id.png 128x128/apps/$id.png 256x256/apps/$id.png; do
  [ -f "$share/icons/hicolor/$icon" ] || fail "no icon $icon"
done

step "AppStream metainfo"
# A warning fails the check as an error does; infos and pedantic notes do not.
status=0
appstreamcli validate --no-net --explain "$metainfo" > "$work/appstream.txt" 2>&1 || status=$?
cat "$work/appstream.txt"
if [ "$status" -ne 0 ] || grep -q '^[EW]:' "$work/appstream.txt"; then
  fail "appstreamcli validate found errors or warnings"
fi
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's component is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $id.desktop"

step "MIME type"
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/zorm-skin-manager.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2> "$work/mime.txt" || { cat "$work/mime.txt" >&2; fail "update-mime-database"; }
grep -q '^50:application/x-zorm-skin:\*\.gcf$' "$work/mime/globs2" \
  || fail "*.gcf is not declared as application/x-zorm-skin"

step "one version everywhere ($version)"
zcat "$share/doc/zorm-skin-manager/changelog.gz" | head -1 | grep -q "^zorm-skin-manager ($version) " \
  || fail "the changelog's latest entry is not $version"
grep -q "<release version=\"$version\"" "$metainfo" \
  || fail "the metainfo has no release $version"
for page in gcftool zorm-skin-manager; do
  zcat "$share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"$page $version\"" \
    || fail "the manual page $page(1) is not for $version"
done

step "lintian"
lintian --fail-on error --display-info "$deb" | tee "$work/lintian.txt"
if grep -q 'hardening-no-' "$work/lintian.txt"; then
  fail "lintian finds hardening missing"
fi

step "programs from the unpacked package"
[ "$("$root/usr/bin/gcftool" --version)" = "gcftool $version" ] || fail "gcftool --version"
[ "$("$root/usr/bin/zorm-skin-manager" --version)" = "zorm-skin-manager $version" ] \
  || fail "zorm-skin-manager --version"
"$root/usr/bin/gcftool" info examples/sample.gcf > "$work/info.txt"
grep -q '^Pictures: 7$' "$work/info.txt" || fail "gcftool info examples/sample.gcf: $(cat "$work/info.txt")"

step "the window under Xvfb"
# The window opens the sample skin at start-up and shows "Done. File was
# opened!" in a box captioned Info; after a few seconds it must still be
# running with that box up. Then it is ended.
cat > "$work/window.sh" <<'INNER'
program=$1 skin=$2
"$program" "$skin" &
pid=$!
found=0
for _ in $(seq 1 20); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "the window ended early" >&2; exit 1; }
  if xwininfo -root -tree | grep -q '"Info"'; then found=1; break; fi
done
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the window ended after opening the skin" >&2; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$found" = 1 ] || { echo "no Info box: the skin was not opened" >&2; xwininfo -root -tree >&2; exit 1; }
INNER
env -u QT_QPA_PLATFORM \
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/window.sh" "$root/usr/bin/zorm-skin-manager" examples/sample.gcf \
  || fail "the window from the package did not start and open the sample skin"

echo "package check passed: $deb"
