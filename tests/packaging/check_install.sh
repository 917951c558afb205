#!/usr/bin/env bash
# Installs the Debian package for SUITE into a clean chroot of that release
# with apt, as a user would, and checks it there: both programs run, quillmere
# puts its icon into a tray host on an X server, the GNOME Shell extension is
# where the shell looks for it, in the form that release's shell loads, and
# removing the package leaves nothing of it behind.
# usage: check_install.sh SUITE CPACK_CONFIG SOURCE_DIR
# The package for the machine's own release is made from the build tree of
# CPACK_CONFIG; one for another release comes from tools/package.
set -euo pipefail

# Runs in the throw-away copy of the chroot that tools/debian-chroot made.
inside() {
  local suite=$1 form=$2 deb=$3 archives=$4
  local r=$QUILLMERE_CHROOT failures=0
  fail() {
    echo "FAIL ($suite): $*" >&2
    failures=$((failures + 1))
  }
  in_root() {
    chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive "$@"
  }
  # Run straight, not through a function, so that $! is the program itself.
  local tester=(chroot --userspec=1000:1000 "$r" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/tester
    LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime XDG_SESSION_TYPE=x11)
  # Everything on the chroot's own file system but what apt, the logs and
  # the users' homes change by themselves.
  snapshot() {
    (cd "$r" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
      -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
      -o -path ./home -o -path ./root \) -prune -o -print | sed 's/^\.//' | sort) >"$1"
  }

  mount --bind "$archives" "$r/var/cache/apt/archives"
  mkdir -p "$r/tmp/.X11-unix" && chmod 1777 "$r/tmp/.X11-unix"
  install -d -m 700 -o 1000 -g 1000 "$r/tmp/runtime"
  cp "$deb" "$r/tmp/"
  in_root apt-get update -qq || return 1
  snapshot "$work/before"
  in_root sh -c "cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb")" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; echo "FAIL ($suite): apt-get install" >&2; return 1; }
  snapshot "$work/installed"

  # Without a display: it answers before it needs one.
  "${tester[@]}" quillmere --version >"$work/version" 2>&1 || fail "quillmere --version: $(cat "$work/version")"
  grep -q "$(dpkg-deb -f "$deb" Version)" "$work/version" ||
    fail "quillmere --version does not name $(dpkg-deb -f "$deb" Version): $(cat "$work/version")"

  # A private X server and a tray host, as a desktop has them.
  local display_file=$r/tmp/display
  "${tester[@]}" Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$display_file" >"$work/xvfb.log" 2>&1 &
  local xvfb=$!
  local pids=("$xvfb")
  local tries
  for tries in $(seq 100); do
    [[ -s $display_file ]] && break
    sleep 0.1
  done
  local display=
  [[ -s $display_file ]] && display=:$(head -n1 "$display_file")
  if [[ -z $display ]]; then
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  else
    tester+=("DISPLAY=$display")
    "${tester[@]}" quillmere-diag displays >"$work/diag" 2>&1 || fail "quillmere-diag displays: $(cat "$work/diag")"
    "${tester[@]}" trayer --edge top --align right --widthtype pixel --width 200 --height 24 >"$work/trayer.log" 2>&1 &
    pids+=($!)
    "${tester[@]}" quillmere >"$work/app.log" 2>&1 &
    local app=$!
    pids+=("$app")
    # The icon is a window inside the tray's panel: the panel's subtree
    # gains a window of quillmere's.
    local shown=false
    # Up to a minute: a loaded machine (the package just built, other rows
    # running) takes its time to start a Qt Quick program.
    for tries in $(seq 600); do
      if "${tester[@]}" xwininfo -root -tree 2>/dev/null | awk '
          /"panel"/ { panel = $0; depth = match($0, /[^ ]/); next }
          panel && match($0, /[^ ]/) <= depth { panel = "" }
          panel && /"quillmere"/ { found = 1 }
          END { exit !found }'; then
        shown=true
        break
      fi
      kill -0 "$app" 2>/dev/null || break
      sleep 0.1
    done
    if ! $shown; then
      fail "quillmere shows no icon in the tray; its output: $(cat "$work/app.log")"
      # What the X server and the program were doing, for the next look.
      echo "the tray host's output: $(cat "$work/trayer.log")" >&2
      "${tester[@]}" xwininfo -root -tree 2>&1 | head -n 40 >&2 || true
      grep -E '^(State|Threads)' "/proc/$app/status" >&2 2>/dev/null || echo "quillmere has ended" >&2
    fi
    kill -0 "$app" 2>/dev/null || fail "quillmere ended: $(cat "$work/app.log")"
  fi
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true

  local extension=$r/usr/share/gnome-shell/extensions/quillmere@quillmere.github.io
  if [[ ! -f $extension/metadata.json || ! -f $extension/extension.js ]]; then
    fail "the GNOME Shell extension is not under /usr/share/gnome-shell/extensions/"
  elif [[ $form == legacy ]]; then
    grep -q '^function init()' "$extension/extension.js" || fail "the extension is not in the legacy form"
  else
    grep -q '^export default class' "$extension/extension.js" || fail "the extension is not in the module form"
  fi

  in_root apt-get remove -y -qq quillmere >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log" >&2; fail "apt-get remove"; }
  snapshot "$work/removed"
  in_root dpkg-query -W -f='${db:Status-Abbrev}\n' quillmere 2>/dev/null | grep -q '^i' &&
    fail "dpkg still has quillmere installed"
  # What the package brought (its files and its own folders) is gone, and
  # the removal added nothing.
  local leftover added
  leftover=$(dpkg-deb -c "$deb" | awk '{ p = $6; sub(/^\./, "", p); sub(/\/$/, "", p); if (p != "") print p }' |
    sort | comm -23 - "$work/before" | comm -12 - "$work/removed")
  added=$(comm -13 "$work/installed" "$work/removed")
  [[ -z $leftover ]] || fail "apt-get remove leaves $(tr '\n' ' ' <<<"$leftover")"
  [[ -z $added ]] || fail "apt-get remove adds $(tr '\n' ' ' <<<"$added")"

  ((failures == 0)) || return 1
  echo "quillmere installs, runs and is removed cleanly on $suite ($(dpkg-deb -f "$deb" Depends | tr ',' '\n' | wc -l) dependencies)"
}

if [[ ${1:-} == __inside ]]; then
  shift
  work=$(dirname "$3")
  inside "$@"
  exit
fi
suite=$1 cpack_config=$2 source_dir=$3
[[ $(id -u) -eq 0 ]] || { echo "check_install: a chroot needs root" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/quillmere-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [[ $suite == "$host_suite" ]]; then
  cpack -G DEB --config "$cpack_config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
  deb=$(echo "$work"/out/quillmere_*.deb)
else
  debs=$("$source_dir/tools/package" "$suite")
  deb=${debs%%$'\n'*}
  if [[ $suite == trixie ]]; then
    # Debian 13's KWin plugin, bound to that release's exact KWin.
    plugin=${debs#*$'\n'}
    [[ $plugin == */quillmere-kwin-plugin_*.deb && -f $plugin ]] ||
      { echo "FAIL: tools/package made no KWin plugin package for $suite" >&2; exit 1; }
    [[ $(dpkg-deb -f "$plugin" Depends) =~ ^kwin-wayland\ \(=\ 4:6\.[0-9.]+-[^\)]+\)$ ]] ||
      { echo "FAIL: the KWin plugin's package does not name its exact kwin-wayland: $(dpkg-deb -f "$plugin" Depends)" >&2; exit 1; }
    dpkg-deb -c "$plugin" | grep -qE '\./usr/lib/[^/]+/qt6/plugins/kwin/plugins/quillmere\.so$' ||
      { echo "FAIL: the KWin plugin's package holds no plugin where KWin looks" >&2; exit 1; }
  fi
fi
[[ -f $deb ]] || { echo "FAIL: no package for $suite" >&2; exit 1; }
case $suite in
bookworm) form=legacy ;;
*) form=module ;;
esac

# A tray host and the X tools to look at it; nothing of Quillmere's own needs.
chroot_root=$("$source_dir/tools/debian-chroot" path "$suite" xvfb trayer x11-utils)
cache=$(dirname "$(dirname "$chroot_root")")
# Downloads are kept between runs, so that only the first one fetches Qt.
archives=$cache/apt-archives/$suite
mkdir -p "$archives/partial"
cp "$deb" "$work/"
"$source_dir/tools/debian-chroot" enter --overlay "$chroot_root" \
  "$source_dir/tests/packaging/check_install.sh" __inside "$suite" "$form" "$work/$(basename "$deb")" "$archives"
