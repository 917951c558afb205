# The end-to-end rows and what they share, sourced by session.sh. Outputs are
# numbered 0 (0,0 1280x800) and 1 (1280,0 1280x800); each has an auto-hiding
# panel at its bottom edge.

rig_fail() {
  echo "FAIL: $*" >&2
  return 1
}

# The log's length now, to look at what comes after.
rig_mark() { wc -l <"$RIG_LOG"; }
rig_since() { tail -n +"$(($1 + 1))" "$RIG_LOG"; }

rig_wait() { # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

rig_panels_hidden() {
  [[ $(grep 'quillmere-rig panel' "$RIG_LOG" | awk '{s[$4]=$5} END {for (p in s) if (s[p] == "hidden") n++; print n+0}') -ge 2 ]]
}

rig_start() {
  rig_wait 60 qdbus6 org.kde.plasmashell /PlasmaShell || rig_fail "plasmashell did not start" || return 1
  qdbus6 org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript '
    panels().forEach(function (p) { p.location = "bottom"; p.hiding = "autohide"; });
    var q = new Panel; q.screen = 1; q.location = "bottom"; q.hiding = "autohide";' >/dev/null ||
    rig_fail "the panels could not be set" || return 1
  qdbus6 org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript /src/tests/kde/rig/observe.js rig >/dev/null
  qdbus6 org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
  rig_wait 30 rig_panels_hidden || rig_fail "two hidden panels did not come" || return 1
  # Where no move ever went: the pointer starts in the first output's middle.
  printf 'abs 640 400\nsync\n' | fake_input >/dev/null
}

# Pushes against the bottom edge of OUTPUT for about 0.6 s, as a hand does:
# onto the row above the zone, then down by 8 pixels every 40 ms. Any further
# lines go to the input client first (keys).
rig_push() { # OUTPUT [LINE...]
  local x=$((640 + 1280 * $1)) i
  shift
  {
    printf 'abs %s 700\nsync\n' "$x"
    (($# == 0)) || printf '%s\n' "$@"
    printf 'abs %s 780\nsync\n' "$x"
    for i in $(seq 15); do printf 'rel 0 8\nsync\nsleep 40\n'; done
  } | fake_input >/dev/null
  sleep 0.3
}

# Jumps straight onto the edge row of OUTPUT and back, COUNT times.
rig_jump() { # OUTPUT COUNT
  local x=$((640 + 1280 * $1)) i
  for i in $(seq "$2"); do printf 'abs %s 400\nsync\nabs %s 799\nsync\nsleep 40\n' "$x" "$x"; done | fake_input >/dev/null
  sleep 0.3
}

# Whether OUTPUT's panel came up after MARK.
rig_shown_since() { # MARK OUTPUT
  rig_since "$1" | awk -v o="$2" '$2 == "quillmere-rig" && $3 == "panel" && $5 == "shown" && int($6 / 1280) == o {f=1} END {exit !f}'
}

rig_last_cursor_y() { grep 'quillmere-rig cursor' "$RIG_LOG" | tail -1 | awk '{print $5}'; }

# Moves the pointer off the panels, so a shown one hides again.
rig_away() {
  printf 'abs 640 300\nsync\nabs 1920 300\nsync\nabs 640 400\nsync\n' | fake_input >/dev/null
  rig_wait 5 rig_panels_hidden || rig_fail "the panels did not hide again"
}

# A zone client kept running with its commands on a pipe: holder_start NAME.
holder_start() {
  local name=$1
  mkfifo "/tmp/$name.in"
  zone_client <"/tmp/$name.in" >"/tmp/$name.out" 2>&1 &
  eval "exec {${name}_fd}>/tmp/$name.in"
  rig_wait 10 grep -q connected "/tmp/$name.out" || rig_fail "$name did not connect"
}
holder_say() { # NAME LINE
  local fd_name=${1}_fd
  echo "$2" >&"${!fd_name}"
  sleep 0.2
}
holder_last() { tail -1 "/tmp/$1.out"; }

both_bottoms=0,788,1280,12,2,1280,788,1280,12,2

row_panels_come_up() {
  local mark
  mark=$(rig_mark)
  rig_push 0
  rig_shown_since "$mark" 0 || rig_fail "the first output's panel did not come up"
  rig_away
  mark=$(rig_mark)
  rig_push 1
  rig_shown_since "$mark" 1 || rig_fail "the second output's panel did not come up"
}

row_prevent() {
  local mark
  holder_start app
  holder_say app "zones $both_bottoms"
  [[ $(holder_last app) == reply ]] || rig_fail "the zones were refused: $(holder_last app)"
  mark=$(rig_mark)
  rig_push 0
  rig_push 1
  ! rig_shown_since "$mark" 0 || rig_fail "the first output's panel came up"
  ! rig_shown_since "$mark" 1 || rig_fail "the second output's panel came up"
  (($(rig_last_cursor_y) < 788)) || rig_fail "the pointer ended in the zone at y $(rig_last_cursor_y)"
  grep -c pushed /tmp/app.out | awk '{exit !($1 >= 2 && $1 <= 4)}' || rig_fail "not one report per push: $(grep -c pushed /tmp/app.out)"
}

row_pin() {
  local mark
  holder_start app
  holder_say app "zones 1280,788,1280,12,2"
  mark=$(rig_mark)
  rig_push 1
  rig_push 0
  rig_shown_since "$mark" 0 || rig_fail "the pinned output's panel did not come up"
  ! rig_shown_since "$mark" 1 || rig_fail "the other output's panel came up"
}

row_unlock_key() {
  local mark
  holder_start app
  holder_say app "zones $both_bottoms"
  holder_say app "unlock 4"
  # Held before the push.
  mark=$(rig_mark)
  rig_push 0 'key 56 1' sync
  printf 'key 56 0\nsync\n' | fake_input >/dev/null
  rig_shown_since "$mark" 0 || rig_fail "the panel did not come up with the key held before the push"
  rig_away
  # Pressed during a push that was held.
  mark=$(rig_mark)
  {
    printf 'abs 1920 780\nsync\n'
    for i in $(seq 6); do printf 'rel 0 8\nsync\nsleep 40\n'; done
    printf 'key 56 1\nsync\n'
    for i in $(seq 12); do printf 'rel 0 8\nsync\nsleep 40\n'; done
    printf 'key 56 0\nsync\n'
  } | fake_input >/dev/null
  sleep 0.3
  rig_shown_since "$mark" 1 || rig_fail "the panel did not come up with the key pressed mid-push"
}

row_jump() {
  local mark
  holder_start app
  holder_say app "zones $both_bottoms"
  mark=$(rig_mark)
  rig_jump 0 12
  rig_jump 1 12
  ! rig_shown_since "$mark" 0 || rig_fail "a jump brought the first output's panel up"
  ! rig_shown_since "$mark" 1 || rig_fail "a jump brought the second output's panel up"
  (($(rig_last_cursor_y) < 788)) || rig_fail "the pointer ended in the zone at y $(rig_last_cursor_y)"
}

row_foreign_requests() {
  local mark answer
  holder_start app
  holder_say app "zones $both_bottoms"
  holder_start foreign
  for request in "big 100000" "big 321" "call SetZones s x" "call SetZones u 3" "zones 0,788,1280,12" \
    "call Release ai 1" "call GetVersion u 1"; do
    holder_say foreign "$request"
  done
  holder_say foreign "zones 0,0,1280,12,1"
  holder_say foreign "release 1"
  answer=$(grep -c '^error org.freedesktop.DBus.Error.\(LimitsExceeded\|InvalidArgs\|AccessDenied\)' /tmp/foreign.out)
  ((answer == 9)) || rig_fail "not every foreign request was refused: $(cat /tmp/foreign.out)"
  grep -q '^error org.freedesktop.DBus.Error.LimitsExceeded' /tmp/foreign.out || rig_fail "no request was refused by its length"
  holder_say foreign "call GetVersion "
  [[ $(holder_last foreign) == "reply 1 "* ]] || rig_fail "KWin does not answer: $(holder_last foreign)"
  mark=$(rig_mark)
  rig_push 0
  ! rig_shown_since "$mark" 0 || rig_fail "the holder's zones were lost"
}

row_holder_quits() {
  local mark
  holder_start app
  holder_say app "zones $both_bottoms"
  holder_start watcher
  holder_say app quit
  rig_wait 5 grep -q vacated /tmp/watcher.out || rig_fail "no Vacated"
  mark=$(rig_mark)
  rig_push 0
  rig_push 1
  rig_shown_since "$mark" 0 || rig_fail "the first output's panel did not come up"
  rig_shown_since "$mark" 1 || rig_fail "the second output's panel did not come up"
}

row_plugin_reload() {
  local mark
  holder_start app
  holder_say app "zones $both_bottoms"
  qdbus6 org.kde.KWin /Plugins org.kde.KWin.Plugins.UnloadPlugin quillmere >/dev/null
  mark=$(rig_mark)
  rig_push 0
  rig_shown_since "$mark" 0 || rig_fail "the panel did not come up with the plugin unloaded"
  rig_away
  qdbus6 org.kde.KWin /Plugins org.kde.KWin.Plugins.LoadPlugin quillmere >/dev/null
  holder_say app "call GetVersion "
  [[ $(holder_last app) == "reply 1 "* ]] || rig_fail "the plugin did not come back: $(holder_last app)"
  holder_say app "zones $both_bottoms"
  mark=$(rig_mark)
  rig_push 0
  ! rig_shown_since "$mark" 0 || rig_fail "the panel came up with the plugin loaded again"
}
