#!/usr/bin/env bash
# The Debian packages as a distribution would take them: built by
# scripts/package-deb.sh, checked by lintian (no error, no warning),
# installed with apt-get, run as an ordinary user from a scratch folder
# (its settings land in that user's folders), then purged, leaving nothing
# of the game behind. Needs root (or sudo) for apt-get; CI runs it after the
# suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
  echo "package_test: $*" >&2
  exit 1
}
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" bash scripts/package-deb.sh
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
game=build-deb/kavun_${version}_${arch}.deb
data=build-deb/kavun-data_${version}_all.deb
[ -f "$game" ] && [ -f "$data" ] || fail "the packages are not in build-deb/"

# Errors and warnings fail; the informational tags left are listed.
lintian --fail-on error,warning --display-info "$game" "$data" | tee build-deb/lintian.txt ||
  fail "lintian reports errors or warnings"

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "./$game" "./$data" > build-deb/install.log ||
  fail "the packages did not install"

player=kavun-package-test
id "$player" > /dev/null 2>&1 || "${sudo_cmd[@]}" useradd --create-home --shell /bin/sh "$player"
home=$(getent passwd "$player" | cut -d: -f6)
status=0
"${sudo_cmd[@]}" runuser -u "$player" -- env -i HOME="$home" PATH=/usr/bin:/bin:/usr/games sh -c \
  'cd "$(mktemp -d)" && /usr/games/kavun --headless --frames 120 && [ -z "$(ls -A)" ]' || status=$?
settings_ok=1
"${sudo_cmd[@]}" test -f "$home/.config/kavun/config.dat" || settings_ok=0
"${sudo_cmd[@]}" userdel -r "$player" 2> /dev/null || true

"${sudo_cmd[@]}" apt-get purge -y -qq kavun kavun-data > build-deb/purge.log || fail "the packages did not purge"
[ "$status" -eq 0 ] || fail "the installed game did not run as $player (status $status)"
[ "$settings_ok" -eq 1 ] || fail "the game's settings are not in $player's ~/.config/kavun"
left=$(ls -d /usr/games/kavun /usr/share/games/kavun /usr/share/applications/org.kavun.Kavun.desktop \
         /usr/share/metainfo/org.kavun.Kavun.metainfo.xml /usr/share/man/man6/kavun.6.gz \
         /usr/share/icons/hicolor/*/apps/org.kavun.Kavun.png /usr/share/doc/kavun /usr/share/doc/kavun-data 2> /dev/null || true)
[ -z "$left" ] || fail "left after the purge: $left"
dpkg -l kavun kavun-data 2> /dev/null | grep -q '^[ir]i' && fail "the packages are still known to dpkg"
echo "package test: ok"
