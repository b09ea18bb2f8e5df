// The table of cell bonus kinds against the shipped game: every tile a row names holds a
// picture on "#SquareExterns", every sound is in the field's resource list, every tip is
// one of the fairy's hints.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fieldmodel/CellBonusKinds.h"
#include "platform/Files.h"
#include "render/ImageFiles.h"

namespace {

const std::string kGameDir = GLIMMER_GAME_DIR;

// The ids of a list's elements under the root's `section` (the root itself when empty).
std::set<std::string> IdsIn(const std::string& file, const std::string& section) {
  std::set<std::string> ids;
  TiXmlDocument list;
  if (!list.LoadFile((kGameDir + "/" + file).c_str()) || !list.RootElement()) return ids;
  const TiXmlElement* parent = section.empty() ? list.RootElement() : list.RootElement()->FirstChildElement(section);
  for (const TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    if (const char* id = e->Attribute("id")) ids.insert(id);
  return ids;
}

// The file of a picture in the field's resource list, "" when it is not there.
std::string PicturePath(const std::string& id) {
  TiXmlDocument list;
  if (!list.LoadFile((kGameDir + "/FieldResource.xml").c_str()) || !list.RootElement()) return "";
  const TiXmlElement* textures = list.RootElement()->FirstChildElement("Textures2D");
  for (const TiXmlElement* e = textures ? textures->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    if (!e->Attribute("id") || id != e->Attribute("id") || !e->Attribute("path")) continue;
    std::string path = e->Attribute("path");
    std::replace(path.begin(), path.end(), '\\', '/');
    return kGameDir + "/" + path;
  }
  return "";
}

std::vector<int> TilesOf(const CellBonusKind& bonus) {
  std::vector<int> tiles{bonus.sourceTileA, bonus.sourceTileB, bonus.iconBase, bonus.iconCap};
  for (const CellBonusTile& t : bonus.flames) tiles.push_back(t.tile);
  for (const CellBonusTile& t : bonus.iconSatellites) tiles.push_back(t.tile);
  return tiles;
}

// Whether the 44-pixel tile n (five a row on a 256-wide picture, counted from the top) lies
// inside the loaded BGRA picture and has a pixel that is not transparent.
bool TileHasAPicture(const ImageInfo& image, const uint8_t* pixels, int n) {
  const int perRow = std::max(1, image.width / 44);
  const int x0 = (n % perRow) * 44, y0 = image.height - (n / perRow + 1) * 44;  // rows from the bottom
  if (n < 0 || y0 < 0) return false;
  for (int y = y0; y < y0 + 44; ++y)
    for (int x = x0; x < x0 + 44; ++x)
      if (pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 0) return true;
  return false;
}

TEST(CellBonusKinds, EveryRowNamesTilesSoundsAndTipsTheGameShips) {
  const std::string externs = PicturePath("SquareExterns");
  ASSERT_FALSE(externs.empty()) << "\"SquareExterns\" is not in the field's resource list";
  if (!Files::FileExists(externs)) GTEST_SKIP() << "the field's pictures are not in the game folder yet";
  ImageInfo image;
  ASSERT_TRUE(ReadPngFile(image, externs));
  ASSERT_EQ(4, image.bytesPerPixel);
  const std::vector<uint8_t> pixels(ImageScratch().Data(),
                                    ImageScratch().Data() + static_cast<size_t>(image.width) * image.height * 4);
  ReleaseImageScratch();
  const std::set<std::string> sounds = IdsIn("FieldResource.xml", "Sounds");
  const std::set<std::string> hints = IdsIn("FieldHints.xml", "");
  ASSERT_FALSE(sounds.empty());
  ASSERT_FALSE(hints.empty());
  for (const CellBonusKind& bonus : kCellBonusKinds) {
    for (int tile : TilesOf(bonus)) EXPECT_TRUE(TileHasAPicture(image, pixels.data(), tile)) << bonus.letter << " " << tile;
    EXPECT_EQ(1u, sounds.count(bonus.sample)) << bonus.letter;
    if (bonus.tip) {
      EXPECT_EQ(1u, hints.count(bonus.tip)) << bonus.letter;
    }
    EXPECT_GT(bonus.flames.count, 0) << bonus.letter;
  }
}

}  // namespace
