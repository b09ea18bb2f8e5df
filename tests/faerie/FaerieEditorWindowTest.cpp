// The fairy animation editor in the real program and a real (virtual) X window, from its own
// start script: two frames added, a bone turned with its slider, the frames saved under a
// new animation's name into "animations.xml" and loaded again.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ScriptedGameSupport.h"

namespace {

using real_program::DisplayPointerLock;
using real_program::ScriptedGame;
using real_program::Shell;
using std::chrono::seconds;

TEST(FaerieEditorWindow, FramesSavedUnderANewNameAndLoadedAgain) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  DisplayPointerLock pointer;
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/FaerieEditor/start.lua"));

  ScriptedGame game("FaerieEditor/start.lua");
  ASSERT_TRUE(game.Start()) << "no window appeared";
  ASSERT_TRUE(game.WaitForLine("FaerieEditor: shown", seconds(60))) << game.Output();
  const std::string gameFolder = game.dataFolder.substr(0, game.dataFolder.find("/xdg/"));

  game.Focus();
  game.Click(56, 368);  // "Add"
  game.Click(56, 368);
  ASSERT_TRUE(game.WaitForLine("FaerieEditor: Add\nFaerieEditor: Add", seconds(20))) << game.Output();
  // The head's knob (track from 560, 90 along, 365 above the bottom) dragged to the right:
  // the release stores the pose into the first frame.
  Shell("xdotool mousemove --window " + game.WindowId() + " 650 235 sleep 0.3 mousedown 1 sleep 0.2 " +
        "mousemove --window " + game.WindowId() + " 680 235 sleep 0.2 mousemove --window " + game.WindowId() +
        " 700 235 sleep 0.2 mouseup 1 sleep 0.2");

  game.Click(156, 472);  // "AddAnimation": the name layer
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const char* key : {"t", "e", "s", "t", "w", "a", "v", "e"}) game.Key(key);
  game.Key("Return");
  ASSERT_TRUE(game.WaitForLine("FaerieEditor: AddAnimation testwave", seconds(20))) << game.Output();
  game.Click(156, 446);  // "SaveAnimation"
  ASSERT_TRUE(game.WaitForLine("FaerieEditor: SaveAnimation", seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  TiXmlDocument saved;
  ASSERT_TRUE(saved.LoadFile((gameFolder + "/animations.xml").c_str()));
  const TiXmlElement* wave = nullptr;
  int animations = 0;
  for (const TiXmlElement* e = saved.RootElement()->FirstChildElement("Animation"); e; e = e->NextSiblingElement("Animation")) {
    ++animations;
    if (e->Attribute("name") && std::string(e->Attribute("name")) == "testwave") wave = e;
  }
  ASSERT_NE(nullptr, wave);
  EXPECT_GT(animations, 10);  // the others are written back too
  int poses = 0;
  float headAngles[2] = {0, 0};
  for (const TiXmlElement* p = wave->FirstChildElement("Pose"); p; p = p->NextSiblingElement("Pose"), ++poses)
    for (const TiXmlElement* b = p->FirstChildElement("bone"); b; b = b->NextSiblingElement("bone"))
      if (poses < 2 && std::string(b->Attribute("name")) == "Head") b->QueryFloatAttribute("angle", &headAngles[poses]);
  EXPECT_EQ(2, poses);
  EXPECT_GT(headAngles[0], 50.0f);  // turned by the slider
  EXPECT_NE(headAngles[0], headAngles[1]);

  game.Click(156, 420);  // "LoadAnimation"
  ASSERT_TRUE(game.WaitForLine("FaerieEditor: LoadAnimation", seconds(20)));
  game.Click(156, 550);  // "Quit"
  EXPECT_EQ(game.WaitForExit(seconds(30)), 0);
  EXPECT_EQ(std::string::npos, game.Log().find("LUA:")) << "a script failed";
}

}  // namespace
