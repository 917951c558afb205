#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what it ships: its
# file list, its dependencies, the desktop entry, the metainfo and the icons.
# usage: check_package.sh CPACK_CONFIG SOURCE_DIR VERSION QML_DIR
set -euo pipefail
cpack_config=$1 source_dir=$2 version=$3 qml_dir=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack -G DEB --config "$cpack_config" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$work/out/quillmere_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "FAIL: cpack did not write $deb" >&2; ls "$work/out" >&2; exit 1; }

# File list: exactly these files, owned by root, with the usual modes.
icon_sizes=(16 22 24 32 48 64 128 256 512)
metainfo=usr/share/metainfo/io.github.quillmere.quillmere.metainfo.xml
expected=(
  usr/bin/quillmere
  usr/bin/quillmere-diag
  usr/share/applications/quillmere.desktop
  usr/share/icons/hicolor/scalable/apps/quillmere.svg
  usr/share/icons/hicolor/symbolic/apps/quillmere-locked-symbolic.svg
  usr/share/icons/hicolor/symbolic/apps/quillmere-unlocked-symbolic.svg
  "$metainfo"
  usr/share/dbus-1/interfaces/io.github.quillmere.Quillmere1.xml
  usr/share/gnome-shell/extensions/quillmere@quillmere.github.io/extension.js
  usr/share/gnome-shell/extensions/quillmere@quillmere.github.io/metadata.json
  usr/share/man/man1/quillmere.1.gz
  usr/share/man/man1/quillmere-diag.1.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png")
done
dpkg-deb -c "$deb" >"$work/contents"
diff <(printf '%s\n' "${expected[@]}" | sort) \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort) >&2 ||
  { echo "FAIL: the package's files differ from the expected list (< expected, > shipped)" >&2; exit 1; }
while read -r mode owner _ _ _ path; do
  want=-rw-r--r--
  case $path in
    */) want=drwxr-xr-x ;;
    ./usr/bin/*) want=-rwxr-xr-x ;;
  esac
  [[ $mode == "$want" && $owner == root/root ]] || fail "$path is $mode $owner, wanted $want root/root"
done <"$work/contents"

# The extension is the form this release's GNOME Shell loads (Debian 12's 43,
# Debian 13's 48), under its UUID.
extension=./usr/share/gnome-shell/extensions/quillmere@quillmere.github.io
metadata=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "$extension/metadata.json")
grep -q '"uuid": "quillmere@quillmere.github.io"' <<<"$metadata" || fail "the extension's metadata names another UUID"
if [[ $(. /etc/os-release && echo "${VERSION_CODENAME:-}") == bookworm ]]; then
  grep -q '"shell-version": \["43", "44"\]' <<<"$metadata" || fail "the extension is not the form GNOME 43 loads"
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "$extension/extension.js" | grep -q '^function init()' ||
    fail "the extension has no legacy entry point"
else
  grep -q '"shell-version": \[[^]]*"48"' <<<"$metadata" || fail "the extension is not the form GNOME 48 loads"
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "$extension/extension.js" | grep -q '^export default class' ||
    fail "the extension has no module entry point"
fi

[[ $(dpkg-deb -f "$deb" Homepage) == https://?*/?* ]] || fail "the package names no home page"

# Depends: one name per alternative group, version constraints dropped.
depends=$(dpkg-deb -f "$deb" Depends)
alternatives=$(tr ',' '\n' <<<"$depends" | sed -E 's/\([^)]*\)//g; s/[[:space:]]+//g')
has_dependency() {
  awk -F'|' -v want="$1" '{ for (i = 1; i <= NF; i++) if ($i == want) found = 1 } END { exit !found }' <<<"$alternatives"
}

# The QML modules the views import, and those they pull in (qmldir imports
# and dependencies, imports of the module's own QML), come from packages the
# linker never sees.
mapfile -t imports < <(find "$source_dir/shell" "$source_dir/main_window" -name '*.qml' -exec \
  sed -nE 's/^[[:space:]]*import[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\1/p' {} + | sort -u)
declare -A seen=()
qmldirs=()
while ((${#imports[@]})); do
  uri=${imports[0]}
  imports=("${imports[@]:1}")
  [[ -n ${seen[$uri]:-} || $uri == Quillmere ]] && continue
  seen[$uri]=1
  qmldir=$qml_dir/${uri//.//}/qmldir
  if [[ ! -f $qmldir ]]; then
    # QtQml itself is built into libQt6Qml.
    [[ $uri == QtQml ]] || fail "QML module $uri is imported but not installed on this machine"
    continue
  fi
  qmldirs+=("$qmldir")
  mapfile -t -O "${#imports[@]}" imports < <(
    sed -nE 's/^(default[[:space:]]+)?(import|depends)[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\3/p' "$qmldir"
    find "${qmldir%/qmldir}" -maxdepth 1 -name '*.qml' -exec \
      sed -nE 's/^[[:space:]]*import[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\1/p' {} +)
done
if ((${#qmldirs[@]})); then
  for package in $(dpkg -S "${qmldirs[@]}" | cut -d: -f1 | sort -u); do
    has_dependency "$package" || fail "Depends lacks $package, which provides QML modules the views import"
  done
fi

# Every shared library the executables link comes from a package in Depends.
# dpkg knows each file under one of its two names in a merged /usr.
dpkg-deb -x "$deb" "$work/root"
declare -A library_paths=()
for exe in "$work"/root/usr/bin/*; do
  ldd "$exe" >"$work/ldd"
  if grep -q 'not found' "$work/ldd"; then
    fail "$(basename "$exe") has unresolved libraries: $(grep 'not found' "$work/ldd" | tr -s '\n\t' ' ')"
  fi
  for soname in $(readelf -d "$exe" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    path=$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }' "$work/ldd")
    if [[ -n $path ]]; then library_paths[$path]=$soname; fi
  done
done
candidates=()
for path in "${!library_paths[@]}"; do
  candidates+=("$path" "${path#/usr}" "/usr${path#/usr}")
done
dpkg -S "${candidates[@]}" 2>/dev/null >"$work/owners" || true
for path in "${!library_paths[@]}"; do
  package=$(awk -F': ' -v a="$path" -v b="${path#/usr}" -v c="/usr${path#/usr}" \
    '$2 == a || $2 == b || $2 == c { sub(/:.*/, "", $1); print $1; exit }' "$work/owners")
  if [[ -z $package ]]; then
    fail "no installed package provides $path"
  elif ! has_dependency "$package"; then
    fail "Depends lacks $package, which provides ${library_paths[$path]}"
  fi
done
# The SVG pictures need the SVG image plugin, links xdg-open, the texts the
# Latin and Chinese fonts the application asks for.
has_dependency libqt6svg6 || fail "Depends lacks libqt6svg6"
has_dependency xdg-utils || fail "Depends lacks xdg-utils"
has_dependency fonts-noto-core || fail "Depends lacks Noto Sans"
has_dependency fonts-noto-cjk || fail "Depends lacks Noto Sans CJK"
suggests=$(dpkg-deb -f "$deb" Suggests)
for package in fonts-noto-extra fonts-noto-cjk-extra gnome-shell-extension-appindicator; do
  [[ ", $suggests, " == *", $package, "* ]] || fail "Suggests lacks $package"
done

# Each program's manual page renders without a warning and names this version
# and no address left to fill in.
for page in quillmere quillmere-diag; do
  source=$work/root/usr/share/man/man1/$page.1.gz
  warnings=$(zcat "$source" | groff -man -ww -z 2>&1) || fail "groff cannot render $page(1)"
  [[ -z $warnings ]] || fail "$page(1) renders with warnings: $warnings"
  zcat "$source" | grep -q "Quillmere $version" || fail "$page(1) does not name version $version"
  ! zcat "$source" | grep -qE '@[A-Z_]+@' || fail "$page(1) has a value left to fill in"
done

# The desktop entry launches what the package ships.
desktop=$work/root/usr/share/applications/quillmere.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects quillmere.desktop"
entry() { sed -nE "s/^$1=//p" "$desktop"; }
[[ -x $work/root/usr/bin/$(entry TryExec) ]] || fail "TryExec=$(entry TryExec) is not in usr/bin"
[[ -x $work/root/usr/bin/$(entry Exec) ]] || fail "Exec=$(entry Exec) is not in usr/bin"
[[ -f $work/root/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg ]] || fail "Icon=$(entry Icon) has no icon"

# Each PNG icon has the size of the folder it is in.
for size in "${icon_sizes[@]}"; do
  png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/quillmere.png
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done

# The metainfo validates with the desktop entry beside it and names this
# version as its newest release.
appstreamcli validate-tree --no-net --strict "$work/root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the installed tree"; }
newest=$(sed -nE 's/.*<release[[:space:]][^>]*version="([^"]*)".*/\1/p' "$work/root/$metainfo" | head -n 1)
[[ $newest == "$version" ]] || fail "the metainfo's newest release is '$newest', the package is $version"

((failures == 0)) || exit 1
echo "quillmere_${version} passes: $(wc -l <<<"$alternatives") dependencies, ${#expected[@]} files"
