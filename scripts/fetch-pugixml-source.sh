#!/usr/bin/env bash
# The Windows build compiles pugixml, the XML parser that reads flight plans, from Debian's source
# package, as it compiles GoogleTest from the sources Debian ships in /usr/src/googletest; no mingw-w64
# build of pugixml exists in Debian. This unpacks that source package (the version of the installed
# libpugixml-dev, so both builds parse alike) into /usr/local/src/pugixml, where CMake looks for it.
#
# apt-get fetches it through a private list of source archives in a temporary folder: the machine's
# own apt sources stay as they are, and apt checks the files against the archive's signed index.
set -euo pipefail

destination="${PIMALORVESTA_PUGIXML_SOURCE:-/usr/local/src/pugixml}"
stamp="$destination/.debian-version"
wanted="$(dpkg-query -W -f='${Version}' libpugixml-dev 2>/dev/null || true)"

if [ -f "$destination/src/pugixml.cpp" ] && [ -f "$stamp" ] && { [ -z "$wanted" ] || [ "$(cat "$stamp")" = "$wanted" ]; }; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi

# The Debian archive the machine already installs from, and the release it follows.
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
archive="$(apt-get indextargets --format '$(REPO_URI)' "Origin: Debian" "Codename: $codename" 2>/dev/null | head -n 1)"
archive="${archive:-http://deb.debian.org/debian/}"
[ -n "$codename" ] || { echo "fetch-pugixml-source: cannot tell which Debian release this is" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pugixml-source.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/unpacked"
echo "deb-src $archive $codename main" >"$work/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/no-parts"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Get::List-Cleanup=0"
    -o "APT::Sandbox::User=root" -q
)
apt-get "${apt_options[@]}" update >/dev/null

# The installed library's version where the archive still has it, else the release's current one.
cd "$work/unpacked"
if [ -z "$wanted" ] || ! apt-get "${apt_options[@]}" source "pugixml=$wanted" >/dev/null 2>"$work/source.log"; then
    apt-get "${apt_options[@]}" source pugixml >/dev/null 2>"$work/source.log" || {
        cat "$work/source.log" >&2
        exit 1
    }
fi
unpacked="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n 1)"
[ -f "$unpacked/src/pugixml.cpp" ] || { echo "fetch-pugixml-source: the source package holds no src/pugixml.cpp" >&2; exit 1; }
version="$(dpkg-parsechangelog -l "$unpacked/debian/changelog" -S Version)"
echo "$version" >"$unpacked/.debian-version"

"${sudo[@]}" rm -rf "$destination"
"${sudo[@]}" mkdir -p "$(dirname "$destination")"
"${sudo[@]}" cp -a "$unpacked" "$destination"
echo "pugixml $version source in $destination"
