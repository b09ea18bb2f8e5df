// The engine's smaller readers. The first byte chooses: 0 a JPEG pair (the input is the
// colour picture, then from its second start-of-image marker the alpha picture; without
// one, both), 1 the picture-size cache "GfxFileInfo.xml" and the loads it stands in for,
// 2 the message box's "Messages.xml", 3 its "buttons.xml", 4 a streamed music track
// (opened, queued, played, faded, stopped), 5 the branding pictures shown at start. Run with
// GLIMMER_FUZZ_MAKE_SEEDS=<folder>, the target writes seeds of the kinds the game folder
// does not hold.
#include <memory>

#include "FuzzGameFiles.h"
#include "gui/GUIManager.h"
#include "gui/MessageBoxWidget.h"
#include "platform/Audio.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"
#include "screens/LoadScreen.h"

namespace {

// At most this many cache entries are loaded per input, which bounds an input's time however long
// its list.
constexpr size_t kCachedLoads = 4;

std::string Bytes(const uint8_t* data, size_t size) { return fuzz::AsText(data, size); }

// The path must begin with the fuzz folder and a separator; these are cut off, so WriteInput gets
// a path relative to that folder.
void WriteFile(const std::string& path, const std::string& bytes) {
  fuzz::WriteInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                   path.substr(fuzz::Folder().size() + 1));
}

void JpegPair(const std::string& input) {
  // The search starts at offset 2, so the marker at the very start of the colour picture is not
  // found as the split.
  size_t split = input.find("\xFF\xD8\xFF", 2);
  // With no second marker both files hold the whole input.
  const std::string base = split == std::string::npos ? input : input.substr(0, split);
  const std::string alpha = split == std::string::npos ? input : input.substr(split);
  // The two parts are written beside the name pair.png, which is the name every reader below is
  // given.
  WriteFile(fuzz::Folder() + "/pair_png_base.jpg", base);
  WriteFile(fuzz::Folder() + "/pair_png_alpha.jpg", alpha);
  const std::string name = fuzz::Folder() + "/pair.png";
  ImageInfo image;
  // Padding runs only on an image that loaded.
  if (LoadJpegPair(image, name)) PadImageToPowerOfTwo(image);
  // With pairs switched on, the size reader and the texture constructor read pair.png through the
  // pair files too; switching it off again keeps the setting from carrying into the next input.
  SetJpegPairs(true);
  ImageInfo size;
  ReadImageInfo(size, name);
  Texture2D texture(name, true, 16);
  SetJpegPairs(false);
  ReleaseImageScratch();
}

void SizeCache(const std::string& input) {
  WriteFile(fuzz::Folder() + "/GfxFileInfo.xml", input);
  // The cache file is read from the current folder, so the current folder becomes the fuzz folder
  // while it loads.
  Files::SetCurrentFolder(fuzz::Folder());
  LoadGfxFileInfo();
  std::vector<std::string> names;
  for (const auto& entry : GfxFileInfoCache()) {
    if (names.size() == kCachedLoads) break;
    names.push_back(entry.first);
  }
  // The names are then resolved against the game folder, so an input's cached sizes stand in for
  // reads of real pictures.
  Files::SetCurrentFolder(GLIMMER_GAME_DIR);
  for (const std::string& name : names) {
    ImageInfo size;
    ReadImageInfo(size, name);
    // A fresh resource manager for each name, so nothing loaded for one name is kept for the next.
    ResourceManager resources;
    TextureRef first = resources.GetResourceOnFirstUse(name, false);
    // Load runs only when a texture came back.
    if (first) first->Load(name);
  }
  // Writing the cache back exercises the writer on whatever the input left in it; it is then
  // cleared so the next input starts empty.
  SaveGfxFileInfo(fuzz::Folder() + "/GfxFileInfo.again");
  GfxFileInfoCache().clear();
  ReleaseImageScratch();
}

void MessageBoxFiles(const std::string& input, bool buttons) {
  // Both files are removed first, so the box reads only this input's file and never one left by an
  // earlier input.
  std::remove((fuzz::Folder() + "/Messages.xml").c_str());
  std::remove((fuzz::Folder() + "/buttons.xml").c_str());
  WriteFile(fuzz::Folder() + (buttons ? "/buttons.xml" : "/Messages.xml"), input);
  Files::SetCurrentFolder(fuzz::Folder());
  {
    // The box is destroyed at the end of the block, before the flush; it is drawn, clicked at
    // (130, 130) and updated once.
    MessageBoxWidget box("MessageBox");
    box.Draw();
    box.MouseDown(Point(130, 130));
    box.MouseUp(Point(130, 130));
    box.Update(0.1f);
  }
  GetRenderDevice().Flush();
}

// Opening the audio output costs a hundred times a track: the streams of many inputs share
// one, and it is reopened (every stream freed) after kTracksPerOutput of them. Each input's
// track has a name of its own, so that it is the one played.
constexpr int kTracksPerOutput = 64;

void StreamedTrack(const std::string& input) {
  // Counts the tracks since the output was last opened; a new name each time keeps an earlier
  // track of the same name from being played.
  static int tracks = 0;
  Files::CreateFolderPath(fuzz::Folder() + "/sound");
  WriteFile(fuzz::Folder() + "/sound/track.ogg", input);
  Files::SetCurrentFolder(fuzz::Folder());
  Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
  const std::string name = "FuzzTrack" + std::to_string(tracks);
  sound.AddTrack(name, "music", "track.ogg", false);
  // The track is faded in, played, faded out and stopped, with updates of 0.05 seconds between
  // steps so each state is streamed.
  sound.FadeInTrack(name, 0.2f, true);
  for (int frame = 0; frame < 6; ++frame) sound.Update(0.05f);
  sound.PlayTrack(name, false);
  for (int frame = 0; frame < 6; ++frame) sound.Update(0.05f);
  sound.FadeOutTrack(name, 0.1f);
  for (int frame = 0; frame < 4; ++frame) sound.Update(0.05f);
  sound.StopTrack(name);
  if (++tracks == kTracksPerOutput) {
    tracks = 0;
    sound.ReleaseAndInit();
  }
}

void Branding(const std::string& input, int count) {
  Files::CreateFolderPath(fuzz::Folder() + "/screenbranding");
  Files::CreateFolderPath(fuzz::Folder() + "/game");
  for (const char* name : {"loading.jpg", "splash2.jpg", "splash3.jpg"})
    WriteFile(fuzz::Folder() + "/screenbranding/" + name, input);
  Files::SetCurrentFolder(fuzz::Folder() + "/game");
  {
    // count is 1 to 3, chosen by the first byte; six updates of 0.4 seconds and a click at the
    // centre of the screen follow.
    SplashesWidget splashes("Splashes", count);
    for (int frame = 0; frame < 6; ++frame) {
      splashes.Update(0.4f);
      splashes.Draw();
    }
    splashes.MouseDown(Point(400, 300));
  }
  GetRenderDevice().Flush();
}

void MakeSeeds(const std::string& folder) {
  fuzz::InGameFolder inGame;
  // Three real pictures of the game folder are read with the cache empty, so the saved file holds
  // their sizes alone.
  GfxFileInfoCache().clear();
  for (const char* name : {"textures/field/map/MapEarth.jpg", "icon.png", "textures/cur_normal.png"}) {
    ImageInfo size;
    ReadImageInfo(size, std::string(GLIMMER_GAME_DIR) + "/" + name);
    Texture2D texture;
    texture.ReadInfo(std::string(GLIMMER_GAME_DIR) + "/" + name);
  }
  SaveGfxFileInfo(fuzz::Folder() + "/GfxFileInfo.seed");
  std::string bytes;
  // The seed is written only if the saved cache reads back; it is numbered as the first byte that
  // selects the size cache.
  if (Files::ReadWholeFile(fuzz::Folder() + "/GfxFileInfo.seed", bytes)) fuzz::WriteSeed(folder, "sizes", 1, bytes);
  GfxFileInfoCache().clear();
  fuzz::WriteSeed(folder, "messages", 2,
                  "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Messages>\n"
                  "  <Message name=\"MessageBox\">\n"
                  "    <Text text=\"The level file is damaged. #Level# was skipped.\" formateWidth=\"280\" "
                  "font=\"Interface18\" />\n  </Message>\n</Messages>\n");
  fuzz::WriteSeed(folder, "buttons", 3,
                  "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Buttons>\n"
                  "  <CheckBox name=\"MessageBoxBtn1\">\n    <position x=\"20\" y=\"20\" />\n"
                  "    <state off=\"#check_off\" on=\"#check_on\" />\n    <text>#OptionsCursor</text>\n"
                  "  </CheckBox>\n  <Button name=\"MessageBoxBtn2\">\n    <position x=\"60\" y=\"20\" />\n"
                  "    <state normal=\"#BooksBackNormal\" active=\"#BooksBackActive\" "
                  "pressed=\"#BooksBackPressed\" deactive=\"#BooksBackNormal\" />\n  </Button>\n</Buttons>\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Folder();
  {
    fuzz::InGameFolder inGame;
    GetResourceManager().Load("Resources\\Common.xml");
    GetResourceManager().Load("Resources\\Screens.xml");
    Core::GetGUIManager().LoadText("Texts.xml");
  }
  // The audio device is static, so it lives for the whole process and the sound system can keep
  // using it.
  static std::unique_ptr<Platform::AudioDevice> audio = Platform::CreateOpenAlAudioDevice();
  Platform::SetAudioDevice(audio.get());
  // The sound system is opened once here on that device; StreamedTrack reopens it every
  // kTracksPerOutput tracks.
  Sound::GetSoundSystem().ReleaseAndInit();
  fuzz::MakeSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::InGameFolder inGame;
  const std::string input = Bytes(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0: JpegPair(input); break;
    case 1: SizeCache(input); break;
    case 2: MessageBoxFiles(input, false); break;
    case 3: MessageBoxFiles(input, true); break;
    case 4: StreamedTrack(input); break;
    // Selector 5 also picks the number of branding screens: for a first byte of 11, 11 % 6 is 5
    // and 1 + 11 / 6 % 3 is 2.
    default: Branding(input, 1 + data[0] / 6 % 3); break;
  }
  // Reports gathered during this input are forgotten, so they do not carry into the next one.
  fuzz::ForgetReports();
  return 0;
}
