// Sound files as the audio device reads them: the header check of streams and the whole
// decode of samples.
#include <vector>

#include "FuzzSupport.h"
#include "platform/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput(data, size, "sound.wav");
  Platform::SoundFileInfo info;
  Platform::ReadSoundFileInfo(path, info);
  std::vector<short> pcm;
  Platform::DecodeSampleFile(path, info, pcm);
  return 0;
}
