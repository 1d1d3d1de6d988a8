#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, skipping what is present.
set -euo pipefail
pkgs=(build-essential cmake pkg-config clang-14 libclang-rt-14-dev
      libwxgtk3.2-dev libgtk-3-dev libx11-dev libboost-dev libgtest-dev libgmock-dev googletest
      libbenchmark-dev xvfb xauth openbox locales wx3.2-i18n)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
