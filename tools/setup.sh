#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the game, its tests and its benchmarks need.
# Packages already present are skipped, so running it again costs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-14 pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libgl1-mesa-dri libglx-mesa0 mesa-utils-bin
  libbox2d-dev
  libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpcre2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
