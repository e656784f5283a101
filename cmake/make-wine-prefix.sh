#!/bin/sh
# Makes the Wine prefix the cross build's tests run in, at the folder $1 (about 15 seconds). It
# is built beside $1 and moved there when complete, so that an interrupted run leaves no
# half-made prefix.
set -e
export WINEPREFIX="$1.part" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
/usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
# Without a window manager Wine draws no frames, and every hide or close of a window stalls for
# seconds; with Managed off it draws its own, whose caption buttons need the Marlett font.
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
  </dev/null >/dev/null 2>&1
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w
mv "$WINEPREFIX" "$1"
