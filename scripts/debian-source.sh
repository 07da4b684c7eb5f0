#!/usr/bin/env bash
# Unpacks Debian's own source packages into a folder, for building the
# game's libraries for another platform (Windows, the browser).
#
#   scripts/debian-source.sh DEST PACKAGE...
#
# The source entries mirror the machine's own apt sources: every enabled
# binary entry of this release becomes a deb-src entry with the same
# addresses, suites, components and key, written to
# /etc/apt/sources.list.d/kavun-src.sources. No address is kept in the repo.
# A package already unpacked in DEST is left alone, so a second run is quick.
# Prints the unpacked folder of each package, one per line, in order.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 DEST PACKAGE..." >&2; exit 2; }
dest=$1; shift
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
apt_opts=(-o DPkg::Lock::Timeout=600 -qq)

. /etc/os-release
codename=${VERSION_CODENAME:?no release codename in /etc/os-release}

# The deb-src entries: deb822 files first, then one-line entries.
SourceEntries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    [ "$(basename "$f")" = kavun-src.sources ] && continue
    awk -v rel="$codename" '
      function flush() {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && suites ~ rel) {
          print "Types: deb-src"; print "URIs: " uris; print "Suites: " suites
          print "Components: " comps
          if (key != "") print "Signed-By: " key
          print ""
        }
        types = uris = suites = comps = key = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      { k = $1; sub(/:$/, "", k); v = $0; sub(/^[^:]*:[ \t]*/, "", v) }
      k == "Types" { types = v } k == "URIs" { uris = v } k == "Suites" { suites = v }
      k == "Components" { comps = v } k == "Signed-By" { key = v }
      k == "Enabled" { enabled = v }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '$1 == "deb" && $0 ~ rel {
        $1 = ""; sub(/^ /, ""); print "deb-src " $0 }' "$f"
  done
}

entries=$(SourceEntries)
[ -n "$entries" ] || { echo "$0: no Debian entries for $codename in the apt sources" >&2; exit 1; }
if grep -q '^Types: deb-src' <<<"$entries"; then
  target=/etc/apt/sources.list.d/kavun-src.sources
  entries=$(grep -v '^deb-src ' <<<"$entries" || true)
else
  target=/etc/apt/sources.list.d/kavun-src.list
fi
if ! [ -f "$target" ] || [ "$(cat "$target")" != "$entries" ]; then
  printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$target" >/dev/null
  "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update
fi
command -v dpkg-source >/dev/null || {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get "${apt_opts[@]}" install -y --no-install-recommends dpkg-dev
}

# Unpacks a downloaded .dsc the way dpkg-source does, for a source whose
# optional upstream signature (.asc) the mirror does not carry. apt has
# already checked every downloaded file against the release's signed index;
# the checksums are checked again here against the .dsc.
UnpackByHand() {
  local dsc=$1 dir=$2 file sum
  while read -r sum _ file; do
    case $file in *.asc) continue ;; esac
    echo "$sum  $file" | sha256sum -c --quiet - || return 1
  done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3' "$dsc")
  mkdir "$dir.part"
  tar -xf "$(ls "${dsc%%_*}"_*.orig.tar.* | grep -v '\.asc$')" -C "$dir.part" --strip-components=1
  tar -xf "${dsc%.dsc}".debian.tar.* -C "$dir.part"
  if [ -f "$dir.part/debian/patches/series" ]; then
    grep -v '^[[:space:]]*\(#\|$\)' "$dir.part/debian/patches/series" | while read -r patchname opts; do
      patch -d "$dir.part" -s ${opts:--p1} < "$dir.part/debian/patches/$patchname"
    done
  fi
  mv "$dir.part" "$dir"
}

for pkg in "$@"; do
  # Newest first; an older version of the release is used when the mirror
  # lacks a file of the newest.
  done_dir=
  for version in $(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -r -V); do
    upstream=${version#*:}; upstream=${upstream%-*}
    dir="$dest/$pkg-$upstream"
    if [ -d "$dir" ]; then done_dir=$dir; break; fi
    dsc="${pkg}_${version#*:}.dsc"
    (cd "$dest" && apt-get -qq source --download-only "$pkg=$version" >/dev/null 2>&1) || true
    [ -f "$dest/$dsc" ] || continue
    if (cd "$dest" && dpkg-source -x "$dsc" "$dir" >/dev/null 2>&1); then
      done_dir=$dir; break
    fi
    rm -rf "$dir" "$dir.part"
    if (cd "$dest" && UnpackByHand "$dsc" "$dir") 2>/dev/null; then done_dir=$dir; break; fi
    rm -rf "$dir" "$dir.part"
  done
  [ -n "$done_dir" ] || { echo "$0: no complete source of $pkg could be fetched" >&2; exit 1; }
  echo "$done_dir"
done
