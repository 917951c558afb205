# The rows on Plasma's X11 session, sourced by x11-session.sh after rows.sh
# (whose helpers they share). Outputs: DUMMY0 (0,0 1280x800, primary) and
# DUMMY1 (1280,0 1280x800); one auto-hiding panel, at the left of DUMMY0.
# Input goes through XTest (xdotool): relative moves stop at a pointer barrier.

x11_start() {
  /usr/lib/xorg/Xorg -displayfd 3 -sharevts -novtswitch -noreset -nolisten tcp \
    -config /src/tests/x11/xorg-dummy.conf -logfile /tmp/xorg.log 3>/tmp/display </dev/null >/dev/null 2>&1 &
  rig_wait 30 grep -q . /tmp/display || rig_fail "Xorg did not start: $(tail -5 /tmp/xorg.log)" || return 1
  DISPLAY=:$(head -1 /tmp/display)
  export DISPLAY
  # For what the bus starts on demand (kded6).
  dbus-update-activation-environment DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_SESSION_VERSION QT_QPA_PLATFORM
  xrandr --addmode DUMMY1 1280x800 &&
    xrandr --output DUMMY0 --mode 1280x800 --pos 0x0 --primary --output DUMMY1 --mode 1280x800 --pos 1280x0 ||
    rig_fail "the outputs could not be arranged" || return 1
  kwin_x11 >/tmp/kwin_x11.log 2>&1 &
  rig_wait 30 qdbus6 org.kde.KWin /KWin || rig_fail "kwin_x11 did not start: $(tail -5 /tmp/kwin_x11.log)" || return 1
  # plasmashell aborts without it, and no systemd activates it here.
  /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd >/tmp/kactivitymanagerd.log 2>&1 &
  # What Plasma's session manager would have up before the shell: the tray's
  # item watcher (in kded6) and the accessibility bus, through which a row
  # finds the tray's icons.
  qdbus6 org.kde.kded6 /kded org.kde.kded6.loadModule statusnotifierwatcher >/dev/null ||
    rig_fail "kded6 has no item watcher" || return 1
  qdbus6 org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || rig_fail "no accessibility bus" || return 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 plasmashell --no-respawn >/tmp/plasmashell.log 2>&1 &
  rig_wait 60 qdbus6 org.kde.plasmashell /PlasmaShell || rig_fail "plasmashell did not start" || return 1
  rig_wait 30 x11_panel || rig_fail "no panel came" || return 1
  x11_move_panel left 3 || return 1
  # As a session that has had it for a while: Plasma writes a panel's
  # auto-hide to its file some 10 s after the change.
  rig_wait 20 grep -q '^panelVisibility=1' "$HOME/.config/plasmashellrc" ||
    rig_fail "Plasma did not save the panel's auto-hide" || return 1
  xdotool mousemove 640 400
}

# Moves the panel to EDGE, as a user does in Plasma's edit mode: while it
# shows. (Plasma 6.3 on X11 moves a hidden panel's window but leaves its
# old edge on it: it then comes up on neither edge.) KWIN_EDGE is the number
# the panel's window then gives its edge.
x11_move_panel() { # EDGE KWIN_EDGE
  x11_panels_script "p.hiding = \"none\"; p.location = \"$1\";" || return 1
  rig_wait 10 x11_panel_along "$1" || rig_fail "the panel did not move to the $1: $(x11_panel_state)" || return 1
  x11_panels_script 'p.hiding = "autohide";' || return 1
  rig_wait 10 x11_panel_hidden_at "$2" || rig_fail "the panel did not hide at the $1: $(x11_panel_state)"
}

x11_panels_script() { # STATEMENTS (on each panel p)
  qdbus6 org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript \
    "panels().forEach(function (p) { $1 });" >/dev/null || rig_fail "Plasma refused the script: $1"
}

# The panel's window: plasmashell's DOCK window along a whole side (small
# popups of its own are typed DOCK too).
x11_panel() {
  local w width height
  for w in $(xdotool search --class plasmashell 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DOCK || continue
    read -r width height < <(xwininfo -id "$w" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w + 0, h + 0}')
    if ((width >= 600 || height >= 600)); then
      echo "$w"
      return 0
    fi
  done
  return 1
}

x11_panel_state() {
  local w
  w=$(x11_panel) || { echo "no panel window"; return; }
  xwininfo -id "$w" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} /Map State/ {m = $3} END {printf "%s %s,%s %sx%s ", m, x, y, w, h}'
  xprop -id "$w" _KDE_NET_WM_SCREEN_EDGE_SHOW
}

x11_panel_shown() { x11_panel_state | grep -q '^IsViewable '; }

# Shown along EDGE of the first output.
x11_panel_along() { # EDGE
  local map x y w h
  read -r map x y w h _ < <(x11_panel_state | tr ',x' '  ')
  [[ $map == IsViewable ]] || return 1
  case $1 in
  left) ((x == 0 && h > w)) ;;
  top) ((y == 0 && w > h)) ;;
  *) return 1 ;;
  esac
}

# Hidden, waiting at the edge KWin numbers EDGE (0 top, 1 right, 2 bottom, 3 left).
x11_panel_hidden_at() { # EDGE
  [[ $(x11_panel_state) =~ ^IsUn.*=\ $1$ ]]
}

x11_pointer() { xdotool getmouselocation | sed 's/^x:\([0-9-]*\) y:\([0-9-]*\).*/\1 \2/'; }

# Pushes from X,Y by DX,DY every 40 ms, 15 times, as a hand does against an
# edge: enough to reach it and to stay on it past KWin's delay.
x11_push() { # X Y DX DY
  xdotool mousemove "$1" "$2"
  sleep 0.05
  for _ in $(seq 15); do
    xdotool mousemove_relative -- "$3" "$4"
    sleep 0.04
  done
  sleep 0.3
}
x11_push_left() { x11_push 60 400 -10 0; }
x11_push_top() { x11_push 640 60 0 -10; }

# What quillmere-diag says about the first display's dock edge.
x11_diag_edge() {
  /build/tools/quillmere-diag displays | awk '/^display / {n = $2 + 0} n == 1 && /dock edge:/ {sub(/^ *dock edge: */, ""); print}'
}

x11_app_start() { # ENABLED HIDES_ON_ALL
  mkdir -p "$HOME/.config/Quillmere"
  printf '[General]\nisQuillmereEnabled=%s\nhidesDockOnAllDisplays=%s\n' "$1" "$2" \
    >"$HOME/.config/Quillmere/Quillmere.conf"
  /build/shell/quillmere >/tmp/app.out 2>/tmp/app.err &
  app_pid=$!
}

# A push made while Quillmere was not yet guarding may have let the panel up:
# the pointer passes over it and leaves (a revealed panel hides only then)
# until it hides again at KWIN_EDGE.
x11_hide_again() { # KWIN_EDGE
  rig_wait 10 x11_pass_over_panel "$1" || rig_fail "the panel did not hide again: $(x11_panel_state)"
}
x11_pass_over_panel() { # KWIN_EDGE
  if (($1 == 0)); then xdotool mousemove 640 30; else xdotool mousemove 30 400; fi
  sleep 0.1
  xdotool mousemove 640 400
  sleep 0.5
  x11_panel_hidden_at "$1"
}

x11_left_held() {
  x11_push_left
  read -r x _ < <(x11_pointer)
  ((x >= 12))
}

x11_top_held() {
  x11_push_top
  read -r _ y < <(x11_pointer)
  ((y >= 12))
}

row_x11_panel_comes_up() {
  local edge x
  edge=$(x11_diag_edge)
  [[ $edge == left* && $edge == *Plasma* ]] || rig_fail "quillmere-diag gives the first display's edge as: $edge" || return 1
  x11_push_left
  read -r x _ < <(x11_pointer)
  ((x <= 1)) || rig_fail "the push stopped at x $x"
  rig_wait 2 x11_panel_shown || rig_fail "the panel did not come up: $(x11_panel_state)"
}

row_x11_app_prevent() {
  local x
  x11_app_start true true
  rig_wait 30 x11_left_held || rig_fail "Quillmere did not hold the left edge: $(x11_pointer); $(cat /tmp/app.err)" || return 1
  x11_hide_again 3 || return 1
  x11_push_left
  read -r x _ < <(x11_pointer)
  ((x == 12)) || rig_fail "the push stopped at x $x, not 12 px in"
  ! x11_panel_shown || rig_fail "the panel came up: $(x11_panel_state)" || return 1
  # Quitting lets the panel up again.
  kill -TERM "$app_pid"
  wait "$app_pid"
  x11_push_left
  rig_wait 2 x11_panel_shown || rig_fail "the panel did not come up after Quillmere quit: $(x11_panel_state)"
}

row_x11_app_follows_a_moved_panel() {
  local started took edge x
  x11_app_start true true
  rig_wait 30 x11_left_held || rig_fail "Quillmere did not hold the left edge: $(x11_pointer); $(cat /tmp/app.err)" || return 1
  x11_move_panel top 0 || return 1
  started=$(date +%s%N)
  # Plasma saves the move up to some 10 s later, and Quillmere goes by its files.
  rig_wait 20 x11_top_held || rig_fail "Quillmere did not follow the panel to the top: $(x11_pointer)" || return 1
  took=$((($(date +%s%N) - started) / 1000000))
  rig_figure "the top held $took ms after the moved panel hid there (pushes of about 1 s each included)"
  x11_hide_again 0 || return 1
  x11_top_held || rig_fail "the push at the top reached y $(x11_pointer)" || return 1
  ! x11_panel_shown || rig_fail "the moved panel came up: $(x11_panel_state)" || return 1
  edge=$(x11_diag_edge)
  [[ $edge == top* ]] || rig_fail "quillmere-diag gives the first display's edge as: $edge"
  # Its old edge is free.
  x11_push_left
  read -r x _ < <(x11_pointer)
  ((x <= 1)) || rig_fail "the left edge is still held at x $x"
}

# Quillmere's windows on show (its status menu is one).
x11_app_windows() {
  local id
  for id in $(xwininfo -root -tree | awk '/\("quillmere" "Quillmere"\)/ { print $1 }'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done
}

x11_tray_icon() { [[ -n $(/src/tests/kde/rig/accessible_at.py plasmashell Quillmere) ]]; }

row_x11_tray_click_opens_the_menu() {
  local icon_x icon_y icon_w icon_h menu geometry menu_x menu_y menu_w
  # Shown, so that its tray is in reach.
  x11_panels_script 'p.hiding = "none"; p.location = "top";' || return 1
  rig_wait 10 x11_panel_along top || rig_fail "the panel did not move to the top: $(x11_panel_state)" || return 1
  x11_app_start true true
  rig_wait 30 x11_tray_icon || rig_fail "Plasma's tray shows no icon of Quillmere's: $(cat /tmp/app.err)" || return 1
  read -r icon_x icon_y icon_w icon_h < <(/src/tests/kde/rig/accessible_at.py plasmashell Quillmere)
  [[ -z $(x11_app_windows) ]] || rig_fail "a window of Quillmere's shows before the click" || return 1
  xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 1
  rig_wait 10 eval '[[ -n $(x11_app_windows) ]]' ||
    rig_fail "a click on the icon at $icon_x,$icon_y ${icon_w}x$icon_h opened nothing" || return 1
  menu=$(x11_app_windows)
  [[ $menu != *$'\n'* ]] || rig_fail "the click opened more than the menu" || return 1
  geometry=$(xwininfo -id "$menu")
  menu_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$geometry")
  menu_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$geometry")
  menu_w=$(awk '/Width:/ { print $NF }' <<<"$geometry")
  # At the icon: its top within the icon's rows, the icon above its width.
  ((menu_y >= icon_y - 2 && menu_y <= icon_y + icon_h + 2 &&
    menu_x <= icon_x + icon_w && menu_x + menu_w >= icon_x)) ||
    rig_fail "the menu opened at $menu_x,$menu_y (${menu_w} wide), away from the icon at $icon_x,$icon_y ${icon_w}x$icon_h"
  rig_figure "the status menu opened at $menu_x,$menu_y for the icon at $icon_x,$icon_y ${icon_w}x$icon_h"
}
