#!/bin/bash
# Plasma's X11 session for the rows named row_x11_*: a private Xorg with the
# dummy driver and two 1280x800 outputs side by side, kwin_x11, plasmashell
# with one auto-hiding panel at the left of the first output, then the row
# ($RIG_ROW).
set -uo pipefail
export XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
cd /tmp
# shellcheck source=tests/kde/rig/rows.sh
. /src/tests/kde/rig/rows.sh
# shellcheck source=tests/kde/rig/x11-rows.sh
. /src/tests/kde/rig/x11-rows.sh
if x11_start && "$RIG_ROW"; then
  echo 0 >"$RIG_STATUS"
  echo "row $RIG_ROW: passed"
else
  echo "row $RIG_ROW: FAILED" >&2
fi
