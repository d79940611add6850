#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the desktop game need.
# Safe to run twice: apt-get skips what is already installed.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libspdlog-dev libfmt-dev nlohmann-json3-dev
  libsqlite3-dev libsodium-dev libcpp-httplib-dev libssl-dev libcli11-dev libpq-dev postgresql
  libcurl4-openssl-dev curl
  libwebp-dev libpng-dev libturbojpeg0-dev libjpeg-dev libzip-dev xdg-user-dirs
  libopenal-dev libopenal1 libsndfile1-dev
  libopencv-dev
  mate-backgrounds plasma-workspace-wallpapers
  xdg-utils xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
