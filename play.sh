#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in its game folder.
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
configure_and_build all benches
cd "$BUILD_DIR/game"
exec "$BUILD_DIR/glimmerwood" "$@"
