// animpack <game folder> <animation file>...: writes each animation file's compact copy
// beside it (AnimationPack). Ends with 1 when a copy could not be written.
#include <cstdio>

#include "faerie/AnimationPack.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: animpack <game folder> <animation file>...\n");
    return 2;
  }
  if (!Files::SetCurrentFolder(argv[1])) {
    std::fprintf(stderr, "animpack: no folder %s\n", argv[1]);
    return 1;
  }
  int result = 0;
  for (int i = 2; i < argc; ++i) {
    if (AnimationPack::WriteFor(argv[i])) continue;
    std::fprintf(stderr, "animpack: %s not written\n", AnimationPack::PackFileFor(argv[i]).c_str());
    result = 1;
  }
  return result;
}
