// The look of a style: the textures bound by role and the water styles' caustic frames and
// fish, the rim decals, the earth corner pieces and the overview map's quads.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <tuple>

#include "fieldview/FieldDrawSupport.h"
#include "platform/Random.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"

namespace {

using field_test::FieldDrawTest;
using field_test::FieldTest;

// ---- Earth corner pieces ----

TEST_F(FieldTest, EdgePiecesFollowTheWallLevelsOfACorner) {
  GameField& field = MakeField();
  auto code = [](int a, int b, int c, int d) { return a + 4 * b + 16 * c + 64 * d; };
  // Walls 3, 3, 3, 0: mask 7 at each of the three levels.
  const std::vector<EdgePiece>& three = field.regionLists[code(3, 3, 3, 0)];
  ASSERT_EQ(3u, three.size());
  for (const EdgePiece& p : three) {
    EXPECT_EQ(22, p.x);
    EXPECT_EQ(44, p.width);
    EXPECT_FLOAT_EQ(0.0f, p.uMin);
    EXPECT_FLOAT_EQ(0.484375f, p.vMin);
  }
  // Masks 0 and 15 add nothing, whatever the level.
  EXPECT_TRUE(field.regionLists[code(0, 0, 0, 0)].empty());
  EXPECT_TRUE(field.regionLists[code(1, 1, 1, 1)].empty());
  // Masks 6 and 9 are two pieces each: 4 then 2, and 1 then 8.
  const std::vector<EdgePiece>& six = field.regionLists[code(0, 1, 1, 0)];
  ASSERT_EQ(2u, six.size());
  EXPECT_FLOAT_EQ(0.484375f, six[0].vMin);  // mask 4
  EXPECT_FLOAT_EQ(0.47265625f, six[1].uMin);  // mask 2
  EXPECT_EQ(33, six[1].x);
  const std::vector<EdgePiece>& nine = field.regionLists[code(1, 0, 0, 1)];
  ASSERT_EQ(2u, nine.size());
  EXPECT_FLOAT_EQ(0.828125f, nine[0].vMin);  // mask 1
  EXPECT_FLOAT_EQ(0.484375f, nine[1].vMin);  // mask 8
  EXPECT_EQ(33, nine[1].x);
  // Levels in order: a corner of walls 2, 1, 1, 1 is mask 15 at level 1 (none) then mask 1.
  const std::vector<EdgePiece>& mixed = field.regionLists[code(2, 1, 1, 1)];
  ASSERT_EQ(1u, mixed.size());
  EXPECT_FLOAT_EQ(0.7734375f, mixed[0].uMin);
}

// ---- Rim decals ----

struct PlacedDecal {
  int x, y, turns;
  bool operator<(const PlacedDecal& o) const {
    return std::tie(x, y, turns) < std::tie(o.x, o.y, o.turns);
  }
  bool operator==(const PlacedDecal& o) const { return !(*this < o) && !(o < *this); }
};

std::ostream& operator<<(std::ostream& out, const PlacedDecal& d) {
  return out << "(" << d.x << ", " << d.y << ", " << d.turns << ")";
}

std::set<PlacedDecal> Placed(const GameField& field) {
  std::set<PlacedDecal> placed;
  for (const ScopeDecal& d : field.scopeDecals) placed.insert({d.x, d.y, d.quarterTurns});
  return placed;
}

// One situation: the neighbour below required ('xxxxxx1x' with the others as given by
// mask), the kinds listed, turned or not.
void OneCase(GameField& field, int mask, std::vector<int32_t> kinds, bool rotate) {
  for (auto& c : field.scopeCases) c.clear();
  field.scopeMasks.fill(255);
  field.scopeCanRotate.fill(false);
  field.scopeCases[2] = std::move(kinds);
  field.scopeMasks[2] = mask;
  field.scopeCanRotate[2] = rotate;
}

TEST_F(FieldTest, DecalsStandOnTheEmptyPositionsAroundAOneCellField) {
  GameField& field = FieldWithLevel({"0"});
  // "x0x00x1x": a cell below and none above, left or right; turned to the other sides.
  OneCase(field, 64 + 16 + 8 + 2, {0, 1}, true);
  Random::Seed(7);
  field.look.BuildScopeDecals();
  // Above the cell unturned, right of it a quarter turn back (its picture's foot to the
  // left), below it a half turn, left of it a quarter turn on.
  const std::set<PlacedDecal> expected = {{0, 44, 0}, {44, 0, 1}, {0, -44, 2}, {-44, 0, 3}};
  EXPECT_EQ(expected, Placed(field));
  for (const ScopeDecal& d : field.scopeDecals) {
    EXPECT_FALSE(d.x == 0 && d.y == 0) << "no decal on the cell itself";
    EXPECT_EQ(44, d.width);
    EXPECT_EQ(44, d.height);
  }
  // Without the turn only the unturned situation matches.
  OneCase(field, 64 + 16 + 8 + 2, {0, 1}, false);
  field.look.BuildScopeDecals();
  EXPECT_EQ((std::set<PlacedDecal>{{0, 44, 0}}), Placed(field));
}

TEST_F(FieldTest, DecalTilesLieAtA46PixelPitchFiveARow) {
  GameField& field = FieldWithLevel({"0"});
  OneCase(field, 64 + 16 + 8 + 2, {13}, false);
  field.look.BuildScopeDecals();
  ASSERT_EQ(1u, field.scopeDecals.size());
  const ScopeDecal& d = field.scopeDecals[0];
  // Kind 13: column 3, row 2 of the sheet (256 x 256 without a scope picture).
  EXPECT_FLOAT_EQ((3 * 46 + 1) / 256.0f, d.uMin);
  EXPECT_FLOAT_EQ(d.uMin + 44 / 256.0f, d.uMax);
  EXPECT_FLOAT_EQ(1.0f - (2 * 46 + 45) / 256.0f, d.vMin);
  EXPECT_FLOAT_EQ(d.vMin + 44 / 256.0f, d.vMax);
}

TEST_F(FieldTest, ADistinctiveDecalNeverStandsBesideItselfAndGivesUp) {
  // Two cells on a diagonal: the positions above them are diagonal neighbours too, so the
  // later one may not take kind 7 again; a case listing only 7 leaves it out and ends.
  GameField& field = FieldWithLevel({"0.", ".0"});
  OneCase(field, 2, {7}, false);
  field.look.BuildScopeDecals();
  // Above (0, 1) at (0, 88); above (1, 0) at (44, 44) is the diagonal neighbour: left out.
  EXPECT_EQ((std::set<PlacedDecal>{{0, 88, 0}}), Placed(field));
  // A plain kind is placed at both.
  OneCase(field, 2, {3}, false);
  field.look.BuildScopeDecals();
  EXPECT_EQ((std::set<PlacedDecal>{{0, 88, 0}, {44, 44, 0}}), Placed(field));
}

// ---- Overview map ----

class MapTest : public FieldTest {
 protected:
  // The map picture of the game: 640 x 480.
  void GiveMap(GameField& field) {
    auto map = std::make_unique<Texture2D>();
    map->imageWidth = 640, map->imageHeight = 480;
    map->paddedWidth = 1024, map->paddedHeight = 512;
    field.mapTexture = TextureRef::Owned(std::move(map));
  }
};

TEST_F(MapTest, CellsAreCoveredByTheLargestBlocksFirst) {
  GameField& square = FieldWithLevel({"00", "00"});
  GiveMap(square);
  square.look.BuildMapGeometry();
  ASSERT_EQ(1u, square.mapQuads[0].size());
  const MapQuad& q = square.mapQuads[0][0];
  // Scale 0.8 min(520 / 64, 360 / 64) = 4.5: a cell is 144 pixels, the origin centred.
  EXPECT_FLOAT_EQ(80 + 320 + 20 - 4.5f * 32, q.x0);
  EXPECT_FLOAT_EQ(q.x0 + 288, q.x1);
  EXPECT_FLOAT_EQ(90 + 240 - 4.5f * 32, q.y0);
  EXPECT_FLOAT_EQ(q.y0 + 288, q.y1);
  EXPECT_FLOAT_EQ(q.x0 / 256, q.uLeft);
  EXPECT_FLOAT_EQ(q.y1 / 256, q.vTop);

  // An L of four and one: a row of three, then two single cells.
  GameField& ell = FieldWithLevel({"0...", "0000"});
  GiveMap(ell);
  ell.look.BuildMapGeometry();
  EXPECT_EQ(3u, ell.mapQuads[0].size());

  // The energy quads take only cells holding energy.
  ell.CellAt(0, 1)->energyPercent = 40;
  ell.look.BuildMapEnergy();
  ASSERT_EQ(1u, ell.mapQuads[2].size());
}

TEST_F(MapTest, BorderTilesByCornerCode) {
  GameField& field = FieldWithLevel({"0"});
  GiveMap(field);
  field.look.BuildMapGeometry();
  // The four corners of one cell: below left code 8 (tile 16), below right 4 (18), above
  // left 2 (0), above right 1 (2); each a 32-unit square centred on its corner.
  const std::vector<MapQuad>& edges = field.mapQuads[1];
  ASSERT_EQ(4u, edges.size());
  auto tileAt = [&](float x, float y) {
    for (const MapQuad& q : edges)
      if (q.x0 == x - 16 && q.y0 == y - 16) {
        EXPECT_FLOAT_EQ(q.uLeft + 0.125f, q.uRight);
        return int(q.uLeft * 8 + 0.5f) + 8 * int((1.0f - q.vTop) * 8 + 0.5f);
      }
    return -1;
  };
  EXPECT_EQ(16, tileAt(0, 0));
  EXPECT_EQ(18, tileAt(32, 0));
  EXPECT_EQ(0, tileAt(0, 32));
  EXPECT_EQ(2, tileAt(32, 32));
  // Codes 6 and 9 give two tiles each.
  GameField& diagonal = FieldWithLevel({"0.", ".0"});
  GiveMap(diagonal);
  diagonal.look.BuildMapGeometry();
  int between = 0;
  for (const MapQuad& q : diagonal.mapQuads[1]) between += q.x0 == 16 && q.y0 == 16;
  EXPECT_EQ(2, between);
}

TEST_F(MapTest, AnEmptyUsedAreaBuildsNothing) {
  GameField& field = MakeField();
  GiveMap(field);
  field.usedLeft = field.usedRight = 3;
  field.usedBottom = field.usedTop = 0;
  field.look.BuildMapGeometry();
  field.look.BuildMapEnergy();
  for (const auto& list : field.mapQuads) EXPECT_TRUE(list.empty());
  // Nor does a field without the map picture.
  GameField& bare = FieldWithLevel({"00"});
  bare.look.BuildMapGeometry();
  EXPECT_TRUE(bare.mapQuads[0].empty());
}

// ---- Style textures ----

class StyleTest : public FieldDrawTest {
 protected:
  void SetUp() override {
    FieldDrawTest::SetUp();
    // Style 1 "WaterKnight", style 2 "GroundGnome"; the others empty.
    Write("FieldStyles.xml",
          "<FieldStyles>" + Style("WaterKnight", "A") + Style("GroundGnome", "B") + "</FieldStyles>");
    std::string list = "<Resources><Textures2D>";
    auto entry = [&](const std::string& id, const std::string& group) {
      render_test::WritePng(folder + "/" + id + ".png", render_test::Flat(8, 8, 10, 20, 30), PNG_COLOR_TYPE_RGBA);
      list += "<texture2D id=\"" + id + "\" path=\"" + id + ".png\" group=\"" + group + "\" upload=\"false\"/>";
    };
    for (const char* style : {"A", "B"})
      for (int n = 1; n <= 6; ++n) entry(std::string(style) + std::to_string(n), "FieldStyles");
    for (int n = 1; n <= 2; ++n) {
      entry("Fon" + std::to_string(n), "FieldStyles");
      entry("LevelScope" + std::to_string(n), "FieldStyles");
    }
    entry("Piecesht", "FieldStyles");
    entry("Piecesme", "FieldStyles");
    entry("clown0", "Fish");
    entry("lion0", "Fish");
    list += "</Textures2D></Resources>";
    Write("Resources.xml", list);
    GetResourceManager().Load("Resources.xml");
    // The caustic frames of set 2 (16 x 16) and set 1 (8 x 8).
    for (int set : {1, 2}) {
      const std::string dir = folder + "/textures/fields/styles/" + std::to_string(set) + "/caustics";
      ASSERT_EQ(0, std::system(("mkdir -p '" + dir + "'").c_str()));
      for (int n = 1; n <= 32; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/caustic_%03d.jpg", n);
        render_test::WriteJpeg(dir + name, render_test::Flat(8 * set, 8 * set, 50, 60, 70), false);
      }
    }
  }
  void TearDown() override {
    fields.clear();
    GetResourceManager().ReleaseAll();
    FieldDrawTest::TearDown();
  }
  static std::string Style(const std::string& name, const std::string& prefix) {
    std::string xml = "<Style name=\"" + name + "\"><Textures>";
    const char* ids[6] = {"strata", "transh", "bg_top", "bg_middle", "bg_bottom", "bg_empty"};
    for (int i = 0; i < 6; ++i)
      xml += "<Texture id=\"" + std::string(ids[i]) + "\" name=\"" + prefix + std::to_string(i + 1) + "\"/>";
    return xml + "</Textures></Style>";
  }
  static bool Loaded(const std::string& id) { return GetResourceManager().Textures2D().at(id).loaded; }
  static Texture2D* Find(const std::string& id) { return GetResourceManager().FindTexture2D(id); }
};

TEST_F(StyleTest, AWaterStyleLoadsItsCausticsAndReleasesTheFish) {
  GameField& field = MakeField();
  GetResourceManager().UploadResourceGroup("Fish");
  ASSERT_TRUE(Loaded("clown0"));
  field.look.SetStyle(0);
  EXPECT_EQ(0, field.styleIndex);
  // The roles: first strata, second edge, sixth ground, fifth, fourth, third walls 1, 2, 3.
  EXPECT_EQ(Find("A1"), field.strataTexture.get());
  EXPECT_EQ(Find("A2"), field.edgeTexture);
  EXPECT_EQ(Find("A6"), field.groundTexture);
  EXPECT_EQ(Find("A5"), field.wallTextures[0]);
  EXPECT_EQ(Find("A4"), field.wallTextures[1]);
  EXPECT_EQ(Find("A3"), field.wallTextures[2]);
  EXPECT_EQ(Find("Fon1"), field.fonTexture);
  EXPECT_EQ(Find("LevelScope1"), field.scopeTexture);
  EXPECT_EQ(Find("Piecesht"), field.piecesTexture);
  EXPECT_EQ(1, field.edgeTexture->linearFilter);
  EXPECT_NE(1, field.scopeTexture->clampAddress);
  EXPECT_TRUE(Loaded("A1") && Loaded("Fon1") && Loaded("LevelScope1"));
  // Frames 001 to 032 of set 2, resident; the fish released.
  for (int n = 1; n <= 32; ++n) {
    Texture2D* frame = field.styleTextures[n - 1].get();
    ASSERT_NE(nullptr, frame) << n;
    char name[40];
    std::snprintf(name, sizeof name, "\\2\\caustics\\caustic_%03d.jpg", n);
    EXPECT_NE(std::string::npos, frame->sourcePath.find(name)) << frame->sourcePath;
    EXPECT_EQ(16, frame->imageWidth);
    EXPECT_TRUE(frame->IsUploaded());
    EXPECT_EQ(1, frame->linearFilter);
  }
  EXPECT_FALSE(Loaded("clown0"));
  EXPECT_FALSE(Loaded("lion0"));

  // Another name: the old style's textures and the 32 frames go, the new ones come.
  const TextureHandle firstFrame = field.styleTextures[0]->deviceTexture;
  field.look.SetStyle(1);
  for (const auto& slot : field.styleTextures) EXPECT_EQ(nullptr, slot.get());
  EXPECT_EQ(0u, recorder->liveTextures.count(firstFrame));
  EXPECT_FALSE(Loaded("A1"));
  EXPECT_FALSE(Loaded("Fon1"));
  EXPECT_TRUE(Loaded("B1") && Loaded("Fon2") && Loaded("LevelScope2"));
  EXPECT_EQ(Find("Piecesme"), field.piecesTexture);
}

// Leaving the level takes its pictures off the device; the same style set again at the next
// start brings them back, and an energy frame comes back from its file when drawn.
TEST_F(StyleTest, LeavingTheLevelReleasesItsPicturesAndTheNextStartBringsThemBack) {
  GameField& field = MakeField();
  render_test::WritePng(folder + "/energy.png", render_test::Flat(8, 8, 90, 90, 90), PNG_COLOR_TYPE_RGBA);
  field.energyTextures[0][0] = GetResourceManager().GetResourceOnFirstUse("energy.png", true);
  field.energyTextures[0][0]->Bind();
  ASSERT_TRUE(field.energyTextures[0][0]->IsUploaded());
  field.look.SetStyle(0);
  ASSERT_TRUE(Loaded("A1") && Loaded("Fon1") && field.styleTextures[0]);

  field.AcceptMessage(Message("ReleaseLevelResource"));
  for (const char* id : {"A1", "A6", "Fon1", "LevelScope1", "Piecesht"}) EXPECT_FALSE(Loaded(id)) << id;
  for (const auto& slot : field.styleTextures) EXPECT_EQ(nullptr, slot.get());
  EXPECT_FALSE(field.energyTextures[0][0]->IsUploaded());
  EXPECT_EQ(0, field.styleIndex);  // still chosen

  field.look.SetStyle(0);
  EXPECT_TRUE(Loaded("A1") && Loaded("Fon1") && Loaded("LevelScope1"));
  EXPECT_TRUE(field.styleTextures[31] && field.styleTextures[31]->IsUploaded());
  field.energyTextures[0][0]->Bind();
  EXPECT_TRUE(field.energyTextures[0][0]->IsUploaded());
}

TEST_F(StyleTest, FramesAlreadyThereTakeTheNewPictures) {
  GameField& field = MakeField();
  field.look.LoadCausticFrames(".\\textures\\fields\\styles\\1\\caustics\\caustic");
  Texture2D* before = field.styleTextures[5].get();
  ASSERT_EQ(8, before->imageWidth);
  field.look.LoadCausticFrames(".\\textures\\fields\\styles\\2\\caustics\\caustic");
  EXPECT_EQ(before, field.styleTextures[5].get());
  EXPECT_EQ(16, before->imageWidth);
  EXPECT_EQ(16, before->paddedWidth);
  EXPECT_TRUE(before->IsUploaded());
}

TEST_F(StyleTest, AnIndexOutsideTheStylesIsIgnored) {
  GameField& field = MakeField();
  field.look.SetStyle(1);
  for (int index : {-1, 16, 99}) {
    field.look.SetStyle(index);
    EXPECT_EQ(1, field.styleIndex);
  }
  EXPECT_TRUE(Loaded("B1"));
  EXPECT_NE(std::string::npos, LogText().find("SetStyle"));
}

}  // namespace
