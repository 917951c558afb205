#!/bin/bash
# The session KWin starts: Plasma's shell with an auto-hiding panel at the
# bottom of each output, the observer script, then the row ($RIG_ROW).
set -uo pipefail
export WAYLAND_DISPLAY=wl-rig QT_QPA_PLATFORM=wayland
# As a Plasma 6 Wayland session has them.
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6
export PATH=/build/rig:$PATH
cd /tmp
# plasmashell aborts without it, and no systemd activates it here.
/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >/tmp/kactivitymanagerd.log 2>&1 &
plasmashell --no-respawn >/tmp/plasmashell.log 2>&1 &
# shellcheck source=tests/kde/rig/rows.sh
. /src/tests/kde/rig/rows.sh
if rig_start && "$RIG_ROW"; then
  echo 0 >"$RIG_STATUS"
  echo "row $RIG_ROW: passed"
else
  echo "row $RIG_ROW: FAILED" >&2
fi
