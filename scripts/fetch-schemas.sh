#!/usr/bin/env bash
# The tests check our .gpx files against the GPX 1.1 schema. The schema is not ours to copy into the
# repository; Debian ships it inside another program's package. This downloads the pinned packages of
# tools/schema-packages.txt with apt-get (no install: the program and its dependencies are not
# needed), checks each .deb against its pinned SHA-256 and puts the one schema file from it in
# /usr/local/src/pimalorvesta-data/schemas/<name>, where the tests' build finds it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
destination="${PIMALORVESTA_MAP_DATA:-/usr/local/src/pimalorvesta-data}/schemas"

sudo=()
if [ "$(id -u)" -ne 0 ] && [ ! -w "$(dirname "$destination")" ]; then
    sudo=(sudo)
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/schemas.XXXXXX")"
chmod 755 "$work" # apt-get download runs as the _apt user where it can
trap 'rm -rf "$work"' EXIT

while read -r package version sha256 path name; do
    case "$package" in ''|'#'*) continue ;; esac
    target="$destination/$name"
    stamp="$destination/.$name.sha256"
    if [ -f "$target" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sha256" ]; then
        continue
    fi
    (cd "$work" && apt-get download -q "$package=$version" >/dev/null)
    deb=$(ls "$work"/"${package}"_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "fetch-schemas: apt-get gave no package for $package $version" >&2; exit 1; }
    actual=$(sha256sum "$deb" | cut -d' ' -f1)
    if [ "$actual" != "$sha256" ]; then
        echo "fetch-schemas: $package $version has SHA-256 $actual, not the pinned $sha256" >&2
        exit 1
    fi
    dpkg-deb -x "$deb" "$work/$package"
    [ -f "$work/$package/$path" ] || { echo "fetch-schemas: $package $version has no $path" >&2; exit 1; }
    "${sudo[@]}" mkdir -p "$destination"
    "${sudo[@]}" cp "$work/$package/$path" "$target"
    echo "$sha256" | "${sudo[@]}" tee "$stamp" >/dev/null
    echo "$name from $package $version in $target"
    rm -f "$deb"
done <"$root/tools/schema-packages.txt"
