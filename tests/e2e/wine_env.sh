# shellcheck shell=bash
# Sourced by the Wine test scripts: a fresh, quiet, offline Wine prefix and an X display.
#   wine_env_start PREFIX_DIR   makes the prefix (Xvfb on a free display first); fails
#                               when Wine has not made it within 3 minutes
#   wine_env_stop               ends what wine_env_start started

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Wine without network, where the system lets us.
wine_run() {
  if [[ -n "${WINE_UNSHARE:-}" ]]; then
    unshare -n wine "$@"
  else
    wine "$@"
  fi
}

wine_env_start() {
  export WINEPREFIX=$1
  # A white root, so that what the ruler keys out shows as white.
  xvfb_start -screen 0 1024x768x24 -dpi 96 -wr || return 1
  local _
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if unshare -n true 2>/dev/null; then WINE_UNSHARE=1; fi

  rm -rf "$WINEPREFIX"
  wine_run wineboot -i >/dev/null 2>&1
  # No window manager here: without this every closed window costs seconds and keys follow
  # the pointer. A crash must not wait for a dialog nobody will close.
  wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine_run reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Japanese text in the user-interface fonts, and the version box's font, from IPAGothic.
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  local face
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "MS Sans Serif" "Segoe UI"; do
    wine_run reg add "$link" /v "$face" /t REG_MULTI_SZ /d "ipag.ttf,IPAGothic" /f >/dev/null 2>&1
  done
  wine_run reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "ＭＳ Ｐゴシック" /d IPAPGothic /f >/dev/null 2>&1
  timeout 180 wineserver -w || { echo "Wine did not make its prefix within 3 minutes" >&2; return 1; }
}

wine_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  xvfb_stop
}
