#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "TextTestSupport.h"
#include "kernel/LuaBindings.h"
#include "kernel/ScriptRunner.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/Animation.h"
#include "render/RenderBindings.h"
#include "render/ResourceEngineHooks.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace {

using namespace render_test;

// Every reading of the counter moves it on by one step, so a timed piece of work always
// lasts exactly one step.
class SteppingClock : public Platform::FakeClock {
 public:
  int64_t Counter() const override { return counter += 1000; }
  mutable int64_t counter = 0;
};

// A manager on the recording device with small pictures in a temporary folder, its progress
// calls counted and its time corrections recorded.
class Resources : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    folder = tempFolder.Path() + "/";
    for (const char* name : {"a", "b", "c", "d"})
      WriteBytes(folder + name + ".tga", TgaFile(Flat(8, 4, 1, 2, 3), 32));
    WriteBytes(folder + "big.tga", TgaFile(Flat(300, 20, 1, 2, 3), 32));
    WriteBytes(folder + "sheet.tga", TgaFile(Flat(64, 64, 1, 2, 3), 32));
    Platform::SetClock(&clock);
    resources.SetProgressCallback([this] { ++progress; });
    resources.SetTimeCorrection([this](int64_t ticks) { corrections.push_back(ticks); });
    resources.SetSoundSystem(&sound);
  }
  void TearDown() override {
    resources.ReleaseAll();
    Platform::SetClock(nullptr);
    RecordingDevice::TearDown();
  }

  // The entries' text with FOLDER/ standing for the test folder.
  void LoadList(std::string xml) {
    for (size_t at; (at = xml.find("FOLDER/")) != std::string::npos;) xml.replace(at, 7, folder);
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    resources.LoadElement(doc.RootElement());
  }
  bool Uploaded2D(const std::string& id) {
    const auto& entry = resources.Textures2D().at(id);
    EXPECT_EQ(entry.loaded, entry.resource->IsUploaded()) << id;
    return entry.loaded;
  }
  size_t LiveTextures() const { return recorder->liveTextures.size(); }

  SteppingClock clock;
  Platform::RecordingAudioDevice audio;
  Sound::SoundSystemImpl sound{&audio};
  temp_test::TempFolder tempFolder{"render"};
  ResourceManager resources;
  std::string folder;
  int progress = 0;
  std::vector<int64_t> corrections;
};

TEST_F(Resources, SectionsAreReadInTheirFixedOrderWhateverTheFileSays) {
  for (const char* name : {"x00", "x01"})
    WriteBytes(folder + name + ".tga", TgaFile(Flat(8, 4, 1, 2, 3), 32));
  LoadList(
      "<Resources>"
      "<FrameAnimations><animation id=\"fa\" path=\"FOLDER/\" prefix=\"x\" format=\"tga\" "
      "keys=\"2\" group=\"Menu\"/><animation id=\"later\" path=\"FOLDER/\" prefix=\"x\" "
      "format=\"tga\" keys=\"2\" upload=\"false\"/></FrameAnimations>"
      "<Animations><animation id=\"spin\" texture=\"#sheet\"><frames width=\"32\" height=\"32\" "
      "count=\"4\"/><playback fps=\"8\"/></animation></Animations>"
      "<Sounds><track id=\"Theme\" path=\"theme.ogg\" tag=\"Music\" useSoundVolume=\"true\"/>"
      "<sample id=\"Click\" path=\"a.wav;b.wav\" freqFactor=\"1.5\" freqFactorVariation=\"0.2\" "
      "pan=\"30\"/></Sounds>"
      "<BigTextures><bigtexture id=\"back\" path=\"FOLDER/big.tga\"/></BigTextures>"
      "<Textures2D><texture2D id=\"sheet\" path=\"FOLDER/sheet.tga\"/>"
      "<texture2D id=\"later\" path=\"FOLDER/a.tga\" upload=\"false\"/></Textures2D>"
      "<Textures><texture id=\"plain\" path=\"FOLDER/b.tga\"/><other id=\"skipped\"/></Textures>"
      "<Fonts><font/></Fonts>"
      "</Resources>");
  // The animation found its sheet although the 2D textures stand after it in the file.
  SpriteAnimation* spin = resources.GetAnimation("spin");
  ASSERT_NE(nullptr, spin);
  EXPECT_EQ(resources.FindTexture2D("sheet"), spin->texture);
  EXPECT_EQ(1u, resources.Textures().size());
  EXPECT_EQ(1u, resources.BigTextures().size());
  EXPECT_NE(nullptr, resources.GetFrameAnimation("fa"));
  EXPECT_EQ("Menu", resources.FrameAnimations().at("fa").group);
  // Progress: the texture, the uploaded 2D texture, the big texture and each picture of the
  // uploaded frame animation; not the font without a name, the 2D texture or the frame
  // animation left unloaded, sounds or sprite animations.
  EXPECT_TRUE(resources.GetFrameAnimation("fa")->frames[1]->IsUploaded());
  EXPECT_EQ(5, progress);

  ASSERT_EQ(1u, sound.Samples().size());
  EXPECT_EQ("Click", sound.Samples()[0].name);
  EXPECT_FLOAT_EQ(1.5f, sound.Samples()[0].freqFactor);
  EXPECT_FLOAT_EQ(0.2f, sound.Samples()[0].freqFactorVariation);
  EXPECT_EQ(30, sound.Samples()[0].pan);
  ASSERT_EQ(1u, sound.Tracks().size());
  EXPECT_EQ("Music", sound.Tracks()[0].tag);
  EXPECT_TRUE(sound.Tracks()[0].useSoundVolume);
}

TEST_F(Resources, GroupsUploadAndReleaseOnlyWhatIsNeeded) {
  LoadList(
      "<Resources><Textures2D>"
      "<texture2D id=\"menuA\" path=\"FOLDER/a.tga\" group=\"Menu\" upload=\"false\"/>"
      "<texture2D id=\"menuB\" path=\"FOLDER/b.tga\" group=\"Menu\"/>"
      "<texture2D id=\"common\" path=\"FOLDER/c.tga\" upload=\"false\"/>"
      "<texture2D id=\"other\" path=\"FOLDER/d.tga\" group=\"menu\" upload=\"false\"/>"
      "</Textures2D></Resources>");
  EXPECT_FALSE(Uploaded2D("menuA"));
  EXPECT_TRUE(Uploaded2D("menuB"));
  EXPECT_EQ("Common", resources.Textures2D().at("common").group);
  EXPECT_TRUE(corrections.empty());  // loading a list is not timed here

  const size_t uploadsBefore = recorder->uploads.size();
  resources.UploadResourceGroup("Menu");
  EXPECT_TRUE(Uploaded2D("menuA"));
  EXPECT_FALSE(Uploaded2D("other"));  // group names compare exactly
  EXPECT_EQ(uploadsBefore + 1, recorder->uploads.size());
  resources.UploadResourceGroup("Menu");
  EXPECT_EQ(uploadsBefore + 1, recorder->uploads.size());

  resources.UploadResourceGroup("Common");
  EXPECT_TRUE(Uploaded2D("common"));
  EXPECT_EQ(3u, LiveTextures());

  resources.ReleaseResourceGroup("Menu");
  EXPECT_FALSE(Uploaded2D("menuA"));
  EXPECT_FALSE(Uploaded2D("menuB"));
  EXPECT_EQ(1u, LiveTextures());
  resources.ReleaseResourceGroup("Menu");
  EXPECT_EQ(1u, LiveTextures());
  // A released entry loads its picture again.
  resources.UploadResourceGroup("Menu");
  EXPECT_TRUE(Uploaded2D("menuA"));
  EXPECT_EQ(3u, LiveTextures());

  // Every group call handed its own duration to the frame timer's correction.
  EXPECT_EQ(std::vector<int64_t>(6, 1000), corrections);
}

TEST_F(Resources, BindUploadsTheTexturesWholeGroupOnDemand) {
  LoadList(
      "<Resources><Textures><texture id=\"plain\" path=\"FOLDER/d.tga\" group=\"Menu\" "
      "upload=\"false\"/></Textures><Textures2D>"
      "<texture2D id=\"menuA\" path=\"FOLDER/a.tga\" group=\"Menu\" upload=\"false\"/>"
      "<texture2D id=\"menuB\" path=\"FOLDER/b.tga\" group=\"Menu\" upload=\"false\"/>"
      "<texture2D id=\"common\" path=\"FOLDER/c.tga\" upload=\"false\"/>"
      "<texture2D id=\"common2\" path=\"FOLDER/b.tga\" upload=\"false\"/>"
      "</Textures2D></Resources>");
  resources.Textures2D().at("menuB").resource->Bind();
  EXPECT_TRUE(Uploaded2D("menuA"));
  EXPECT_TRUE(Uploaded2D("menuB"));
  EXPECT_TRUE(resources.Textures().at("plain").loaded);
  EXPECT_FALSE(Uploaded2D("common"));
  EXPECT_EQ(1u, corrections.size());  // the stall is left out of the frame time
  EXPECT_TRUE(Boxes().empty());

  // A plain texture of the lists binds its group the same way.
  resources.ReleaseResourceGroup("Menu");
  resources.Textures().at("plain").resource->Bind();
  EXPECT_TRUE(Uploaded2D("menuA"));
  // One released by itself while its entry stays loaded comes back alone.
  Texture2D& a = *resources.Textures2D().at("menuA").resource;
  a.Release();
  a.Bind();
  EXPECT_TRUE(a.IsUploaded());
  EXPECT_EQ(3u, LiveTextures());

  // The shared group "Common" holds pictures of every screen: one comes alone, its entry
  // marked loaded, so that a release or a later bind does not decode it twice.
  resources.Textures2D().at("common").resource->Bind();
  EXPECT_TRUE(Uploaded2D("common"));
  EXPECT_TRUE(resources.Textures2D().at("common").loaded);
  EXPECT_FALSE(Uploaded2D("common2"));
  EXPECT_EQ(4u, LiveTextures());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Resources, SingleResourcesByIdAcrossKinds) {
  LoadList(
      "<Resources><Textures><texture id=\"both\" path=\"FOLDER/a.tga\" upload=\"false\"/></Textures>"
      "<Textures2D><texture2D id=\"both\" path=\"FOLDER/b.tga\" upload=\"false\" biteMask=\"true\"/>"
      "</Textures2D><BigTextures><bigtexture id=\"big\" path=\"FOLDER/big.tga\" upload=\"false\"/>"
      "</BigTextures></Resources>");
  EXPECT_EQ(0u, LiveTextures());
  resources.UploadResource("both");
  EXPECT_TRUE(resources.Textures().at("both").resource->IsUploaded());
  EXPECT_TRUE(Uploaded2D("both"));
  EXPECT_FALSE(resources.Textures2D().at("both").resource->hitMask.empty());
  EXPECT_EQ(2u, LiveTextures());
  resources.UploadResource("big");
  EXPECT_EQ(4u, LiveTextures());  // two chunks of 256
  resources.ReleaseResource("both");
  EXPECT_FALSE(Uploaded2D("both"));
  EXPECT_TRUE(resources.Textures2D().at("both").resource->hitMask.empty());
  EXPECT_EQ(2u, LiveTextures());
  resources.UploadResource("nothing");
  resources.ReleaseResource("nothing");
  EXPECT_EQ(2u, LiveTextures());
  EXPECT_EQ(5u, corrections.size());
}

// Prepared groups: pictures decoded on the worker thread, uploaded by the frames.
class PreparedResources : public Resources {
 protected:
  void SetUp() override {
    Resources::SetUp();
    // Each file its own colour, so that an upload shows which picture it carried.
    // p2 is padded to 8 x 4 when loaded.
    for (int k = 0; k < 4; ++k)
      WriteBytes(folder + "p" + std::to_string(k) + ".tga",
                 TgaFile(Flat(k == 2 ? 6 : 8, k == 2 ? 3 : 4, uint8_t(10 + k), 0, 0), 32));
    for (const char* name : {"f00", "f01"})
      WriteBytes(folder + name + ".tga", TgaFile(Flat(8, 4, 50, 0, 0), 32));
    LoadList(
        "<Resources><Textures2D>"
        "<texture2D id=\"p0\" path=\"FOLDER/p0.tga\" group=\"Next\" upload=\"false\"/>"
        "<texture2D id=\"p1\" path=\"FOLDER/p1.tga\" group=\"Next\" upload=\"false\" "
        "biteMask=\"true\"/>"
        "<texture2D id=\"p2\" path=\"FOLDER/p2.tga\" group=\"Next\" upload=\"false\"/>"
        "<texture2D id=\"p3\" path=\"FOLDER/p3.tga\" group=\"Other\" upload=\"false\"/>"
        "</Textures2D><FrameAnimations><animation id=\"fa\" path=\"FOLDER/\" prefix=\"f\" "
        "format=\"tga\" keys=\"2\" group=\"Next\" upload=\"false\"/></FrameAnimations>"
        "</Resources>");
  }
  // Frames go by until nothing prepared is left, each once the worker has decoded what it
  // may; each frame's uploads are counted.
  std::vector<size_t> RunFrames(double budgetMs) {
    std::vector<size_t> perFrame;
    for (int frame = 0; resources.HasPreparedUploads() && frame < 1000; ++frame) {
      resources.WaitForPreparedDecodes();
      const size_t before = recorder->uploads.size();
      resources.UploadPrepared(budgetMs);
      if (recorder->uploads.size() > before) perFrame.push_back(recorder->uploads.size() - before);
    }
    EXPECT_FALSE(resources.HasPreparedUploads());
    return perFrame;
  }
  // The blue of each upload's first pixel, in upload order.
  std::vector<int> UploadedBlues(size_t from = 0) const {
    std::vector<int> blues;
    for (size_t k = from; k < recorder->uploads.size(); ++k)
      blues.push_back(recorder->uploads[k].pixels.at(0));
    return blues;
  }
};

TEST_F(PreparedResources, AGroupsPicturesComeInTheListsOrderOneEntryAFrameAndNotWhileHeld) {
  resources.HoldPreparedUploads(true);
  resources.PrepareResourceGroup("Next");
  resources.PrepareResourceGroup("Next");  // asked twice, prepared once
  resources.WaitForPreparedDecodes();
  resources.UploadPrepared(1000.0);
  EXPECT_TRUE(recorder->uploads.empty());  // held: the screen before is still shown
  EXPECT_TRUE(resources.HasPreparedUploads());

  resources.HoldPreparedUploads(false);
  // With no time to spare each frame takes one entry: the animation's two pictures together.
  EXPECT_EQ((std::vector<size_t>{1, 1, 1, 2}), RunFrames(0.0));
  EXPECT_EQ((std::vector<int>{10, 11, 12, 50, 50}), UploadedBlues());
  for (const char* id : {"p0", "p1", "p2"}) EXPECT_TRUE(Uploaded2D(id)) << id;
  EXPECT_FALSE(Uploaded2D("p3"));
  EXPECT_TRUE(resources.FrameAnimations().at("fa").loaded);
  EXPECT_TRUE(resources.GetFrameAnimation("fa")->frames[1]->IsUploaded());
  // The picture decoded elsewhere gives the same hit mask and padding as one read here.
  const Texture2D& masked = *resources.Textures2D().at("p1").resource;
  ASSERT_FALSE(masked.hitMask.empty());
  EXPECT_TRUE(masked.HitTest(7, 3));
  const Texture2D& padded = *resources.Textures2D().at("p2").resource;
  EXPECT_EQ(6, padded.imageWidth);
  EXPECT_EQ(3, padded.imageHeight);
  EXPECT_EQ(8, padded.paddedWidth);
  const RecordingRenderBackend::Upload& upload = recorder->uploads.at(2);
  EXPECT_EQ(8, upload.width);
  EXPECT_EQ(4, upload.height);
  EXPECT_EQ(255, upload.pixels.at(5 * 4 + 3));                  // the picture's last column
  EXPECT_EQ(0, upload.pixels.at(6 * 4 + 3));                    // the padding beside it
  EXPECT_EQ(0, upload.pixels.at((3 * 8 + 0) * 4 + 3));          // the padding row above
  // Each prepared upload is left out of the frame time like any other.
  EXPECT_EQ(4u, corrections.size());
  EXPECT_TRUE(Boxes().empty());

  // What is uploaded already is not prepared again.
  resources.PrepareResourceGroup("Next");
  EXPECT_FALSE(resources.HasPreparedUploads());
}

TEST_F(PreparedResources, AReleaseWhileDecodingUploadsNoStalePicture) {
  resources.PrepareResourceGroup("Next");
  resources.PrepareResource("p3");
  resources.ReleaseResourceGroup("Next");
  resources.ReleaseResource("p3");
  EXPECT_FALSE(resources.HasPreparedUploads());
  // The worker may still be at one of them: let it finish, then the frames upload nothing.
  resources.WaitForPreparedDecodes();
  resources.UploadPrepared(1000.0);
  EXPECT_TRUE(recorder->uploads.empty());
  EXPECT_FALSE(Uploaded2D("p0"));

  // The files change; a picture decoded before the release must not stand in for them.
  for (int k = 0; k < 4; ++k)
    WriteBytes(folder + "p" + std::to_string(k) + ".tga",
               TgaFile(Flat(8, 4, uint8_t(20 + k), 0, 0), 32));
  resources.UploadResourceGroup("Next");
  resources.UploadResource("p3");
  EXPECT_EQ((std::vector<int>{20, 21, 22, 50, 50, 23}), UploadedBlues());

  // Released between two frames: the rest of the group stays away too.
  resources.ReleaseResourceGroup("Next");
  resources.PrepareResourceGroup("Next");
  const size_t before = recorder->uploads.size();
  resources.WaitForPreparedDecodes();
  resources.UploadPrepared(0.0);
  ASSERT_EQ(before + 1, recorder->uploads.size());
  resources.ReleaseResourceGroup("Next");
  EXPECT_EQ(0u, RunFrames(0.0).size());
  EXPECT_FALSE(Uploaded2D("p1"));
}

TEST_F(PreparedResources, APictureNeededAtOnceIsReadAtOnce) {
  resources.HoldPreparedUploads(true);
  resources.PrepareResourceGroup("Next");
  resources.PrepareResourceGroup("Other");
  // Drawn before its turn (and before the worker may have reached it): its whole group comes
  // in this very call, decoded here where the worker had not got to it.
  resources.Textures2D().at("p2").resource->Bind();
  for (const char* id : {"p0", "p1", "p2"}) EXPECT_TRUE(Uploaded2D(id)) << id;
  EXPECT_TRUE(resources.FrameAnimations().at("fa").loaded);
  EXPECT_EQ((std::vector<int>{10, 11, 12, 50, 50}), UploadedBlues());
  EXPECT_FALSE(resources.Textures2D().at("p1").resource->hitMask.empty());
  // The other group is still to come, in its turn.
  EXPECT_TRUE(resources.HasPreparedUploads());
  EXPECT_FALSE(Uploaded2D("p3"));
  resources.HoldPreparedUploads(false);
  RunFrames(1000.0);
  EXPECT_EQ((std::vector<int>{13}), UploadedBlues(5));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PreparedResources, APreparedPictureFileIsTakenByTheLoaderThatPadsItAndDroppedWhenLeft) {
  auto file = [&](int k) { return folder + "p" + std::to_string(k) + ".tga"; };
  for (int k = 0; k < 4; ++k) resources.PreparePictureFile(file(k));
  WriteBytes(file(4), TgaFile(Flat(8, 4, 14, 0, 0), 32));
  resources.PreparePictureFile(file(4), false);  // as a tiled picture reads it
  EXPECT_TRUE(resources.HasPreparedPictureFiles());
  // The worker decodes in order: once the list's entry asked after them is up, they are done.
  resources.PrepareResource("p3");
  RunFrames(0.0);
  const size_t from = recorder->uploads.size();
  // The files change on disk: a picture taken from the worker keeps the colour it was read
  // with; one read by the load shows the new one.
  for (int k = 0; k < 5; ++k)
    WriteBytes(file(k), TgaFile(Flat(k == 2 ? 6 : 8, k == 2 ? 3 : 4, uint8_t(30 + k), 0, 0), 32));
  // Each load is uploaded before the next, as the loaders do (they share one pixel buffer).
  Texture2D taken(file(0), false, 1);
  taken.Upload(true);
  Texture2D padded(file(2), true, 1);
  padded.Upload(true);
  Texture unpadded;  // a load that does not pad reads the file itself
  ASSERT_TRUE(unpadded.LoadPixels(file(1)));
  unpadded.Upload(true);
  Texture tiled;  // unless the worker left it unpadded too
  ASSERT_TRUE(tiled.LoadPixels(file(4)));
  tiled.Upload(true);
  resources.DropPreparedPictureFiles();
  EXPECT_FALSE(resources.HasPreparedPictureFiles());
  Texture2D dropped(file(3), false, 1);
  dropped.Upload(true);
  EXPECT_EQ((std::vector<int>{10, 12, 31, 14, 33}), UploadedBlues(from));
  // Padded and masked as a picture read here.
  EXPECT_EQ(6, padded.imageWidth);
  EXPECT_EQ(3, padded.imageHeight);
  EXPECT_EQ(8, padded.paddedWidth);
  EXPECT_EQ(4, padded.paddedHeight);
  EXPECT_TRUE(padded.HitTest(5, 2));
  EXPECT_FALSE(padded.HitTest(6, 2));
  // Taken once: the next load reads the file.
  Texture2D again(file(0), false, 1);
  again.Upload(true);
  EXPECT_EQ(30, UploadedBlues(from).back());
}

// A font's glyph picture and a picture file's texture are read when first drawn; prepared,
// they are decoded on the worker and made resident by the frames, in their turn, before a
// screen first draws them.
TEST_F(PreparedResources, FontsAndPictureFilesReadWhenFirstDrawnComeWithThePreparedUploads) {
  WriteBytes(folder + "odd.tga", TgaFile(Flat(6, 3, 40, 0, 0), 32));
  auto glyphs = std::make_shared<Texture>();
  glyphs->sourcePath = folder + "p2.tga";  // 6 x 3, and a font's picture is not padded
  DeviceFont font = text_test::SmallFont();
  font.glyphTexture = glyphs;
  device.fontMap.Register("Small", font);
  TextureRef picture = resources.GetResourceOnFirstUse(folder + "odd.tga", true);
  TextureRef gone = resources.GetResourceOnFirstUse(folder + "p0.tga", true);

  resources.HoldPreparedUploads(true);
  resources.PrepareFont("Small");
  resources.PrepareFont("Small");  // asked twice, prepared once
  resources.PrepareFont("NoSuchFont");
  resources.PrepareTexture(*picture.get());
  resources.PrepareTexture(*gone.get());
  resources.PrepareTexture(*resources.Textures2D().at("p3").resource);  // the lists': by id
  // The lists' groups and ids do not take them off the queue.
  resources.ReleaseResourceGroup("");
  resources.ReleaseResource("Small");
  gone = TextureRef();  // the screen that would have drawn it went first
  // Decoded while held; the files change on disk after: what comes is what the worker read.
  resources.WaitForPreparedDecodes();
  resources.UploadPrepared(1000.0);
  EXPECT_TRUE(recorder->uploads.empty());
  for (const char* name : {"p2", "odd", "p3"})
    WriteBytes(folder + name + ".tga", TgaFile(Flat(8, 4, 99, 0, 0), 32));

  resources.HoldPreparedUploads(false);
  EXPECT_EQ((std::vector<size_t>{1, 1, 1}), RunFrames(0.0));
  EXPECT_EQ((std::vector<int>{12, 40, 13}), UploadedBlues());
  EXPECT_TRUE(glyphs->IsUploaded());
  EXPECT_TRUE(picture->IsUploaded());
  EXPECT_TRUE(Uploaded2D("p3"));
  EXPECT_EQ(6, recorder->uploads.at(0).width);  // the font's picture as drawn
  EXPECT_EQ(8, recorder->uploads.at(1).width);  // the 2D texture padded
  EXPECT_EQ(4, recorder->uploads.at(1).height);
  EXPECT_EQ(6, picture->imageWidth);
  EXPECT_TRUE(Boxes().empty());
  // Drawn now, nothing is read again; resident, nothing is prepared again.
  const size_t uploads = recorder->uploads.size();
  device.BindFont("Small");
  picture->Bind();
  EXPECT_EQ(uploads, recorder->uploads.size());
  resources.PrepareFont("Small");
  resources.PrepareTexture(*picture.get());
  EXPECT_FALSE(resources.HasPreparedUploads());
  device.ClearFonts();
}

TEST_F(PreparedResources, PreparedWorkRunsInTheFramesInOrderNotWhileHeldAndGoesWithTheFiles) {
  auto file = [&](int k) { return folder + "p" + std::to_string(k) + ".tga"; };
  std::vector<std::string> ran;
  std::vector<std::unique_ptr<Texture2D>> made;
  const auto work = [&](int k) {
    return [&ran, &made, &file, k] {
      ran.push_back("w" + std::to_string(k));
      made.push_back(std::make_unique<Texture2D>(file(k), false, 1));
      made.back()->Upload(true);
    };
  };
  resources.HoldPreparedUploads(true);
  for (int k : {1, 0}) {
    resources.PreparePictureFile(file(k));
    resources.PrepareUploadWork("w" + std::to_string(k), {file(k)}, work(k));
  }
  resources.UploadPrepared(1000.0);
  EXPECT_TRUE(ran.empty());  // held: the screen before is still shown
  EXPECT_TRUE(resources.HasPreparedUploads());

  resources.HoldPreparedUploads(false);
  EXPECT_EQ((std::vector<size_t>{1, 1}), RunFrames(0.0));
  EXPECT_EQ((std::vector<std::string>{"w1", "w0"}), ran);
  EXPECT_EQ((std::vector<int>{11, 10}), UploadedBlues());
  EXPECT_FALSE(resources.HasPreparedPictureFiles());  // each work took its file's picture

  // Work not run when the screen's loaders have run is dropped with the files.
  resources.PreparePictureFile(file(2));
  resources.PrepareUploadWork("w2", {file(2)}, work(2));
  resources.DropPreparedPictureFiles();
  EXPECT_FALSE(resources.HasPreparedUploads());
  resources.UploadPrepared(1000.0);
  EXPECT_EQ(2u, ran.size());
}

TEST_F(PreparedResources, AFileThatCannotBeReadIsReportedByTheLoadAsBefore) {
  WriteBytes(folder + "p0.tga", "not a picture");
  resources.PrepareResourceGroup("Next");
  RunFrames(1000.0);
  EXPECT_FALSE(Boxes().empty());  // reported once, from this thread
  EXPECT_TRUE(Uploaded2D("p1"));
}

TEST_F(Resources, DuplicateIdKeepsTheFirstEntry) {
  LoadList(
      "<Resources><Textures2D>"
      "<texture2D id=\"x\" path=\"FOLDER/a.tga\" group=\"First\" upload=\"false\"/>"
      "<texture2D id=\"x\" path=\"FOLDER/b.tga\" group=\"Second\"/>"
      "</Textures2D></Resources>");
  ASSERT_EQ(1u, resources.Textures2D().size());
  const auto& entry = resources.Textures2D().at("x");
  EXPECT_EQ(folder + "a.tga", entry.path);
  EXPECT_EQ("First", entry.group);
  EXPECT_EQ("x", entry.resource->id);
  EXPECT_EQ("First", entry.resource->group);
  // The second entry's upload brought the first one in; nothing else is resident.
  EXPECT_TRUE(Uploaded2D("x"));
  EXPECT_EQ(1u, LiveTextures());
}

TEST_F(Resources, TexturesByNameAndMissingIds) {
  LoadList("<Resources><Textures2D><texture2D id=\"lazy\" path=\"FOLDER/a.tga\" upload=\"false\"/>"
           "</Textures2D></Resources>");
  TextureRef lazy = resources.GetResource("#lazy", true);
  ASSERT_TRUE(lazy);
  EXPECT_FALSE(lazy.owns());
  EXPECT_FALSE(lazy->IsUploaded());  // handed out as it is, not uploaded
  EXPECT_EQ(1, lazy->linearFilter);
  EXPECT_EQ(8, lazy->imageWidth);

  TextureRef first = resources.GetResource(folder + "b.tga", false);
  TextureRef second = resources.GetResource(folder + "b.tga", false);
  ASSERT_TRUE(first.owns());
  EXPECT_NE(first.get(), second.get());
  EXPECT_TRUE(first->IsUploaded());
  EXPECT_EQ(0, first->linearFilter);
  std::unique_ptr<Texture2D> taken = second.release();
  EXPECT_FALSE(second);
  taken.reset();
  EXPECT_EQ(1u, LiveTextures());

  Boxes().clear();
  EXPECT_FALSE(resources.GetResource("#nope", true));
  EXPECT_EQ(nullptr, resources.FindTexture2D("nope2"));
  EXPECT_EQ(nullptr, resources.GetAnimation("lazy"));  // kinds do not mix
  EXPECT_EQ(nullptr, resources.GetFrameAnimation("gone"));
  ASSERT_EQ(4u, Boxes().size());
  EXPECT_EQ(W("Не найден ресурс nope"), Boxes()[0].caption);
  EXPECT_EQ(W("Не найден ресурс nope"), Boxes()[0].text);
  EXPECT_EQ(W("Не найден ресурс gone"), Boxes()[3].text);
}

TEST_F(Resources, APictureOnFirstUseIsDecodedWhenFirstBound) {
  const size_t uploads = recorder->uploads.size();
  TextureRef deferred = resources.GetResourceOnFirstUse(folder + "big.tga", true);
  ASSERT_TRUE(deferred.owns());
  EXPECT_EQ(300, deferred->imageWidth);  // its size is known before it is drawn
  EXPECT_EQ(512, deferred->paddedWidth);
  EXPECT_EQ(32, deferred->paddedHeight);
  EXPECT_EQ(1, deferred->linearFilter);
  EXPECT_FALSE(deferred->IsUploaded());
  EXPECT_EQ(uploads, recorder->uploads.size());
  EXPECT_EQ(0u, LiveTextures());

  deferred->Bind();
  ASSERT_TRUE(deferred->IsUploaded());
  EXPECT_EQ(deferred->deviceTexture, recorder->boundTexture);
  EXPECT_EQ(uploads + 1, recorder->uploads.size());
  EXPECT_EQ(300, deferred->imageWidth);
  deferred->Bind();
  EXPECT_EQ(uploads + 1, recorder->uploads.size());

  // A missing picture is reported when it is asked for, and its binds read nothing again.
  Boxes().clear();
  TextureRef missing = resources.GetResourceOnFirstUse(folder + "gone.jpg", true);
  ASSERT_TRUE(missing);
  EXPECT_EQ(0, missing->imageWidth);
  const size_t reports = Boxes().size();
  EXPECT_GE(reports, 1u);
  for (int frame = 0; frame < 3; ++frame) missing->Bind();
  EXPECT_EQ(reports, Boxes().size());
  EXPECT_EQ(0u, recorder->boundTexture);
  EXPECT_EQ(uploads + 1, recorder->uploads.size());
}

TEST_F(Resources, ReleaseAllFreesEveryKind) {
  LoadList(
      "<Resources><Textures><texture id=\"t\" path=\"FOLDER/a.tga\"/></Textures>"
      "<Textures2D><texture2D id=\"sheet\" path=\"FOLDER/sheet.tga\"/></Textures2D>"
      "<BigTextures><bigtexture id=\"big\" path=\"FOLDER/big.tga\"/></BigTextures>"
      "<Animations><animation id=\"own\" texture=\"FOLDER/sheet.tga\"><frames width=\"32\" "
      "height=\"32\" count=\"4\"/><playback fps=\"8\"/></animation></Animations>"
      "</Resources>");
  EXPECT_EQ(5u, LiveTextures());  // two big-texture chunks and the animation's own sheet
  resources.ReleaseAll();
  EXPECT_EQ(0u, LiveTextures());
  EXPECT_TRUE(resources.Textures().empty());
  EXPECT_TRUE(resources.Textures2D().empty());
  EXPECT_TRUE(resources.BigTextures().empty());
  EXPECT_TRUE(resources.SpriteAnimations().empty());
}

TEST_F(Resources, AMissingListAddsNothing) {
  Boxes().clear();
  resources.Load(folder + "nothing.xml");
  EXPECT_FALSE(Boxes().empty());
  EXPECT_TRUE(resources.Textures2D().empty());
  EXPECT_EQ(0, progress);
}

TEST_F(Resources, CommonListFindsEveryGeneratedFile) {
  const std::string oldFolder = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  sound.InitSound();
  Boxes().clear();
  resources.Load("Resources\\Common.xml");
  for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;

  for (const char* font : {"text", "Interface18", "ButtonNormal", "ButtonActive", "ButtonPress"})
    EXPECT_TRUE(device.fontMap.Contains(font)) << font;
  ASSERT_FALSE(resources.Textures2D().empty());
  for (const auto& item : resources.Textures2D()) {
    // Its size is known at once; a picture left for its first draw comes when bound.
    EXPECT_GT(item.second.resource->imageWidth, 0) << item.first;
    if (!item.second.loaded) item.second.resource->Bind();
    EXPECT_TRUE(item.second.loaded) << item.first;
    EXPECT_TRUE(item.second.resource->IsUploaded()) << item.first;
  }
  Files::SetCurrentFolder(oldFolder);
  for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
  for (const char* name : {"ButtonClick", "ButtonOnMouse", "RoundButtonClick",
                           "RoundButtonOnMouse", "WindowFade", "DialogWindow"}) {
    const Sound::SampleRecord* found = nullptr;
    for (const auto& sample : sound.Samples())
      if (sample.name == name) found = &sample;
    ASSERT_NE(nullptr, found) << name;
    EXPECT_EQ(1u, found->variants.size()) << name;
  }
  for (const char* name : {"Music1", "Music4", "MenuTheme", "EnergyMove1", "EnergyMove4"}) {
    ASSERT_NE(nullptr, sound.Track(name)) << name;
    EXPECT_NE(0u, sound.Track(name)->stream) << name;
  }
}

TEST_F(Resources, ScriptsLoadListsAndSwitchGroups) {
  std::string list =
      "<Resources><Textures2D><texture2D id=\"scripted\" path=\"FOLDER/a.tga\" group=\"Menu\" "
      "upload=\"false\"/></Textures2D></Resources>";
  list.replace(list.find("FOLDER/"), 7, folder);
  WriteBytes(folder + "list.xml", list);

  AddRenderLuaBindings();
  InstallResourceManagerHooks();
  ScriptRunner runner;
  runner.CreateState();
  runner.RegisterBindings();
  ResourceManager& global = GetResourceManager();
  ASSERT_TRUE(runner.DoString("LoadResource('" + folder + "list.xml')"));
  ASSERT_EQ(1u, global.Textures2D().count("scripted"));
  EXPECT_FALSE(global.Textures2D().at("scripted").loaded);
  ASSERT_TRUE(runner.DoString("UploadResourceGroup('Menu')"));
  EXPECT_TRUE(global.Textures2D().at("scripted").loaded);
  ASSERT_TRUE(runner.DoString("ReleaseResource('scripted')"));
  EXPECT_FALSE(global.Textures2D().at("scripted").loaded);
  ASSERT_TRUE(runner.DoString("UploadResource('scripted') ReleaseResourceGroup('Menu')"));
  EXPECT_FALSE(global.Textures2D().at("scripted").loaded);
  EXPECT_EQ(0u, LiveTextures());
  // "Sound" is the program's sound system.
  const int volume = Sound::GetSoundSystem().SoundVolume();
  ASSERT_TRUE(runner.DoString("Sound:SetSoundVolume(40)"));
  EXPECT_EQ(40, Sound::GetSoundSystem().SoundVolume());
  Sound::GetSoundSystem().SetSoundVolume(volume);
  global.ReleaseAll();
  Engine::ResetHooks();
  SetResourceListLoader(nullptr);
}

}  // namespace
