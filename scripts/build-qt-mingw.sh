#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows (MinGW-w64) from Debian's own qt6-base source, once, into
# a cache folder named by what it is made of: the Debian qt6-base version (the same as the
# build machine's Qt tools, which the cross build runs), the MinGW compiler's version and a
# hash of the flags below and of the toolchain file. A later run with the same key reuses it
# at once. Prints the Qt folder on stdout; everything else goes to stderr.
# The cache folder defaults to ~/.cache/jessamar-build; JESSAMAR_CACHE puts it elsewhere.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" >&2

# Only what the program and its tests use: Core, Gui, Widgets and Test, the windows
# platform plugin, the Vista style and the image plugins, with Qt's own copies of the
# libraries that Windows lacks.
qt_flags=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DINPUT_opengl=no
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  # DirectWrite 3 does not link without Direct2D, which MinGW's Qt leaves off.
  -DFEATURE_directwrite3=OFF
  # Debian's source leaves out the Wintab headers that tablet events need.
  -DFEATURE_tabletevent=OFF
)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
flags_hash=$( { printf '%s\n' "${qt_flags[@]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
key=$(printf '%s_mingw%s_%s' "$qt_version" "$mingw_version" "$flags_hash" | tr -c 'A-Za-z0-9.+_-' '_')
cache=${JESSAMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/jessamar-build}
prefix=$cache/qt-mingw-$key
work=$prefix.work
done_mark=$prefix/.complete

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9   # a second run waits for the first and then reuses its Qt
if [ -f "$done_mark" ]; then
  echo "$prefix"
  exit 0
fi
echo "Building Qt $qt_version for Windows into $prefix (once for this key)" >&2
started=$SECONDS
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"

# The source comes from the same Debian archive as the machine's own packages: a private
# list of deb-src lines made from the machine's Debian entries (those of its release),
# read with private index folders, so the machine's apt set-up stays as it was.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
derive_source_lines() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      function flush(   n, s, i, m, u, j, opt) {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
          opt = signed != "" ? "[signed-by=" signed "] " : ""
          n = split(suites, s, " "); m = split(uris, u, " ")
          for (i = 1; i <= n; i++)
            if (s[i] == codename || index(s[i], codename "-") == 1)
              for (j = 1; j <= m; j++) print "deb-src " opt u[j] " " s[i] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { next }
      { field = tolower($1); sub(/^[^:]*:[ \t]*/, "") }
      field == "types:" { types = $0 } field == "uris:" { uris = $0 }
      field == "suites:" { suites = $0 } field == "components:" { comps = $0 }
      field == "enabled:" { enabled = $0 }
      field == "signed-by:" && $0 ~ /^\// { signed = $0 }
      END { flush() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^deb[[:space:]]+((\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+('"$codename"'(-[^[:space:]]*)?)[[:space:]].*)$/deb-src \1/p' "$f"
  done
}
derive_source_lines | sort -u >"$work/apt/sources.list"
if [ ! -s "$work/apt/sources.list" ]; then
  echo "No Debian $codename entry in the machine's apt sources to take qt6-base's source from." >&2
  exit 1
fi
apt_options=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/parts"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
)
# Root's downloads would run as _apt, which cannot write into a private cache folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update >&2
(cd "$work" && apt-get "${apt_options[@]}" -qq source "qt6-base=$qt_version" >&2)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || { echo "apt-get source gave no qt6-base folder" >&2; exit 1; }

# Qt's own toolchain file chains this copy, so the cached Qt needs nothing from the clone.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  "${qt_flags[@]}" >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
echo "Qt configured in $((SECONDS - started)) s; building with $(nproc) jobs" >&2
cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 40 "$work/install.log" >&2; exit 1; }
rm -rf "$work"
touch "$done_mark"
echo "Qt for Windows built in $((SECONDS - started)) s" >&2
echo "$prefix"
