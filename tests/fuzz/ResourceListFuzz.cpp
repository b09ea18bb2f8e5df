// Resource lists: fonts, textures, big textures, sounds and animations, read with the game
// folder's pictures, fonts and sounds beside them (the seeds name real files).
#include "FuzzSupport.h"
#include "platform/Audio.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::Folder();
    Platform::DefaultRecordingAudioDevice().Init();
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  const std::string path = fuzz::WriteInput(data, size, "resources.xml");
  {
    ResourceManager resources;
    resources.Load(path);
    resources.UploadResourceGroup("Common");
    resources.ReleaseAll();
  }
  Sound::GetSoundSystem().ReleaseAndInit();
  GetRenderDevice().fontMap.Clear();
  fuzz::ForgetReports();
  return 0;
}
