# Shared by play.sh and test.sh: install what is missing, configure and build.
# Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# GLIMMERWOOD_FUZZ=1: the fuzz configuration (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in its own build folder; see tests/fuzz.
FUZZ="${GLIMMERWOOD_FUZZ:-0}"
if [ "$FUZZ" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzz}"
else
  BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  liblua5.2-dev libluabind-dev libtinyxml-dev libexpat1-dev libboost-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libopenal-dev libopenal1 libsndfile1-dev
  libgtest-dev libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-linuxlibertine
  xvfb xauth xdotool imagemagick evilwm p7zip-full
)
if [ "$FUZZ" = 1 ]; then PACKAGES+=(clang libclang-rt-14-dev); fi

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
}

# configure_and_build [target...]: the default build (program, generators, tests) when no
# target is named.
configure_and_build() {
  if [ "$FUZZ" = 1 ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DGLIMMERWOOD_FUZZ=ON >/dev/null
  else
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
  else
    cmake --build "$BUILD_DIR" -j "$(nproc)"
  fi
}
