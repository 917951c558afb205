# Inside the chroot's throw-away copy: the source at /src (read only), the
# Debian 13 build at /build.
#   inside.sh prepare | run ROW
set -euo pipefail
case $1 in
prepare)
  export CCACHE_DIR=/var/cache/ccache CCACHE_MAXSIZE=500M
  cmake -S /src -B /build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_BUILD_TESTS=OFF \
    -DQUILLMERE_BUILD_BENCH=OFF -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    >/build/configure.log 2>&1 || { tail -30 /build/configure.log; exit 1; }
  cmake --build /build -j6 --target quillmere_kwin_plugin_deb quillmere quillmere-diag
  mkdir -p /build/rig
  cd /build/rig
  protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
  wayland-scanner client-header $protocol fake-input-client-protocol.h
  wayland-scanner private-code $protocol fake-input-protocol.c
  gcc -O2 -Wall -Werror -I. -o fake_input /src/tests/kde/rig/fake_input.c fake-input-protocol.c -lwayland-client
  /usr/lib/qt6/libexec/moc /src/tests/kde/rig/zone_client.cpp -o zone_client.moc
  g++ -O1 -std=c++20 -fPIC -Wall -Werror -I. -o zone_client /src/tests/kde/rig/zone_client.cpp \
    $(pkg-config --cflags --libs Qt6DBus Qt6Core)
  ;;
run)
  export HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime
  mkdir -p "$HOME/.config" "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
  export RIG_LOG=/tmp/kwin.log RIG_STATUS=/tmp/row-status RIG_ROW=$2
  echo 1 >"$RIG_STATUS"
  if [[ $2 == row_x11_* ]]; then
    # Plasma's X11 session: the application's X11 backend, no plugin.
    dbus-run-session -- /src/tests/kde/rig/x11-session.sh >"$RIG_LOG" 2>&1 || true
  else
    # As a user installs it: dpkg refuses it for any other kwin-wayland.
    dpkg -i /build/packages/quillmere-kwin-plugin_*.deb >/tmp/dpkg.log 2>&1 || { cat /tmp/dpkg.log; exit 1; }
    # A copy without the file capabilities this process may not hold.
    cp /usr/bin/kwin_wayland /usr/local/bin/kwin_wayland
    # Edge barriers would cut the moves between outputs; the plugin loads at
    # start, as a user who turned it on has it.
    printf '[Plugins]\nquillmereEnabled=true\n[EdgeBarrier]\nEdgeBarrier=0\nCornerBarrier=false\n' \
      >"$HOME/.config/kwinrc"
    export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="js.debug=true;kf.*=false"
    dbus-run-session -- /usr/local/bin/kwin_wayland --virtual --no-lockscreen --width 1280 --height 800 \
      --output-count 2 --socket wl-rig --exit-with-session /src/tests/kde/rig/session.sh >"$RIG_LOG" 2>&1 || true
  fi
  status=$(cat "$RIG_STATUS")
  if [[ $status != 0 ]]; then
    echo "--- the compositor's log" >&2
    grep -v 'pw.conf\|quillmere-rig cursor' "$RIG_LOG" | tail -40 >&2
  fi
  exit "$status"
  ;;
esac
