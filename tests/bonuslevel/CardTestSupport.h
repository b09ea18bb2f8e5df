#pragma once
// A temporary game folder on the recording device for the card readers: patch pictures,
// card pictures and XML files written by the test, the folder current while it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bonuslevel/Card.h"
#include "platform/Files.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"

namespace card_test {

using render_test::Picture;

// A transparent picture with the listed pixels opaque.
inline Picture Patch(int width, int height, std::initializer_list<Point> opaque) {
  Picture p = render_test::Flat(width, height, 0, 0, 0, 0);
  for (const Point& q : opaque) {
    uint8_t* px = p.At(q.x, q.y);
    px[0] = px[1] = px[2] = 200;
    px[3] = 255;
  }
  return p;
}

class CardFolder : public render_test::RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    folder = tempFolder.Path();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
    ASSERT_TRUE(Files::CreateFolderPath(folder + "/textures/BonusLevels/Differences"));
  }
  void TearDown() override {
    resources.ReleaseAll();
    Files::SetCurrentFolder(oldFolder);
    RecordingDevice::TearDown();
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(folder + "/" + name) << text;
  }
  void WritePicture(const std::string& name, const Picture& picture) {
    render_test::WritePng(folder + "/" + name, picture, PNG_COLOR_TYPE_RGBA);
  }
  void WritePatch(const std::string& name, const Picture& picture) {
    WritePicture("textures/BonusLevels/Differences/" + name, picture);
  }
  // The texts of every error box so far, one a line.
  std::string Reports() {
    std::string all;
    for (const auto& box : Boxes()) all += box.text + "\n";
    return all;
  }

  temp_test::TempFolder tempFolder{"cards"};
  std::string folder, oldFolder;
  ResourceManager resources;
};

}  // namespace card_test
