# The Debian packages this project needs, in one place. Sourced by the scripts next to it.
# shellcheck shell=bash

# To build and run the program.
BUILD_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev zlib1g-dev libxcb1-dev libglib2.0-dev
  fonts-liberation
)

# To build and pass every test: a real X server and window manager, the desktop's open
# call, a screen reader's accessibility bus and client and Orca itself (47 packages beside
# the rest, a 16 MB download and 78 MB on disk), a Wayland compositor, real PDF engines and
# a real PDF viewer, the asset tool's libjpeg, the packaging and desktop-entry checkers, and
# newuidmap for the tests that act as other users without root. Beside them what an
# ordinary desktop has installed system-wide, so that a test that lets the machine's own
# choices in fails: CUPS's client with the mailcap files (which name the PDF viewers) and a
# text browser, both of which xdg-open tries, and a second PDF viewer, evince (33 to 36
# packages, an 18 MB download and 105 MB on disk: about 10 s of the 100 s that a fresh
# install of these lists takes).
TEST_PACKAGES=(
  xvfb openbox xdotool x11-utils xdg-utils
  dbus at-spi2-core python3-pyatspi orca
  weston qt6-wayland
  qpdf poppler-utils mupdf-tools mupdf
  libjpeg62-turbo-dev
  desktop-file-utils appstream lintian dpkg-dev
  uidmap
  cups-client mailcap lynx evince
)

# For the benchmark of real viewers (bench/viewers.sh), beside mupdf: evince and a session bus.
BENCH_PACKAGES=(
  evince dbus-daemon
)

# For re-measuring the printing guide (bench/print-table.sh): a CUPS scheduler with the
# cups-pdf printer and the filters, and pdftoppm to rasterise what it printed.
PRINT_BENCH_PACKAGES=(
  cups-daemon cups-client cups-filters printer-driver-cups-pdf poppler-utils
)

# To build for Windows and test there: MinGW-w64, the build machine's Qt tools and what
# takes Debian's Qt source and builds it, the packagers, Wine with its Tahoma, and DejaVu
# Sans Condensed, which a stock Wine prefix draws the windows in.
WINDOWS_PACKAGES=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  qt6-base-dev-tools ninja-build perl dpkg-dev
  nsis
  wine64 fonts-wine fonts-dejavu-extra
)

# To check or apply the sources' format (scripts/format.sh).
FORMAT_PACKAGES=(clang-format git)

# ensure_packages NAME...: install what is missing, or say how and fail. A package that
# another install is still configuring (its triggers pending, or half-configured) is there.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null |
      grep -qE '^install ok (installed|triggers-pending|half-configured)$' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them as root, with sudo or su:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    echo "  su -c 'apt-get install -y ${missing[*]}'" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  # Waits for another apt or dpkg run to finish rather than failing on its lock.
  local lock=(-o DPkg::Lock::Timeout=600)
  apt-get "${lock[@]}" update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
