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

rig_last_cursor_x() { grep 'quillmere-rig cursor' "$RIG_LOG" | tail -1 | awk '{print $4}'; }
rig_last_cursor_y() { grep 'quillmere-rig cursor' "$RIG_LOG" | tail -1 | awk '{print $5}'; }

# A figure for the closing note, kept beside the build.
rig_figure() { echo "$RIG_ROW: $*" >>/build/rig-figures.log; }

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
# What GetVersion answers first: the contract's protocol.
protocol=$(sed -n 's/.*KWin1\.Protocol" value="\([0-9]*\)".*/\1/p' /src/platform/kde/kwin-plugin/io.github.quillmere.KWin1.xml)

# Pushes at both outputs' bottom edges, the log's mark before them in the
# caller's $mark.
rig_push_both() {
  mark=$(rig_mark)
  rig_push 0
  rig_push 1
}

# Pushes at both outputs' bottom edges: neither panel comes up, and the
# pointer stops outside the zones.
rig_both_held() {
  local mark
  rig_push_both
  ! rig_shown_since "$mark" 0 || rig_fail "the first output's panel came up"
  ! rig_shown_since "$mark" 1 || rig_fail "the second output's panel came up"
  (($(rig_last_cursor_y) < 788)) || rig_fail "the pointer ended in the zone at y $(rig_last_cursor_y)"
}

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
  [[ $(holder_last app) == reply ]] || rig_fail "the zones were refused: $(cat /tmp/app.out)"
  rig_both_held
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
  # From the jump's arrival in the zone to the warp's arrival outside it.
  rig_figure "$(rig_since "$mark" | awk '$3 == "cursor" { if (inside != "") { d = $6 - inside; if (d > most) most = d; n++; inside = "" } if ($5 >= 788) inside = $6 }
    END { printf "jump into a zone to outside it: at most %d ms over %d jumps", most, n }')"
}

row_foreign_requests() {
  local mark answer
  holder_start app
  holder_say app "zones $both_bottoms"
  holder_start foreign
  for request in "big 100000" "big 321" "call SetZones s x" "call SetZones u 3" "zones 0,788,1280,12" \
    "call Release ai 1" "call GetVersion u 1" "call GetPointerOutput u 1"; do
    holder_say foreign "$request"
  done
  holder_say foreign "zones 0,0,1280,12,1"
  holder_say foreign "release 1"
  # Where the holder keeps the pointer out, where it goes is the holder's.
  holder_say foreign "call GetPointerOutput "
  answer=$(grep -c '^error org.freedesktop.DBus.Error.\(LimitsExceeded\|InvalidArgs\|AccessDenied\)' /tmp/foreign.out)
  ((answer == 11)) || rig_fail "not every foreign request was refused: $(cat /tmp/foreign.out)"
  [[ $(holder_last foreign) == "error org.freedesktop.DBus.Error.AccessDenied "* ]] ||
    rig_fail "an outsider was told where the pointer is: $(holder_last foreign)"
  holder_say app "call GetPointerOutput "
  [[ $(holder_last app) == "reply 0" ]] || rig_fail "the holder was not told which output the pointer is on: $(holder_last app)"
  grep -q '^error org.freedesktop.DBus.Error.LimitsExceeded' /tmp/foreign.out || rig_fail "no request was refused by its length"
  holder_say foreign "call GetVersion "
  [[ $(holder_last foreign) == "reply $protocol "* ]] || rig_fail "KWin does not answer: $(holder_last foreign)"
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
  [[ $(holder_last app) == "reply $protocol "* ]] || rig_fail "the plugin did not come back: $(holder_last app)"
  holder_say app "zones $both_bottoms"
  mark=$(rig_mark)
  rig_push 0
  ! rig_shown_since "$mark" 0 || rig_fail "the panel came up with the plugin loaded again"
}

# Quillmere itself, from the Debian 13 build, on the session's Wayland.
app_start() { # ENABLED HIDES_ON_ALL [SELECTED_ID]
  mkdir -p "$HOME/.config/Quillmere"
  printf '[General]\nisQuillmereEnabled=%s\nselectedDisplayID="%s"\nhidesDockOnAllDisplays=%s\n' \
    "$1" "${3:-}" "$2" >"$HOME/.config/Quillmere/Quillmere.conf"
  /build/shell/quillmere >/tmp/app.out 2>/tmp/app.err &
  app_pid=$!
  holder_start probe
}

# Whether a program holds the plugin's zones: a foreign request is refused as
# such before its zone (off every edge) is read.
rig_held() {
  holder_say probe "zones 0,700,1280,12,2"
  [[ $(holder_last probe) == "error org.freedesktop.DBus.Error.AccessDenied "* ]]
}

app_display_ids() {
  /build/tools/quillmere-diag displays --json | grep -oE '"id":"([^"\\]|\\.)*"' | sed 's/^"id":"//; s/"$//'
}

# The process's CPU time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

row_app_prevent() {
  local mark before
  app_start true true
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  before=$(cpu_ticks "$app_pid")
  rig_both_held
  rig_figure "Quillmere's CPU over two held pushes of 0.6 s: $(($(cpu_ticks "$app_pid") - before)) ticks of 1/$(getconf CLK_TCK) s"
  # Quitting lets every panel up again.
  kill -TERM "$app_pid"
  wait "$app_pid"
  ! rig_held || rig_fail "the zones outlived Quillmere"
  mark=$(rig_mark)
  rig_push 0
  rig_push 1
  rig_shown_since "$mark" 0 || rig_fail "the first output's panel did not come up after quitting"
  rig_shown_since "$mark" 1 || rig_fail "the second output's panel did not come up after quitting"
}

# Pushes at both outputs' bottom edges: only the second output's panel comes up.
rig_only_second_shown() {
  local mark
  rig_push_both
  ! rig_shown_since "$mark" 0 || rig_fail "the blocked output's panel came up"
  rig_shown_since "$mark" 1 || rig_fail "the pinned output's panel did not come up"
}

row_app_pin_and_unlock_key() {
  local mark ids
  mapfile -t ids < <(app_display_ids)
  ((${#ids[@]} == 2)) || rig_fail "quillmere-diag sees ${#ids[@]} displays: $(/build/tools/quillmere-diag displays 2>&1)" || return 1
  app_start true false "${ids[1]}"
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  rig_only_second_shown || return 1
  rig_away
  mark=$(rig_mark)
  rig_push 0 'key 56 1' sync
  printf 'key 56 0\nsync\n' | fake_input >/dev/null
  rig_shown_since "$mark" 0 || rig_fail "the unlock key did not let the blocked output's panel up"
}

one_display() { [[ $(/build/tools/quillmere-diag displays | grep -c '^display') == 1 ]]; }

row_app_output_off_on() {
  local mark
  app_start true true
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  kscreen-doctor output.Virtual-1.disable >/dev/null 2>&1
  rig_wait 5 one_display || rig_fail "the second output did not turn off" || return 1
  kscreen-doctor output.Virtual-1.enable output.Virtual-1.position.1280,0 >/dev/null 2>&1
  rig_wait 10 rig_panels_hidden || rig_fail "the panels did not come back hidden" || return 1
  sleep 1
  rig_both_held
}

row_app_plugin_reload() {
  local mark started
  app_start true true
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  qdbus6 org.kde.KWin /Plugins org.kde.KWin.Plugins.UnloadPlugin quillmere >/dev/null
  sleep 0.5
  qdbus6 org.kde.KWin /Plugins org.kde.KWin.Plugins.LoadPlugin quillmere >/dev/null
  # From the moment KWin has it loaded again; asked every 0.2 s (the probe's
  # own pace). The time is a figure, not a condition: other rows may share the CPU.
  started=$(date +%s%N)
  rig_wait 30 rig_held || rig_fail "Quillmere did not guard again" || return 1
  rig_figure "guarding again $((($(date +%s%N) - started) / 1000000)) ms after the plugin came back"
  mark=$(rig_mark)
  rig_push 0
  ! rig_shown_since "$mark" 0 || rig_fail "the panel came up with the plugin loaded again"
}

# --pin alone pins the display under the pointer: only KWin knows where that
# is, as the application has no surface there.
row_app_pin_under_pointer() {
  local ids
  mapfile -t ids < <(app_display_ids)
  ((${#ids[@]} == 2)) || rig_fail "quillmere-diag sees ${#ids[@]} displays: $(/build/tools/quillmere-diag displays 2>&1)" || return 1
  app_start false true
  # Its name on the bus comes once it takes commands; a command before would start another.
  rig_wait 30 qdbus6 io.github.quillmere.Quillmere || rig_fail "Quillmere does not take commands: $(cat /tmp/app.err)" || return 1
  printf 'abs 1920 400\nsync\n' | fake_input >/dev/null
  /build/shell/quillmere --pin || rig_fail "--pin failed" || return 1
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  /build/shell/quillmere --status --json | grep -qF "\"pinnedDisplay\":{\"id\":\"${ids[1]}\"" ||
    rig_fail "--pin did not pin the second output: $(/build/shell/quillmere --status --json) $(cat /tmp/app.err)" || return 1
  rig_only_second_shown
}

# Pushes against the right edge of OUTPUT, as rig_push does at the bottom.
rig_push_right() { # OUTPUT
  local x=$((1280 * $1 + 1270)) i
  {
    printf 'abs %s 400\nsync\n' "$((x - 100))"
    printf 'abs %s 400\nsync\n' "$x"
    for i in $(seq 15); do printf 'rel 8 0\nsync\nsleep 40\n'; done
  } | fake_input >/dev/null
  sleep 0.3
}

row_app_follows_a_moved_panel() {
  local mark
  app_start true true
  rig_wait 30 rig_held || rig_fail "Quillmere did not take the zones: $(cat /tmp/app.err)" || return 1
  # As a user moves it: the second screen's panel to the right edge.
  qdbus6 org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript '
    panels().forEach(function (p) { if (p.screen == 1) p.location = "right"; });' >/dev/null
  rig_wait 10 rig_panels_hidden || rig_fail "the moved panel did not hide" || return 1
  sleep 1
  mark=$(rig_mark)
  rig_push_right 1
  ! rig_shown_since "$mark" 1 || rig_fail "the moved panel came up at the right edge"
  (($(rig_last_cursor_x) < 2548)) || rig_fail "the pointer reached the right edge's zone at x $(rig_last_cursor_x)"
  # Its old edge is free: the pointer gets to the bottom row there.
  rig_push 1
  (($(rig_last_cursor_y) == 799)) || rig_fail "the pointer was held at the panel's old edge, y $(rig_last_cursor_y)"
  rig_push 0
  ! rig_shown_since "$mark" 0 || rig_fail "the first output's panel came up"
}

# Not a row: keeps Plasma's own files for the reader's tests.
dump_plasma_files() {
  local out=/build/plasma-files
  mkdir -p $out/rig $out/mixed
  sleep 2
  cp "$HOME/.config/plasma-org.kde.plasma.desktop-appletsrc" "$HOME/.config/plasmashellrc" $out/rig/
  qdbus6 org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript '
    var p = panels(); p[0].location = "top"; p[0].hiding = "none";
    p[1].location = "left"; p[1].hiding = "dodgewindows";
    var q = new Panel; q.screen = 1; q.location = "right"; q.hiding = "autohide";' >/dev/null
  sleep 3
  cp "$HOME/.config/plasma-org.kde.plasma.desktop-appletsrc" "$HOME/.config/plasmashellrc" $out/mixed/
}
