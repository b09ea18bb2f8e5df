#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a window run
# inside a virtual X server with Mesa's software GL; sound goes to OpenAL Soft's null output.
source "$(dirname "$0")/scripts/common.sh"
install_missing_packages
configure_and_build
export ALSOFT_DRIVERS=null
# Under the sanitizers, the system libraries of the window tests (SDL, D-Bus, Mesa) leak at
# exit: leaks are looked for only by the fuzz targets' own runs.
if [ "$FUZZ" = 1 ]; then export ASAN_OPTIONS=detect_leaks=0; fi
export LIBGL_ALWAYS_SOFTWARE=1
# One rasteriser thread per program: the window scenarios run side by side, and spread over
# more threads the same drawing costs more processor time.
export LP_NUM_THREADS=1
cd "$BUILD_DIR"
# Three tests per two cores: a window scenario mostly waits for the game's animations (about
# half a core each, drawing in software), so one per core leaves the processor idle; more
# slow the game's clock on a busy machine. Under the sanitizers the program needs several
# times the processor time: one per core.
jobs=$(( 3 * $(nproc) / 2 ))
if [ "$FUZZ" = 1 ]; then jobs=$(nproc); fi
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
