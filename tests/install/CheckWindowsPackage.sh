#!/usr/bin/env bash
# Makes the Windows packages of a cross build and tries them under Wine: the
# .zip holds the installed folder; the installer installs silently into a
# folder of this test, for the user alone and for every user, gives a Start
# menu entry and an uninstaller; the installed kzm.exe opens its first window
# on a display of its own; the uninstaller takes it all away again.
#
#   CheckWindowsPackage.sh <cpack> <build dir> <work dir> <version>
#
# Skips (77) where Wine, Xvfb or xwininfo is missing.
set -euo pipefail
cpack=$1 build=$2 work=$3 version=$4
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for tool in "$wine" "$wineserver" Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not found"; exit 77; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
(cd "$build" && "$cpack" -G "ZIP;NSIS" -B "$work/packages") > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
zip=$work/packages/kzm-$version-win64.zip
installer=$work/packages/kzm-$version-win64.exe
[ -f "$zip" ] || { echo "FAIL: no $(basename "$zip")"; exit 1; }
[ -f "$installer" ] || { echo "FAIL: no $(basename "$installer")"; exit 1; }

# The .zip: the folder cmake --install gives, under one top folder.
listing=$(cd "$work" && cmake -E tar tf "$zip")
for f in bin/kzm.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/platforms/qwindows.dll \
         bin/styles/qwindowsvistastyle.dll bin/kzm_zip.dll bin/libzip.dll bin/libzlib.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll; do
  grep -qx "kzm-$version-win64/$f" <<<"$listing" || fail "the .zip has no $f"
done

# A Wine of the test's own, with nothing on its PATH: the installed folder
# must run as it is. Its windows go to a display of its own.
# No Wine menu entries or icons in the user's home for what is installed.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  "$wineserver" --kill >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" --wait

windows_path() { echo "Z:${1//\//\\}"; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\KZM'

# The title of a top-level window of the display, or nothing.
window_titled() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" || true; }

for mode in CURRENTUSER ALLUSERS; do
  echo "== installing with /$mode"
  case $mode in
    CURRENTUSER) hive=HKCU ;;
    ALLUSERS) hive=HKLM ;;
  esac
  target=$work/installed-$mode
  # /D comes last and unquoted, as NSIS wants it.
  "$wine" "$installer" /S "/$mode" "/D=$(windows_path "$target")" >/dev/null 2>&1 || fail "/$mode: the installer failed ($?)"
  "$wineserver" --wait
  [ -f "$target/bin/kzm.exe" ] || { fail "/$mode: no bin/kzm.exe in the chosen folder"; continue; }
  for f in bin/Qt6Widgets.dll bin/platforms/qwindows.dll bin/libstdc++-6.dll Uninstall.exe; do
    [ -f "$target/$f" ] || fail "/$mode: $f not installed"
  done
  mapfile -t links < <(find "$WINEPREFIX/drive_c" -name "Tarvex Bot Launcher.lnk")
  if [ ${#links[@]} -ne 1 ]; then
    fail "/$mode: ${#links[@]} Start menu entries named Tarvex Bot Launcher"
  else
    case $mode in
      CURRENTUSER) [[ ${links[0]} == */users/*/AppData/Roaming/* ]] || fail "/$mode: the Start menu entry is not the user's: ${links[0]#"$WINEPREFIX"/}" ;;
      ALLUSERS) [[ ${links[0]} == */ProgramData/* ]] || fail "/$mode: the Start menu entry is not everyone's: ${links[0]#"$WINEPREFIX"/}" ;;
    esac
  fi
  "$wine" reg query "$hive\\$uninstall_key" /v UninstallString >/dev/null 2>&1 \
    || fail "/$mode: no uninstall entry in $hive"

  icon=$("$wine" reg query "$hive\\$uninstall_key" /v DisplayIcon 2>/dev/null | tr -d '\r' | awk '/DisplayIcon/ {sub(/.*REG_SZ[ \t]+/, ""); print}')
  case $icon in
    *\\bin\\kzm.exe) [[ $icon != */* ]] || fail "/$mode: DisplayIcon mixes separators: $icon" ;;
    *) fail "/$mode: DisplayIcon is not the installed kzm.exe: $icon" ;;
  esac

  # The first start of the installed program. Installed for everyone, its
  # folder is one the program cannot write (as Program Files is without
  # elevation; made so here with the immutable attribute, which binds root
  # too), and it holds a kzm.ini an administrator put there: the settings
  # come over to the user's roaming folder, and the user is told once.
  # Installed for the user alone, its first window is the dialog that asks
  # where the game is, titled with its caption alone.
  appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | grep -v /Public/ | head -1)
  expected_title="Quake II Directory"
  locked=""
  if [ "$mode" = ALLUSERS ]; then
    printf '[Path]\r\npth=C:\\nowhere\r\nexec=quake2.exe\r\n' >"$target/bin/kzm.ini"
    if chattr +i "$target/bin" 2>/dev/null && ! touch "$target/bin/probe" 2>/dev/null; then
      locked=yes
      expected_title="Where settings are"
    else
      echo "the program folder cannot be made read-only here: its settings stay beside it"
      rm -f "$target/bin/probe"
    fi
  fi
  "$wine" "$target/bin/kzm.exe" >"$work/kzm-$mode.log" 2>&1 &
  kzm=$!
  shown=""
  for _ in $(seq 300); do
    shown=$(window_titled "$expected_title")
    [ -n "$shown" ] && break
    kill -0 "$kzm" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$shown" ]; then
    fail "/$mode: the installed kzm.exe showed no \"$expected_title\" window"
    echo "windows of the display:"; xwininfo -root -tree | grep '"' | head -20
    cat "$work/kzm-$mode.log"
  fi
  kill "$kzm" 2>/dev/null || true
  wait "$kzm" 2>/dev/null || true
  "$wineserver" --kill >/dev/null 2>&1 || true
  "$wineserver" --wait >/dev/null 2>&1 || true
  if [ -n "$locked" ]; then
    chattr -i "$target/bin"
    if ! cmp -s "$target/bin/kzm.ini" "$appdata/KZM/kzm.ini"; then
      fail "/$mode: the settings beside the program were not carried over to the user's roaming folder"
    fi
  fi
  # The administrator's file is not the program's to remove.
  rm -f "$target/bin/kzm.ini"

  # The uninstaller, run where it lies (_?=) so that it is done when it ends.
  "$wine" "$target/Uninstall.exe" /S "_?=$(windows_path "$target")" >/dev/null 2>&1 || fail "/$mode: the uninstaller failed ($?)"
  "$wineserver" --wait
  rm -f "$target/Uninstall.exe"
  left=$(find "$target" -mindepth 1 2>/dev/null | head -5)
  [ -z "$left" ] || fail "/$mode: the uninstaller left $(echo "$left" | tr '\n' ' ')"
  [ -z "$(find "$WINEPREFIX/drive_c" -name "Tarvex Bot Launcher.lnk")" ] || fail "/$mode: the Start menu entry is still there"
  if "$wine" reg query "$hive\\$uninstall_key" >/dev/null 2>&1; then
    fail "/$mode: the uninstall entry is still in $hive"
  fi
  if "$wine" reg query "$hive\\Software\\KZM developers" >/dev/null 2>&1; then
    fail "/$mode: the installer's key Software\\KZM developers is still in $hive"
  fi
  # What the user made stays, as Windows programs leave it.
  if [ -n "$locked" ] && [ ! -f "$appdata/KZM/kzm.ini" ]; then
    fail "/$mode: the uninstaller took the user's settings"
  fi
done

if [ $failures -gt 0 ]; then
  echo "$failures check(s) of the Windows packages failed"
  exit 1
fi
echo "the Windows .zip and installer: installed, started and uninstalled under Wine, per user and per machine"
