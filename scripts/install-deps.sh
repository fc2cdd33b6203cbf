#!/usr/bin/env bash
# Installs the Debian 12 packages Glintra needs: to build and run it (no argument), or also to
# test it (--tests). Runs apt-get as root, or through sudo when not root. Does nothing when all
# are present.
#
#   install-deps.sh [--tests]
set -euo pipefail

# Building and running: the compiler, CMake, Qt and the font the view falls back to.
PACKAGES=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libxcb1-dev zlib1g-dev libdeflate-dev libfontconfig-dev libdbus-1-dev fonts-dejavu-core
  shared-mime-info
  qt6-tools-dev qt6-l10n-tools  # translations: Qt6LinguistTools for CMake; lupdate, lrelease
)

# Testing: everything the suite drives or checks with (add test-only packages here).
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick openbox
  xfwm4 dbus-daemon  # appearance: a second window manager for the larger-text test
  # the desktop case: D-Bus that starts a session bus by itself; the locales the suite runs under
  dbus-x11 locales
  desktop-file-utils appstream xdg-utils dpkg-dev file
  # desktop integration tests: XML queries on the metainfo and MIME files
  libxml2-utils
  clang libclang-rt-14-dev valgrind
  mold  # the presets link with it (GLINTRA_FAST_LINKER)
  clang-tidy  # scripts/tidy.sh
  clang-format  # scripts/format-check.sh
  # the Debian package: its build, lintian, hardening-check (devscripts), the manual page, its autopkgtest
  debhelper lintian devscripts man-db autopkgtest
  # the Wayland test: a headless compositor, Qt's Wayland plugin, the accessibility bus and a reader
  weston qt6-wayland at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus
  # the thumbnailer: GNOME's thumbnail factory from Python, which runs it in its bubblewrap sandbox
  gir1.2-gnomedesktop-3.0 python3-gi bubblewrap
  tumbler  # the thumbnailer through Thunar's thumbnail service
  gir1.2-cinnamondesktop-3.0  # the thumbnailer through Nemo's thumbnail factory
  # the KDE thumbnail plugin (kde/), built and tested with the program, and packaged: KF5's KIO
  extra-cmake-modules libkf5kio-dev
  # the renderer's benchmark and the colour-art tests: a DOS-art converter to compare with
  ansilove
  # the DOS screen face's tests: the console fonts it is read from
  console-setup-linux
  # the face tests: a fixed-pitch face beside the stand-in, named with its foundry by Qt
  fonts-urw-base35
)

# The suite runs under each of these locales (and C.UTF-8 and POSIX, always there).
TEST_LOCALES=(en_US.UTF-8 ru_RU.UTF-8 de_DE.UTF-8)
LOCALES=()

case "${1:-}" in
  --tests) PACKAGES+=("${TEST_PACKAGES[@]}"); LOCALES+=("${TEST_LOCALES[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# locale -a spells them as en_US.utf8.
absent=()
for l in "${LOCALES[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf8" || absent+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#absent[@]} -eq 0 ] && exit 0

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ${#absent[@]} -gt 0 ]; then
  echo "Generating locales: ${absent[*]}"
  for l in "${absent[@]}"; do
    "${SUDO[@]}" sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${SUDO[@]}" locale-gen
fi
