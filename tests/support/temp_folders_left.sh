#!/usr/bin/env bash
# Runs after every other test (ctest's cleanup of the fixture "temp_folders"): lists what the
# tests left in their temporary folder, removes it, and fails when there was anything. A
# temporary folder names the process that made it (glimmer_<name>_<process>_XXXXXX); one
# whose process still runs belongs to a test run beside this one and is left alone.
set -u
folder=$1
left=()
for path in "$folder"/glimmer_*; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  name=${path##*/}
  maker=${name%_*}
  maker=${maker##*_}
  if [[ $maker =~ ^[0-9]+$ ]] && [ -d "/proc/$maker" ]; then continue; fi
  left+=("$name")
done
if [ ${#left[@]} -eq 0 ]; then
  echo "no temporary folders left in $folder"
  exit 0
fi
echo "the tests left ${#left[@]} temporary folders or files in $folder:"
printf '  %s\n' "${left[@]}"
# Kept on request (GLIMMER_KEEP_TEST_FOLDERS=1) for a look; otherwise gone before the next run.
if [ "${GLIMMER_KEEP_TEST_FOLDERS:-0}" != 1 ]; then
  for name in "${left[@]}"; do rm -rf "${folder:?}/$name"; done
fi
exit 1
