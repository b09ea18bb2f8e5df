/*
 * Tests the sprite animations built from "animation" entries and the frame animations built from
 * numbered picture files. The fixture writes two sheets into a temporary folder, pastes each entry
 * together as XML text, parses it with TinyXML and passes the root element to
 * CreateSpriteAnimationFromElement with the fixture's ResourceManager. Frames drives an animation
 * in steps of a tenth of a second after one zero update, so at 10 fps each step should move one
 * frame. Rejected entries are checked both by a null result and by the error boxes the
 * RecordingDevice base collects.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/Animation.h"
#include "render/ResourceManager.h"

namespace {

using namespace render_test;

class Animations : public RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    // The trailing slash lets Make append a sheet name directly.
    folder = tempFolder.Path() + "/";
    // The 256 x 256 sheet is used by most tests; the 192 x 96 sheet is for the padding test
    // further down.
    WriteBytes(folder + "sheet256.tga", TgaFile(Flat(256, 256, 1, 2, 3), 32));
    WriteBytes(folder + "sheet192x96.tga", TgaFile(Flat(192, 96, 1, 2, 3), 32));
  }
  void TearDown() override {
    // Runs before the base TearDown, so the textures are released while the device the base set up
    // is still in place.
    resources.ReleaseAll();
    RecordingDevice::TearDown();
  }

  // An "animation" entry over a file sheet: frames and playback attributes as given.
  std::unique_ptr<SpriteAnimation> Make(const std::string& sheet, const std::string& frames,
                                        const std::string& playback) {
    // The texture attribute is the sheet's full path. The frames and playback strings are pasted
    // in as raw attribute text, so a case can leave an attribute out to get its default.
    const std::string xml = "<animation id=\"a\" texture=\"" + folder + sheet + "\"><frames " +
                            frames + "/><playback " + playback + "/></animation>";
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    return CreateSpriteAnimationFromElement(doc.RootElement(), resources);
  }
  std::unique_ptr<SpriteAnimation> FourFrames(const std::string& playback) {
    // Four 64 x 64 frames from one row of the 256 sheet; last -1 is clamped to count - 1 = 3, so
    // the range is 0 to 3. fps 10 matches the 0.1 s step in Frames.
    return Make("sheet256.tga", "width=\"64\" height=\"64\" count=\"4\" last=\"-1\"",
                "fps=\"10\" " + playback);
  }

  // Declared before resources, so it is destroyed after it: the folder and its sheets outlive the
  // textures loaded from them.
  temp_test::TempFolder tempFolder{"render"};
  ResourceManager resources;
  std::string folder;
};

// The frame after each of eight steps of one period, after the first update started the clock.
std::vector<int> Frames(SpriteAnimation& a, int steps = 8) {
  std::vector<int> frames;
  // The first update only starts the clock, so the zero step moves nothing and each 0.1 s step
  // after it moves one frame.
  a.Update(0.0f);
  for (int k = 0; k < steps; ++k) {
    a.Update(0.1f);
    frames.push_back(a.currentFrame);
  }
  return frames;
}

// The expected flags read as bits: forward false adds 1, pingpong 2, loop 4. Playing backward
// starts at the last frame, 3. Without loop the animation stops at an end and playing turns false;
// pingpong without loop goes out and back once and then holds at its start frame. The boolean
// attributes accept "true", "1", "false", "0" and "no".
TEST_F(Animations, FrameSequenceForEveryFlagCombination) {
  const struct {
    const char* playback;
    int flags;
    int startFrame;
    std::vector<int> frames;
    bool playingAtEnd;
  } cases[] = {
      {"", 0, 0, {1, 2, 3, 3, 3, 3, 3, 3}, false},
      {"forward=\"false\"", 1, 3, {2, 1, 0, 0, 0, 0, 0, 0}, false},
      {"pingpong=\"true\"", 2, 0, {1, 2, 3, 2, 1, 0, 0, 0}, false},
      {"forward=\"no\" pingpong=\"1\"", 3, 3, {2, 1, 0, 1, 2, 3, 3, 3}, false},
      {"loop=\"true\"", 4, 0, {1, 2, 3, 0, 1, 2, 3, 0}, true},
      {"loop=\"1\" forward=\"0\"", 5, 3, {2, 1, 0, 3, 2, 1, 0, 3}, true},
      {"loop=\"true\" pingpong=\"true\"", 6, 0, {1, 2, 3, 2, 1, 0, 1, 2}, true},
      {"loop=\"true\" pingpong=\"true\" forward=\"false\"", 7, 3, {2, 1, 0, 1, 2, 3, 2, 1}, true},
  };
  for (const auto& c : cases) {
    auto a = FourFrames(c.playback);
    ASSERT_NE(nullptr, a) << c.playback;
    EXPECT_EQ(c.flags, a->flags) << c.playback;
    EXPECT_EQ(c.startFrame, a->currentFrame) << c.playback;
    EXPECT_EQ(c.frames, Frames(*a)) << c.playback;
    EXPECT_EQ(c.playingAtEnd, a->playing) << c.playback;
  }
}

// Trace: Update(5.0) only starts the clock, leaving frame 0 and clock 0. Update(0.25) at 10 fps
// covers 2.5 periods, so two frames pass (to 2) and 0.05 s stays on the clock. Update(0.06) brings
// the clock to 0.11, past 0.1, so one more frame passes, to 3.
TEST_F(Animations, FirstUpdateOnlyStartsTheClockAndBigStepsAdvanceSeveralFrames) {
  auto a = FourFrames("loop=\"true\"");
  a->Update(5.0f);
  EXPECT_EQ(0, a->currentFrame);
  EXPECT_FLOAT_EQ(0.0f, a->clock);
  a->Update(0.25f);
  EXPECT_EQ(2, a->currentFrame);
  EXPECT_NEAR(0.05f, a->clock, 1e-5f);
  a->Update(0.06f);
  EXPECT_EQ(3, a->currentFrame);
}

TEST_F(Animations, NotPlayingHoldsItsFrame) {
  // With play false, updates hold frame 0 even though loop is set.
  auto a = FourFrames("play=\"false\" loop=\"true\"");
  ASSERT_FALSE(a->playing);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), Frames(*a, 3));
}

TEST_F(Animations, PartialRangeLoopsWithinFirstAndLast) {
  // With first 2 and last 5, playing forward runs 3, 4, 5 and then wraps to 2; playing backward
  // starts at last, 5, and wraps from 2 back to 5.
  auto forward = Make("sheet256.tga", "width=\"64\" height=\"64\" count=\"16\" last=\"5\" first=\"2\"",
                      "fps=\"10\" loop=\"true\"");
  EXPECT_EQ((std::vector<int>{3, 4, 5, 2, 3}), Frames(*forward, 5));
  auto backward = Make("sheet256.tga", "width=\"64\" height=\"64\" count=\"16\" last=\"5\" first=\"2\"",
                       "fps=\"10\" loop=\"true\" forward=\"false\"");
  EXPECT_EQ(5, backward->currentFrame);
  EXPECT_EQ((std::vector<int>{4, 3, 2, 5, 4}), Frames(*backward, 5));
}

// Trace of the cases with count 8: first 9 and first -3 both clamp to 0, last -1 and last 20 both
// clamp to 7, an in-range pair is kept, and an entry with neither attribute gets 0 for both, so
// only an explicit -1 reaches the end.
TEST_F(Animations, FirstAndLastAreClampedToTheFrameCount) {
  const struct {
    const char* frames;
    int first, last;
  } cases[] = {
      {"count=\"8\" last=\"-1\" first=\"9\"", 0, 7},
      {"count=\"8\" last=\"20\" first=\"-3\"", 0, 7},
      {"count=\"8\" last=\"6\" first=\"3\"", 3, 6},
      {"count=\"8\"", 0, 0},
  };
  for (const auto& c : cases) {
    auto a = Make("sheet256.tga", std::string("width=\"64\" height=\"64\" ") + c.frames, "fps=\"5\"");
    ASSERT_NE(nullptr, a) << c.frames;
    EXPECT_EQ(c.first, a->firstFrame) << c.frames;
    EXPECT_EQ(c.last, a->lastFrame) << c.frames;
  }
}

// Frame 5 on the 4 x 4 grid of 64-pixel frames is row 1, column 1. u runs 64/256 = 0.25 to 0.5; v
// counts up from the bottom, so the row's top is 1 - 64/256 = 0.75 and its bottom 0.5.
TEST_F(Animations, TextureRectangleOfAFrame) {
  auto a = Make("sheet256.tga", "width=\"64\" height=\"64\" count=\"16\" last=\"-1\"", "fps=\"5\"");
  a->SetFrame(5);
  EXPECT_FLOAT_EQ(0.25f, a->uLeft);
  EXPECT_FLOAT_EQ(0.5f, a->uRight);
  EXPECT_FLOAT_EQ(0.75f, a->vTop);
  EXPECT_FLOAT_EQ(0.5f, a->vBottom);
}

TEST_F(Animations, RowsOfASheetThatDoesNotFillItsTextureStartAtThePictureTop) {
  // 192 x 96 is padded to 256 x 128: three frames a row, the padding above the picture.
  auto a = Make("sheet192x96.tga", "width=\"64\" height=\"48\" count=\"6\" last=\"-1\"", "fps=\"5\"");
  ASSERT_NE(nullptr, a);
  // Frame 0 on the 256 x 128 texture: its top is 96/128 = 0.75 and its bottom (96 - 48)/128 =
  // 0.375. Frame 4, with three frames a row, takes u 0.25 to 0.5 and v 0.375 to 0.
  EXPECT_FLOAT_EQ(0.0f, a->uLeft);
  EXPECT_FLOAT_EQ(0.75f, a->vTop);  // the picture's top row
  EXPECT_FLOAT_EQ(0.375f, a->vBottom);
  a->SetFrame(4);  // second row, second column
  EXPECT_FLOAT_EQ(0.25f, a->uLeft);
  EXPECT_FLOAT_EQ(0.5f, a->uRight);
  EXPECT_FLOAT_EQ(0.375f, a->vTop);
  EXPECT_FLOAT_EQ(0.0f, a->vBottom);
}

// The cases in order: fps zero, no fps, fps negative, zero width, no height, a frame wider than
// the 256 sheet, no count, and a sheet file that does not exist. Before each case the shown
// reports and boxes are cleared, so each case's box is counted on its own.
TEST_F(Animations, EntriesThatCannotPlayAreRejectedWithAReport) {
  const struct {
    const char* sheet;
    const char* frames;
    const char* playback;
  } cases[] = {
      {"sheet256.tga", "width=\"64\" height=\"64\" count=\"4\"", "fps=\"0\""},
      {"sheet256.tga", "width=\"64\" height=\"64\" count=\"4\"", "loop=\"true\""},
      {"sheet256.tga", "width=\"64\" height=\"64\" count=\"4\"", "fps=\"-3\""},
      {"sheet256.tga", "width=\"0\" height=\"64\" count=\"4\"", "fps=\"10\""},
      {"sheet256.tga", "width=\"64\" count=\"4\"", "fps=\"10\""},
      {"sheet256.tga", "width=\"512\" height=\"64\" count=\"4\"", "fps=\"10\""},
      {"sheet256.tga", "width=\"64\" height=\"64\"", "fps=\"10\""},
      {"missing.tga", "width=\"64\" height=\"64\" count=\"4\"", "fps=\"10\""},
  };
  for (const auto& c : cases) {
    ResetShownErrorReports();
    Boxes().clear();
    EXPECT_EQ(nullptr, Make(c.sheet, c.frames, c.playback)) << c.frames << " " << c.playback;
    EXPECT_FALSE(Boxes().empty()) << c.frames << " " << c.playback;
  }
  TiXmlDocument doc;
  // An entry with no texture attribute and no playback element is also refused with a box.
  doc.Parse("<animation id=\"a\"><frames width=\"8\" height=\"8\" count=\"1\"/></animation>");
  Boxes().clear();
  EXPECT_EQ(nullptr, CreateSpriteAnimationFromElement(doc.RootElement(), resources));
  EXPECT_FALSE(Boxes().empty());
}

// A texture value starting with "#" names a texture from the resource lists rather than a file.
// The animation takes that same texture with linear filtering on, and frameU is 64/256 = 0.25.
TEST_F(Animations, SheetByHashNameIsTheListsTextureWithLinearFiltering) {
  TiXmlDocument doc;
  doc.Parse(("<Resources><Textures2D><texture2D id=\"sheet\" path=\"" + folder +
             "sheet256.tga\"/></Textures2D></Resources>").c_str());
  resources.LoadElement(doc.RootElement());
  TiXmlDocument entry;
  entry.Parse("<animation id=\"a\" texture=\"#sheet\"><frames width=\"64\" height=\"64\" "
              "count=\"4\"/><playback fps=\"10\"/></animation>");
  auto a = CreateSpriteAnimationFromElement(entry.RootElement(), resources);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(resources.FindTexture2D("sheet"), a->texture);
  EXPECT_EQ(1, a->texture->linearFilter);
  EXPECT_FLOAT_EQ(0.25f, a->frameU);
  a.reset();  // the lists' texture outlives the animation
  EXPECT_TRUE(resources.FindTexture2D("sheet")->IsUploaded());
}

// Frame files are named path, prefix, number and format, with the number starting at start and
// stepping by step and padded to two digits: 08, 10, 12. Pictures load only on Upload; Release
// unloads all of them, and a later Upload loads them again.
TEST_F(Animations, FrameAnimationNamesUploadsAndReleasesItsPictures) {
  ASSERT_TRUE(Files::CreateFolderPath(folder + "anim"));
  for (const char* name : {"fire08", "fire10", "fire12"})
    WriteBytes(folder + "anim/" + name + ".tga", TgaFile(Flat(4, 4, 1, 2, 3), 32));
  TiXmlDocument doc;
  doc.Parse(("<animation path=\"" + folder + "anim/\" prefix=\"fire\" format=\"tga\" keys=\"3\" "
             "start=\"8\" step=\"2\"/>").c_str());
  auto frames = CreateFrameAnimationFromElement(doc.RootElement());
  ASSERT_NE(nullptr, frames);
  EXPECT_EQ(folder + "anim/fire08.tga", frames->FrameFileName(0));
  EXPECT_EQ(folder + "anim/fire10.tga", frames->FrameFileName(1));
  EXPECT_EQ(folder + "anim/fire12.tga", frames->FrameFileName(2));
  ASSERT_EQ(3u, frames->frames.size());
  EXPECT_FALSE(frames->frames[0]->IsUploaded());
  frames->Upload();
  for (auto& frame : frames->frames) {
    EXPECT_TRUE(frame->IsUploaded());
    EXPECT_EQ(1, frame->linearFilter);
  }
  frames->Release();
  for (auto& frame : frames->frames) EXPECT_FALSE(frame->IsUploaded());
  frames->Upload();
  EXPECT_TRUE(frames->frames[2]->IsUploaded());

  FrameAnimation defaults("anim\\", "fire", "png", 2, 0, 1);
  EXPECT_EQ("anim\\fire00.png", defaults.FrameFileName(0));
  FrameAnimation big("", "f", "png", 1, 123, 1);
  EXPECT_EQ("f123.png", big.FrameFileName(0));

  // Entries lacking path, prefix, format or keys, or with negative keys, give no animation.
  for (const char* xml : {"<animation prefix=\"f\" format=\"png\" keys=\"2\"/>",
                          "<animation path=\"a\" format=\"png\" keys=\"2\"/>",
                          "<animation path=\"a\" prefix=\"f\" keys=\"2\"/>",
                          "<animation path=\"a\" prefix=\"f\" format=\"png\"/>",
                          "<animation path=\"a\" prefix=\"f\" format=\"png\" keys=\"-1\"/>"}) {
    TiXmlDocument bad;
    bad.Parse(xml);
    EXPECT_EQ(nullptr, CreateFrameAnimationFromElement(bad.RootElement())) << xml;
  }
}

}  // namespace
