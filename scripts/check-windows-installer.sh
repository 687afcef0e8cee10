#!/usr/bin/env bash
# Checks the Windows setup program under Wine, in a fresh Wine prefix, on a
# virtual X display:
#  1. a silent install (/S): the files, the Start menu shortcut, the file type
#     and the uninstall entry in the user's registry, nothing in the machine's;
#  2. a skin opened through its file type, as Explorer opens it: the window
#     starts with it and shows the window's message of a skin opened (kOpened);
#  3. an upgrade by a setup program of a higher version: one uninstall entry,
#     the newer version and files;
#  4. a silent uninstall by the entry's QuietUninstallString: afterwards the
#     prefix's files and registry hives are what they were before the install.
# Prints the registry keys the install wrote and the uninstall removed.
# Needs `make windows-installer` (the setup program) and the helper
# build-windows/bin/shell_open.exe (tests/windows/shell_open.cpp).
# Usage: scripts/check-windows-installer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-windows
version=$(sed -n 's/^project(ZormSkinManager VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$build/zorm-skin-manager-$version-windows-x64-setup.exe
probe=$build/bin/shell_open.exe
for needed in "$setup" "$probe"; do
  [ -f "$needed" ] || { echo "$needed is missing: run make windows-installer-check" >&2; exit 1; }
done
# The window needs a display; one for the whole check.
if [ "${1:-}" != --inside ]; then exec xvfb-run -a "$0" --inside; fi

work=$build/installer-check
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
wine() { scripts/wine-run.sh "$@"; }
# Waits until every program of the prefix has ended and Wine has written the
# registry hives (user.reg, system.reg) to the prefix.
settle() { /usr/lib/wine/wineserver -w; }
fail() { echo "check-windows-installer: $*" >&2; exit 1; }

# The prefix's files, and its hives without the times Wine writes beside
# every key it touched and without the keys Wine itself writes again as a
# session starts or the system restarts (the display's and network's devices,
# the services to start) or as it opens a console for the first time (the
# console's defaults, which every Windows has: the uninstaller's clean-up
# runs in a command prompt).
volatile_keys='^\[(Console\]|System\\\\CurrentControlSet\\\\Control\\\\Class\\\\|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards|Software\\\\(Wow6432Node\\\\)?Microsoft\\\\Windows\\\\CurrentVersion\\\\RunServices)'
snapshot() {
  (cd "$WINEPREFIX" && find drive_c -printf '%y %p\n' | LC_ALL=C sort) >"$work/$1.files"
  for hive in user system; do
    sed -E -e 's/^(\[.*\]) [0-9]+$/\1/' -e '/^#time=/d' "$WINEPREFIX/$hive.reg" |
      volatile_keys=$volatile_keys awk '/^\[/ { volatile = $0 ~ ENVIRON["volatile_keys"] } !volatile' >"$work/$1.$hive.reg"
  done
}

echo "== a fresh Wine prefix"
# With the keys every Windows has and a fresh Wine prefix lacks (the user's
# classes, the uninstall entries), so that the install's are its own.
wine reg add 'HKCU\Software\Classes' /f >/dev/null
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
# After a restart, as at the end.
wine wineboot -r
settle
snapshot before
users=("$WINEPREFIX"/drive_c/users/*)
home=
for user in "${users[@]}"; do
  [ "$(basename "$user")" != Public ] && home=$user
done
[ -n "$home" ] || fail "the prefix has no user folder"
folder="$home/AppData/Local/Programs/ZORM Skin Manager"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZORM Skin Manager.lnk"
uninstall_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.zorm.SkinManager'

# The data of the value $3 ("(Default)" for the default value) of the key $2
# in $1, a listing of `reg query /s`.
listed_value() {
  key=$2 name=$3 awk '
    /^HKEY_/ { inside = ($0 == ENVIRON["key"]); next }
    inside && index($0, "    " ENVIRON["name"] "    ") == 1 {
      data = substr($0, length(ENVIRON["name"]) + 9); sub(/^REG_[A-Z_]* */, "", data); print data; exit
    }' <<<"$1"
}
expect() {
  [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

echo "== silent install: $(basename "$setup") /S"
wine "$setup" /S
settle
for file in zorm-skin-manager.exe gcftool.exe README.md LICENSE.txt THIRD-PARTY.txt; do
  cmp -s "$folder/$file" "$build/stage/$file" || fail "$folder/$file is not the staged $file"
done
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller in $folder"
[ -f "$shortcut" ] || fail "no Start menu shortcut at $shortcut"
grep -aq 'zorm-skin-manager.exe' "$shortcut" || fail "the Start menu shortcut does not start the window"
win_folder="C:\\users\\$(basename "$home")\\AppData\\Local\\Programs\\ZORM Skin Manager"
classes='HKEY_CURRENT_USER\Software\Classes'
listing=$(wine reg query "$classes" /s | tr -d '\r')
expect '.gcf' "$(listed_value "$listing" "$classes\\.gcf" '(Default)')" ZORM.SkinManager.gcf
grep -qx ' *ZORM.SkinManager.gcf *REG_NONE *' <<<"$listing" || fail ".gcf's OpenWithProgids lacks ZORM.SkinManager.gcf"
expect 'the ProgID' "$(listed_value "$listing" "$classes\\ZORM.SkinManager.gcf" '(Default)')" 'ZORM Skin Manager skin'
expect 'DefaultIcon' "$(listed_value "$listing" "$classes\\ZORM.SkinManager.gcf\\DefaultIcon" '(Default)')" \
  "$win_folder\\zorm-skin-manager.exe,0"
expect 'the open command' "$(listed_value "$listing" "$classes\\ZORM.SkinManager.gcf\\shell\\open\\command" '(Default)')" \
  "\"$win_folder\\zorm-skin-manager.exe\" \"%1\""
entry=$(wine reg query "$uninstall_key" | tr -d '\r')
for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString; do
  case $name in
    DisplayName) wanted='ZORM Skin Manager' ;;
    DisplayVersion) wanted=$version ;;
    Publisher) wanted='The ZORM Skin Manager developers' ;;
    DisplayIcon) wanted="$win_folder\\zorm-skin-manager.exe,0" ;;
    UninstallString) wanted="\"$win_folder\\uninstall.exe\"" ;;
    QuietUninstallString) wanted="\"$win_folder\\uninstall.exe\" /S" ;;
  esac
  expect "$name" "$(listed_value "$entry" "$uninstall_key" "$name")" "$wanted"
done
size=$(listed_value "$entry" "$uninstall_key" EstimatedSize)
[ $((size)) -gt 1000 ] || fail "EstimatedSize is $size KiB"
settle
snapshot installed
cmp -s "$work/before.system.reg" "$work/installed.system.reg" ||
  { diff "$work/before.system.reg" "$work/installed.system.reg" || true; fail "the install wrote to the machine's registry"; }
echo "-- the keys and values the install wrote (HKCU):"
diff "$work/before.user.reg" "$work/installed.user.reg" | sed -n 's/^> //p' | grep -v '^$' || true
echo "-- the files it made:"
diff "$work/before.files" "$work/installed.files" | sed -n 's/^> //p' || true

echo "== a skin opened through its file type"
mkdir -p "$work/skins"
cp examples/sample.gcf "$work/skins/night sky.gcf"
skin="$work/skins/night sky.gcf"
skin_path="Z:${skin//\//\\}"
opened=$(wine "$probe" "$skin_path" | tr -d '\r') || fail "opening through the file type failed: $opened"
echo "$opened"
# The window's own text, from its one home.
opened_text=$(sed -n 's/^inline constexpr std::string_view kOpened = "\(.*\)";$/\1/p' window/include/window/texts.h)
[ -n "$opened_text" ] || fail "kOpened not found in window/include/window/texts.h"
grep -qxF "box: Info: $opened_text" <<<"$opened" || fail "the window did not say the skin opened"
grep -qxF "command: \"$win_folder\\zorm-skin-manager.exe\" \"$skin_path\"" <<<"$opened" ||
  fail "the open command is not the window with the skin"
settle

echo "== upgrade to a higher version"
IFS=. read -ra parts <<<"$version"
parts[2]=$((${parts[2]:-0} + 1))
newer="${parts[0]}.${parts[1]}.${parts[2]}"
mkdir -p "$work/stage-newer"
cp "$build"/stage/* "$work/stage-newer/"
echo "(the upgrade's README)" >>"$work/stage-newer/README.md"
makensis -V1 -DVERSION="$newer" -DVERSION_QUAD="$newer.0" -DSTAGE="$work/stage-newer" \
  -DICON="$PWD/resources/app-icon/zorm-skin-manager.ico" -DOUTFILE="$work/newer-setup.exe" \
  packaging/windows-installer.nsi
wine "$work/newer-setup.exe" /S
settle
cmp -s "$folder/README.md" "$work/stage-newer/README.md" || fail "the upgrade left the older README"
expect 'DisplayVersion after the upgrade' \
  "$(listed_value "$(wine reg query "$uninstall_key" | tr -d '\r')" "$uninstall_key" DisplayVersion)" "$newer"
entries=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
          grep -c 'DisplayName *REG_SZ *ZORM Skin Manager$' || true)
expect 'the number of uninstall entries' "$entries" 1
snapshot upgraded
diff "$work/installed.files" "$work/upgraded.files" >/dev/null || fail "the upgrade changed the files installed"
echo "one entry, version $newer, the newer files"

echo "== silent uninstall: the QuietUninstallString"
quiet=$(listed_value "$(wine reg query "$uninstall_key" | tr -d '\r')" "$uninstall_key" QuietUninstallString)
uninstaller=$(sed -n 's/^"\([^"]*\)" \/S$/\1/p' <<<"$quiet")
[ -n "$uninstaller" ] || fail "cannot read the QuietUninstallString '$quiet'"
wine "$uninstaller" /S
settle
# The uninstaller runs from a copy in the temporary folder, which it leaves
# to be deleted at the next start of the system (PendingFileRenameOperations):
# a restart of the Wine session.
wine wineboot -r
settle
snapshot after
status=0
diff "$work/before.files" "$work/after.files" || { echo "files left behind (>) or gone (<)" >&2; status=1; }
for hive in user system; do
  diff "$work/before.$hive.reg" "$work/after.$hive.reg" || { echo "the $hive hive differs" >&2; status=1; }
done
[ $status -eq 0 ] || fail "the uninstall did not restore the prefix"
echo "-- the uninstall removed all of it: files and both hives as before the install"
rm -rf "$work"
echo "Windows installer: install, open by file type, upgrade and uninstall checked under Wine"
