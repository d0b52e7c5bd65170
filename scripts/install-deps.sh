#!/bin/bash
# Installs what building and testing Glyphorama needs on Debian 12, as root.
# Quick and quiet when everything is there: the package index is refreshed
# only when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev googletest
  g++-mingw-w64-x86-64-posix
  wine64 fonts-wine fonts-ipafont-gothic
  xvfb xdotool imagemagick libjpeg-turbo-progs xcompmgr
  locales util-linux coreutils procps python3
  pkg-config libjpeg62-turbo-dev libgif-dev libwmf-dev libfreetype-dev libfontconfig-dev
  libpng-dev libwebp-dev libheif-dev libheif-examples fonts-dejavu-core libx11-dev libxext-dev libxres-dev libxdamage-dev x11-utils libxml2-utils
  xscreensaver
  python3-skimage python3-pil python3-scipy python3-numpy
  dpkg-dev file lintian man-db
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  if ((EUID != 0)); then
    echo "install-deps: missing ${missing[*]}; run as root to install them" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

# The Windows tests run with a Japanese locale, so that Wine's ANSI code page
# is 932 as on the systems the program is made for.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  if ((EUID == 0)); then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  else
    echo "install-deps: locale ja_JP.UTF-8 missing; run as root to make it" >&2
    exit 1
  fi
fi
