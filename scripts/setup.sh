#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Sonvel needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-svg-dev libqt6svg6 libx11-dev fonts-dejavu-core
  libfluidsynth-dev timgm6mb-soundfont librtmidi-dev jackd2 libjack-jackd2-dev
  libsndfile1-dev fluidsynth libpulse-dev
  pulseaudio pulseaudio-utils xvfb xauth xdotool imagemagick
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev clang-format-14 clang-tidy-14 ccache
  python3 python3-mido midicsv
  libasound2-dev desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -E)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
# One command: installed in steps, apt first picks jack1's libraries and jackd2 then removes them.
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
