// Loading a level: the collections it builds, the attribute rules, what comes back of an
// earlier visit, and bad files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "ISpyTestSupport.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// Loader fixture: its helpers rewrite one piece of the shared level text and count how often an
// object sits in the draw list.
class Loader : public ispy_test::SceneFixture {
 protected:
  // The fixture's level file with one text replaced.
  void WriteLevelWith(const std::string& from, const std::string& to) {
    std::string level = ispy_test::kLevel;
    const size_t at = level.find(from);
    // The ASSERT returns from this helper only. It still fails the test when the text being
    // replaced is absent.
    ASSERT_NE(std::string::npos, at) << from;
    level.replace(at, from.size(), to);
    Write("level.xml", level);
  }
  int DrawCount(const ISpyObject* object) {
    // A count rather than a lookup, so that an object listed twice shows up as 2.
    return int(std::count(scene->drawList.begin(), scene->drawList.end(), object));
  }
};

TEST_F(Loader, BuildsTheCollections) {
  ASSERT_TRUE(Load());
  // The shared level has two textures: block and ell.
  EXPECT_EQ(2u, scene->textures.size());
  for (const auto& entry : scene->textures) {
    EXPECT_EQ(16, entry.second->alphaLimit) << entry.first;  // absent, or 0
    EXPECT_TRUE(entry.second->IsUploaded());
    EXPECT_EQ(1, entry.second->linearFilter);
  }
  EXPECT_EQ(6u, scene->pictures.size());
  EXPECT_EQ(4u, scene->objects.size());  // the mask and the outline are the region's
  EXPECT_EQ(nullptr, scene->FindObject("door_mask"));
  EXPECT_NE(nullptr, dynamic_cast<ISpyFlickPicture*>(&Object("candle")));
  EXPECT_EQ(nullptr, dynamic_cast<ISpyFlickPicture*>(&Object("back")));

  // piece_1's opaqueCentreX of 3 matches OpaqueCentre of the ell.
  ISpyPictureData& piece = *Object("piece_1").picture;
  EXPECT_EQ(196, piece.left);
  EXPECT_EQ(146, piece.bottom);
  EXPECT_EQ(3, piece.opaqueCentreX);
  EXPECT_TRUE(Object("piece_1").isEnabled);
  EXPECT_FALSE(Object("piece_2").isVisible);

  ASSERT_EQ(1u, scene->splitItems.size());
  ISpySplitItem& tool = *scene->splitItems[0].second;
  EXPECT_EQ("tool", tool.id);
  EXPECT_EQ("ToolHint", tool.textId);
  ASSERT_EQ(2u, tool.pieces.size());
  // The offsets come from the piece's attributes child element.
  EXPECT_EQ(-8, tool.pieces[0].offsetX);
  EXPECT_EQ(-4, tool.pieces[0].offsetY);
  EXPECT_EQ(15u, piece.texture->opaquePixels.size());  // the L, not the faint pixel
  EXPECT_FALSE(tool.assembled);
  EXPECT_EQ(2, tool.piecesLeft);

  // The hint position (410, 320) and the text ids come from the level's region and hint entries.
  ISpyRegion& door = Door();
  EXPECT_EQ("door", door.regionId);
  EXPECT_EQ(&tool, door.requiredItem);
  EXPECT_EQ("DoorHint", door.textId);
  EXPECT_EQ("DoorName", door.nameId);
  EXPECT_EQ(410, door.hintX);
  EXPECT_EQ(320, door.hintY);
  EXPECT_TRUE(door.enabled);
  ASSERT_TRUE(door.actions);
  EXPECT_EQ(6u, door.actions->actions.size());
  EXPECT_FALSE(door.actions->running);
  // Pictures in file order, the region where its outline is, the effect just before it.
  ASSERT_EQ(6u, scene->drawList.size());
  EXPECT_EQ(&door, scene->drawList[5]);
  EXPECT_EQ(door.actions->actions[1]->object, scene->drawList[4]);
  EXPECT_EQ(1, DrawCount(&Object("back")));
  EXPECT_FALSE(LogHasErrors()) << LogText();
}

// The second record reusing the id "back" does not replace the first, so x stays at the first's
// 100. The draw list, however, gets the first object a second time.
TEST_F(Loader, RepeatedObjectIdKeepsTheFirstAndDrawsItTwice) {
  WriteLevelWith(R"(objectId="piece_2")", R"(objectId="back")");
  ASSERT_TRUE(Load());
  EXPECT_EQ(100, Object("back").picture->x);
  EXPECT_EQ(2, DrawCount(&Object("back")));
  // The second record still becomes a piece, of the first object.
  EXPECT_EQ(&Object("back"), scene->splitItems[0].second->pieces[1].object);
}

TEST_F(Loader, TheElementsOwnAttributesWinOverTheirRepeats) {
  // The attributes child repeats objectId and isVisible, and both lose to the picture element's
  // own values. "visible" is a new name, so it is kept under that name. offsetx on the same child
  // is still read.
  WriteLevelWith(R"(<attributes splitItemId="tool" offsetx="-8")",
                 R"(<attributes objectId="other" isVisible="false" visible="no" splitItemId="tool" offsetx="-8")");
  ASSERT_TRUE(Load());
  ISpyPicture& piece = Object("piece_1");
  EXPECT_EQ(nullptr, scene->FindObject("other"));
  EXPECT_TRUE(piece.isVisible);
  EXPECT_EQ("no", piece.picture->AttributeOr("visible"));  // a name of its own
  EXPECT_EQ(-8, scene->splitItems[0].second->pieces[0].offsetX);
}

// The level is rewritten so that block is declared after ell. The 15-pixel size and the three
// values checked are the ell's, which shows that each texture's opaque pixels are copied out
// rather than left pointing at the decoder's shared buffer.
TEST_F(Loader, APiecesOpaquePixelsAreItsOwnAfterLaterLoads) {
  // The piece's texture loads first, the block after it, so the decoder's buffer holds the
  // block when the pieces collect their pixels.
  Write("level.xml", [] {
    std::string level = ispy_test::kLevel;
    const std::string block = R"(<texture2D id="block" path="block.tga"/>)";
    level.erase(level.find(block), block.size());
    const std::string ell = R"(<texture2D id="ell" path="ell.tga" alphaLimit="0"/>)";
    level.insert(level.find(ell) + ell.size(), block);
    return level;
  }());
  ASSERT_TRUE(Load());
  const std::vector<uint32_t>& pixels = Object("piece_1").picture->texture->opaquePixels;
  ASSERT_EQ(15u, pixels.size());
  EXPECT_EQ(0x00000000u, pixels[0]);
  EXPECT_EQ(0x00070000u, pixels[7]);  // the left column first, bottom to top
  EXPECT_EQ(0x00000007u, pixels[14]);
}

// The actions file asks the door for a split item that only a later hint child creates. Because
// the actions are read first, the door is left with no required item, and the log names the item.
TEST_F(Loader, ASplitItemOnlyAHintNamesCannotBeRequired) {
  Write("actions.xml", R"(<Actions><defaultAction start="0" duration="1"/>
      <region id="door"><actionSplitItem splitItemId="hinted"/></region></Actions>)");
  WriteLevelWith(R"(<hint splitItemId="tool" textId="ToolHint"/>)",
                 R"(<hint splitItemId="tool" textId="ToolHint"/><note splitItemId="hinted" textId="X"/>)");
  ASSERT_TRUE(Load());
  EXPECT_EQ(nullptr, Door().requiredItem);  // made after the actions were read
  ASSERT_NE(nullptr, scene->FindSplitItem("hinted"));
  EXPECT_EQ("X", scene->FindSplitItem("hinted")->textId);  // any child after the first hint
  EXPECT_NE(std::string::npos, LogText().find("no split item \"hinted\""));
}

// Each case loads with a player whose found sets name regions and pieces. The level must come back
// in the state that finding them would have left, without running the actions or replaying sounds.
TEST_F(Loader, WhatThePlayerFoundComesBack) {
  struct Case {
    const char* name;
    std::set<std::string> regions, items;
  };
  const Case cases[] = {
      {"opened door", {"door"}, {}},
      {"one piece", {}, {"piece_1"}},
      {"door and both pieces", {"door"}, {"piece_1", "piece_2"}},
      {"unknown ids", {"nowhere"}, {"nothing"}},
  };
  for (const Case& c : cases) {
    Player player;
    player.foundRegions = c.regions;
    player.foundItems = c.items;
    ASSERT_TRUE(Load(&player)) << c.name;
    ISpyRegion& door = Door();
    ISpySplitItem& tool = *scene->splitItems[0].second;
    // An opened door is disabled, its actions are idle, the tool is no longer ready, back is
    // hidden, the ambience track plays and the effect has started. Only the chime, a one-off
    // sound, is not replayed.
    const bool opened = c.regions.count("door") != 0;
    EXPECT_EQ(!opened, door.enabled) << c.name;
    EXPECT_FALSE(door.actions->running) << c.name;
    EXPECT_EQ(!opened, tool.ready) << c.name;
    EXPECT_EQ(opened, !Object("back").isVisible) << c.name;  // the hide was completed
    EXPECT_EQ(opened, TrackPlaying("Ambience")) << c.name;
    auto* effect = static_cast<ISpyEffectObject*>(door.actions->actions[1]->object);
    EXPECT_EQ(opened, effect->started) << c.name;
    EXPECT_EQ(0, SamplePlays("Chime")) << c.name;
    for (const char* id : {"piece_1", "piece_2"}) {
      ISpyPicture& piece = Object(id);
      // Pieces the player has not found are not checked here.
      if (!c.items.count(id)) continue;
      EXPECT_TRUE(piece.found) << c.name << id;
      EXPECT_FALSE(piece.isEnabled) << c.name << id;
      EXPECT_FALSE(piece.isVisible) << c.name << id;  // also when the door's show made it so
    }
    const bool both = c.items.size() == 2;
    EXPECT_EQ(both, tool.assembled) << c.name;
    // With only piece_1 found: 2 - (1 + 0) = 1 piece left.
    EXPECT_EQ(2 - int(c.items.count("piece_1") + c.items.count("piece_2")), tool.piecesLeft);
    // Both pieces found restore the assembled picture at full alpha. A lone found piece leaves it
    // at alpha 0.
    if (both) {
      EXPECT_EQ(255, Object("piece_1").picture->alpha) << c.name;
    } else if (c.items.count("piece_1")) {
      EXPECT_EQ(0, Object("piece_1").picture->alpha) << c.name;
    }
  }
}

// levelWith alternates two spellings of block.tga and adds an ell entry. Its pictures cycle
// through the block entries.
TEST_F(Loader, EntriesNamingOnePictureShareItAndCountsFarBeyondALevelAreRefused) {
  const auto levelWith = [](int textures, int pictures) {
    std::string level = "<Level><Resources>";
    for (int i = 0; i < textures; ++i)  // spelt two ways
      level += "<texture2D id=\"t" + std::to_string(i) + "\" path=\"" +
               (i % 2 ? ".\\block.tga" : "block.tga") + "\"/>";
    level += "<texture2D id=\"ell\" path=\"ell.tga\" alphaLimit=\"0\"/></Resources><objects>";
    for (int i = 0; i < pictures; ++i)
      level += "<picture textureId=\"t" + std::to_string(i % textures) + "\" x=\"10\" y=\"10\" objectId=\"p" +
               std::to_string(i) + "\"/>";
    return level + "</objects><hints/></Level>";
  };
  // The extra ell entry is why kMaxTextureEntries - 1 block entries is the largest count that
  // still loads.
  const struct {
    int textures, pictures;
    bool loads;
  } cases[] = {
      {ISpyScene::kMaxTextureEntries - 1, 300, true},
      {ISpyScene::kMaxTextureEntries, 1, false},  // with "ell", one entry too many
      {10, ISpyScene::kMaxPictureEntries + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.textures) + " textures, " + std::to_string(c.pictures) + " pictures");
    Write("level.xml", levelWith(c.textures, c.pictures));
    Log().Open(folder + "/log.htm", true);
    recorder->uploads.clear();
    ASSERT_EQ(c.loads, Load());
    // A refused level loads nothing at all and logs why.
    if (!c.loads) {
      EXPECT_TRUE(scene->textures.empty());
      EXPECT_TRUE(scene->pictures.empty());
      EXPECT_NE(std::string::npos, LogText().find("entries; the level is not loaded"));
      continue;
    }
    ASSERT_EQ(size_t(c.textures + 1), scene->textures.size());
    // However many entries name block.tga, it is uploaded once, and every entry points at the same
    // texture.
    EXPECT_EQ(2u, recorder->uploads.size());  // block and ell, each once
    for (int i = 1; i < c.textures; ++i)
      EXPECT_EQ(scene->textures["t0"], scene->textures["t" + std::to_string(i)]);
    EXPECT_NE(scene->textures["t0"], scene->textures["ell"]);
    EXPECT_EQ(size_t(c.pictures), scene->pictures.size());
  }
  // A file that does not load is tried once, and every entry naming it is skipped.
  std::string missing = "<Level><Resources>";
  // Three entries name the same missing file. The level still loads, but with no textures.
  for (int i = 0; i < 3; ++i) missing += "<texture2D id=\"m" + std::to_string(i) + "\" path=\"none.tga\"/>";
  Write("level.xml", missing + "</Resources><objects/><hints/></Level>");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(scene->textures.empty());
}

// These five entries resolve to one file despite backslashes, "." and ".." segments and letter
// case. Only a limit of 5, below the faint pixel's alpha of 10, lets that pixel be hit.
TEST_F(Loader, EveryEntryNamingOnePictureDrawsOneTextureAndHitsAtItsOwnAlphaLimit) {
  // The ell spelt five ways at three limits: its faint pixel (alpha 10) counts below 10 only.
  const struct {
    const char* id;
    const char* path;
    const char* alphaLimit;
    bool hitsFaintPixel;
  } entries[] = {
      {"e16", "ell.tga", "0", false},
      {"e5", "none\\..\\ell.tga", "5", true},
      {"e5b", ".\\ELL.tga", "5", true},
      {"e255", "a\\b\\..\\..\\ell.tga", "255", false},
      {"e16b", "sub\\..\\.\\Ell.TGA", "16", false},
  };
  std::string level = "<Level><Resources>";
  for (const auto& e : entries)
    level += std::string("<texture2D id=\"") + e.id + "\" path=\"" + e.path + "\" alphaLimit=\"" +
             e.alphaLimit + "\"/>";
  level += "</Resources><objects>";
  for (const auto& e : entries)
    level += std::string("<picture textureId=\"") + e.id + "\" x=\"200\" y=\"150\" objectId=\"" +
             e.id + "\"/>";
  Write("level.xml", level + "</objects><hints/></Level>");
  Write("plain.xml", "<Actions><defaultAction start=\"0\" duration=\"1\"/></Actions>");

  // maskOf gives null for an entry that has no mask of its own. Such an entry uses the texture's
  // limit.
  const auto maskOf = [&](const char* id) -> const Texture2D* {
    const auto mask = scene->limitMasks.find(id);
    return mask == scene->limitMasks.end() ? nullptr : mask->second.get();
  };
  const auto check = [&](const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(1u, recorder->uploads.size());
    ASSERT_EQ(5u, scene->textures.size());
    const Texture2D* texture = scene->textures["e16"].get();
    ASSERT_NE(nullptr, texture);
    // The first entry's limit is the texture's own; each other limit has one mask, never drawn.
    EXPECT_EQ(16, texture->alphaLimit);
    EXPECT_EQ(3u, scene->limitMasks.size());  // e5, e5b and e255
    // Entries with equal limits share one mask, so e5 and e5b share one and e255 has its own.
    EXPECT_EQ(maskOf("e5"), maskOf("e5b"));
    EXPECT_NE(maskOf("e5"), maskOf("e255"));
    for (const auto& e : entries) {
      SCOPED_TRACE(e.id);
      const ISpyPictureData& picture = *Object(e.id).picture;
      EXPECT_EQ(texture, picture.texture);
      EXPECT_EQ(maskOf(e.id), picture.limitMask);
      if (picture.limitMask) {
        EXPECT_FALSE(picture.limitMask->IsUploaded());
      }
      EXPECT_EQ(196, picture.left);  // the picture's size, whichever holds the mask
      // (201, 151) is the faint pixel, (196, 150) lies in the L's column, and (199, 149) is
      // transparent.
      EXPECT_EQ(e.hitsFaintPixel, PictureHitTest(picture, Point(201, 151)));
      EXPECT_TRUE(PictureHitTest(picture, Point(196, 150)));  // the L's column
      EXPECT_FALSE(PictureHitTest(picture, Point(199, 149)));
    }
    EXPECT_FALSE(LogHasErrors()) << LogText();
  };
  ASSERT_TRUE(Load(nullptr, "level.xml", "plain.xml"));
  check("read in the load");

  // Made ahead, the texture and every mask come from one read; the load takes them and makes
  // no other.
  ResourceManager resources;
  recorder->uploads.clear();
  scene = std::make_unique<ISpyScene>("ISpyLevel");
  scene->PrepareLevelTextures(resources, "level.xml");
  while (resources.HasPreparedUploads()) {
    resources.WaitForPreparedDecodes();
    resources.UploadPrepared(0.0);
  }
  ASSERT_TRUE(scene->LoadLevel("level.xml", "plain.xml", nullptr));
  check("made ahead");
}

// runPreparedFrames is capped at 1000 frames, so a queue that never empties fails the check
// instead of hanging the test.
TEST_F(Loader, TexturesMadeAheadAreTheOnesTheNextLoadTakesAndNoLaterOne) {
  ResourceManager resources;
  const auto runPreparedFrames = [&] {
    for (int frame = 0; resources.HasPreparedUploads() && frame < 1000; ++frame) {
      resources.WaitForPreparedDecodes();
      resources.UploadPrepared(0.0);
    }
    EXPECT_FALSE(resources.HasPreparedUploads());
  };
  scene = std::make_unique<ISpyScene>("ISpyLevel");
  scene->PrepareLevelTextures(resources, "level.xml");
  runPreparedFrames();
  EXPECT_EQ(2u, recorder->uploads.size());  // block and ell
  EXPECT_FALSE(resources.HasPreparedPictureFiles());  // each taken from the worker
  // Gone from the disk: the load reads neither file, it takes what was made.
  for (const char* file : {"block.tga", "ell.tga"}) unlink((folder + "/" + file).c_str());
  // The files are deleted, yet the load succeeds and uploads nothing new, so it can only have used
  // the prepared textures.
  ASSERT_TRUE(scene->LoadLevel("level.xml", "actions.xml", nullptr));
  EXPECT_EQ(2u, recorder->uploads.size());
  ASSERT_EQ(2u, scene->textures.size());
  for (const auto& entry : scene->textures) {
    EXPECT_EQ(16, entry.second->alphaLimit) << entry.first;
    EXPECT_TRUE(entry.second->IsUploaded()) << entry.first;
    EXPECT_EQ(1, entry.second->linearFilter) << entry.first;
  }
  EXPECT_EQ(3, Object("piece_1").picture->opaqueCentreX);  // its hit mask came along
  EXPECT_FALSE(LogHasErrors()) << LogText();

  // A load before the frames reads the files itself; the work left makes nothing for later.
  Write("block.tga", render_test::TgaFile(ispy_test::Block(), 32));
  Write("ell.tga", render_test::TgaFile(ispy_test::Ell(), 32));
  // Preparing again and loading before any frame makes the load upload both files itself, 2 + 2 =
  // 4. The frames run afterwards add none.
  scene->PrepareLevelTextures(resources, "level.xml");
  ASSERT_TRUE(scene->LoadLevel("level.xml", "actions.xml", nullptr));
  EXPECT_EQ(4u, recorder->uploads.size());
  runPreparedFrames();
  EXPECT_EQ(4u, recorder->uploads.size());
  // This discards anything left in the resource manager's prepared picture files.
  resources.DropPreparedPictureFiles();
}

// Each value replaces x, y, angle and both zooms in the back picture. A second pass, read back
// from disk, does the same for a piece's offsetx and the hint position.
TEST_F(Loader, NumbersBeyondTheScreensRangeReadAsTheirFallback) {
  for (const char* value : {"2147483647", "-2147483648", "1e30", "nan", "inf", "10001"}) {
    SCOPED_TRACE(value);
    const std::string v = value;
    WriteLevelWith(R"(x="100" y="100" angle="0" xZoom="1" yZoom="1")",
                   "x=\"" + v + "\" y=\"" + v + "\" angle=\"" + v + "\" xZoom=\"" + v +
                       "\" yZoom=\"" + v + "\"");
    std::string level;
    ASSERT_TRUE(Files::ReadWholeFile(folder + "/level.xml", level));
    for (const char* from : {R"(offsetx="-8")", R"(x="410" y="320")"}) {
      // The name is the text before '='. For the hint pair it is "x", and both x and y are
      // rewritten.
      const std::string name = std::string(from).substr(0, std::string(from).find('='));
      const std::string to = name == "offsetx" ? "offsetx=\"" + v + "\"" : "x=\"" + v + "\" y=\"" + v + "\"";
      level.replace(level.find(from), std::strlen(from), to);
    }
    Write("level.xml", level);
    ASSERT_TRUE(Load());
    const ISpyPictureData& back = *Object("back").picture;
    EXPECT_EQ(0, back.x);
    EXPECT_EQ(0, back.y);
    EXPECT_EQ(0.0f, back.angle);
    EXPECT_EQ(1.0f, back.xZoom);
    // With x and y falling back to 0, the 4-wide block spans -2..2.
    EXPECT_EQ(-2, back.left);  // the 4 x 4 block about (0, 0)
    EXPECT_EQ(0, scene->splitItems[0].second->pieces[0].offsetX);
    EXPECT_EQ(0, Door().hintX);
    EXPECT_EQ(0, Door().hintY);
    EXPECT_TRUE(PictureHitTest(back, Point(0, 0)));
    // The scene must also draw with the fallback values.
    scene->Draw();
  }
  // A zoom too small to see draws and hits nothing; a mirror is kept.
  WriteLevelWith(R"(xZoom="1" yZoom="1" alpha="255")", R"(xZoom="0.001" yZoom="-1" alpha="255")");
  ASSERT_TRUE(Load());
  EXPECT_EQ(0.0f, Object("back").picture->xZoom);
  EXPECT_EQ(-1.0f, Object("back").picture->yZoom);
  EXPECT_FALSE(PictureHitTest(*Object("back").picture, Point(100, 100)));
}

// For each case both files are removed and only the non-empty texts are written back. The log is
// reopened, so its text belongs to this load alone.
TEST_F(Loader, BadFilesAreReportedAndLoadSafely) {
  struct Case {
    const char* name;
    std::string level, actions;
    bool loads;
    const char* logged;
  };
  const std::string level = ispy_test::kLevel, actions = ispy_test::kActions;
  auto with = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const Case cases[] = {
      {"missing level", "", actions, false, "level.xml"},
      {"malformed level", "<Level><objects>", actions, false, "level.xml"},
      {"missing actions", level, "", false, "actions.xml"},
      {"unknown textureId", with(level, R"(textureId="block" x="100")", R"(textureId="ghost" x="100")"),
       actions, true, "ghost"},
      {"region picture without type", with(level, R"(type="outline")", R"(kind="outline")"),
       actions, true, "type"},
      {"missing picture file", with(level, R"(path="ell.tga")", R"(path="none.tga")"), actions,
       true, "none.tga"},
      {"unknown action type", level, with(actions, R"(type="hide")", R"(type="dance")"), true,
       "dance"},
      {"no defaultAction", level, with(actions, R"(<defaultAction start="0" duration="1"/>)", ""),
       true, "defaultAction"},
      {"duration 0", level, with(actions, R"(duration="1"/>)", R"(duration="0"/>)"), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((folder + "/level.xml").c_str());
    std::remove((folder + "/actions.xml").c_str());
    if (!c.level.empty()) Write("level.xml", c.level);
    if (!c.actions.empty()) Write("actions.xml", c.actions);
    Log().Open(folder + "/log.htm", true);
    EXPECT_EQ(c.loads, Load());
    // A failed load leaves every collection empty.
    if (!c.loads) {
      EXPECT_TRUE(scene->objects.empty());
      EXPECT_TRUE(scene->textures.empty());
      EXPECT_TRUE(scene->drawList.empty());
    }
    // The "duration 0" case logs "", which find always matches, so that case only requires the
    // level to load, play and draw.
    EXPECT_NE(std::string::npos, LogText().find(c.logged));
    // Whatever loaded plays and draws.
    for (auto& region : scene->regions)
      if (region.second->actions) region.second->actions->running = true;
    for (int i = 0; i < 40; ++i) scene->UpdateObjects(0.05f);
    scene->Draw();
  }
}

}  // namespace
