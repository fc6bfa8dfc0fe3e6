#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when all are there.
# Usage: scripts/setup.sh [--bench]
set -euo pipefail
pkgs=(
  cmake ninja-build ccache mold g++ clang libclang-rt-14-dev pkg-config git
  libboost-dev libboost-system-dev libboost-thread-dev libboost-filesystem-dev
  libboost-iostreams-dev libboost-random-dev
  libssl-dev openssl zlib1g-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  libsecret-1-dev dbus-daemon gnome-keyring
  nginx tinyproxy curl
  libminizip-dev zip unzip
  libphonenumber-dev
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libyuv-dev xvfb xauth dbus pulseaudio
  libffi-dev imagemagick
  xdotool xclip x11-utils
  libqrencode-dev zbar-tools
  fonts-noto-color-emoji fonts-noto-cjk
  libspandsp-dev libspeexdsp-dev libopus-dev libwebrtc-audio-processing-dev libpulse-dev libasound2-dev
  libsrtp2-dev libvpx-dev libopenh264-dev libturbojpeg0-dev libv4l-dev libudev-dev libxdamage-dev libxrandr-dev libxtst-dev
  libxcomposite-dev libxfixes-dev libxext-dev libxres-dev libxrender-dev libpng-dev
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav espeak-ng sox
)
if [ "${1:-}" = "--bench" ]; then
  pkgs+=(libbenchmark-dev rapidjson-dev libsimdjson-dev libspdlog-dev libxml2-dev libswscale-dev ffmpeg
    baresip-core libasound2-plugins iproute2 util-linux)
fi
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The UI assets come from npm: Debian's nodejs and npm unless an npm is on the PATH already.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The UI assets' npm packages, exactly as assets/package-lock.json pins them (integrity checked,
# no install scripts run); skipped while node_modules was made from this same lock.
assets=$(cd "$(dirname "$0")/../assets" && pwd)
if ! cmp -s "$assets/package-lock.json" "$assets/node_modules/.tallik-lock" 2>/dev/null; then
  echo "Installing the UI assets' npm packages"
  (cd "$assets" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$assets/package-lock.json" "$assets/node_modules/.tallik-lock"
fi
