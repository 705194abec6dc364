#!/usr/bin/env bash
# Installs the Debian packages the build, the asset pipeline and the tests
# need. Only missing packages are installed, so a second run costs a dpkg
# query, and nothing else on the machine is upgraded: the package lists are
# refreshed only when a missing package has no candidate in them (a newer
# list would pull newer versions of what is already installed), and apt is
# told not to upgrade.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libx11-dev
  libtinyxml2-dev zlib1g-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  librsvg2-bin ffmpeg festival festvox-us-slt-hts pocketsphinx pocketsphinx-en-us python3-venv
  xvfb xauth xdotool
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  clang libclang-rt-14-dev
  emscripten chromium dpkg-dev
)
# Node.js and npm for the browser build and tests; a machine that has them
# from elsewhere (NodeSource's nodejs brings its own npm) keeps them.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
has_candidate() { apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'; }
for p in "${missing[@]}"; do
  if ! has_candidate "$p"; then
    $SUDO apt-get update -qq
    break
  fi
done
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends --no-upgrade "${missing[@]}"
