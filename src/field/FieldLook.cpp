// The look of a style: its textures by role, the caustic frames of the water styles, the
// rim decals, the earth corner pieces and the overview map's quads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "field/GameField.h"
#include "gameinfo/LevelSequence.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

using FieldGeometry::kCellSize;

namespace {

constexpr int kCausticFrames = 32;

// The six texture names of a style in file order: strata, edge, walls 3, 2, 1, ground.
std::array<const std::string*, 6> StyleTextureNames(const FieldStyle& style) {
  return {&style.strata, &style.transh, &style.bgTop, &style.bgMiddle, &style.bgBottom,
          &style.bgEmpty};
}

// Every resource a style uploads: its six textures, its background and its rim.
std::vector<std::string> StyleResourceNames(const FieldStyle& style, int index) {
  std::vector<std::string> names;
  for (const std::string* name : StyleTextureNames(style))
    if (!name->empty()) names.push_back(*name);
  names.push_back("Fon" + IntToString(index + 1));
  names.push_back("LevelScope" + IntToString(index + 1));
  return names;
}

Texture2D* BindByName(const std::string& name) {
  if (name.empty()) return nullptr;
  return GetResourceManager().GetResource("#" + name, true).get();
}

// ---- Rim decals ----

// The neighbour code's bit of each pattern offset: 128 upper left (6), 64 above (3),
// 32 upper right (5), 16 left (2), 8 right (1), 4 lower left (8), 2 below (4), 1 lower
// right (7).
constexpr struct {
  int offset, bit;
} kCodeBits[8] = {{6, 128}, {3, 64}, {5, 32}, {2, 16}, {1, 8}, {8, 4}, {4, 2}, {7, 1}};

// Kinds that never stand twice side by side with the same turn.
bool IsDistinctiveDecal(int kind) { return kind == 2 || kind == 7 || kind == 12 || kind == 17; }

// A redraw of a distinctive kind gives up after this many tries and leaves the decal out.
constexpr int kDecalRedraws = 16;

// Which kinds each position received for each quarter turn (kinds 0..63 as bits).
class DecalMarks {
 public:
  DecalMarks(int columns, int rows) : rows_(rows), marks_(size_t(columns) * rows * 4, 0) {}
  bool Has(int c, int r, int q, int kind) const {
    const uint64_t* m = At(c, r, q);
    return m && (*m >> kind & 1u);
  }
  void Set(int c, int r, int q, int kind) {
    if (uint64_t* m = At(c, r, q)) *m |= uint64_t(1) << kind;
  }

 private:
  const uint64_t* At(int c, int r, int q) const {
    if (c < 0 || r < 0 || r >= rows_) return nullptr;
    const size_t i = (size_t(c) * rows_ + r) * 4 + q;
    return i < marks_.size() ? &marks_[i] : nullptr;
  }
  uint64_t* At(int c, int r, int q) {
    return const_cast<uint64_t*>(static_cast<const DecalMarks&>(*this).At(c, r, q));
  }
  int rows_;
  std::vector<uint64_t> marks_;
};

// ---- Earth corner pieces ----

// The piece of each four-bit mask (masks 6 and 9 are two pieces, 0 and 15 none).
constexpr EdgePiece kStrataPieces[16] = {
    {},
    {0.7734375f, 0.90234375f, 0.828125f, 1.0f, 22, 22, 33, 44},
    {0.47265625f, 0.6015625f, 0.828125f, 1.0f, 33, 22, 33, 44},
    {0.171875f, 0.34375f, 0.52734375f, 0.61328125f, 22, 33, 44, 22},
    {0.7734375f, 0.90234375f, 0.484375f, 0.65625f, 22, 22, 33, 44},
    {0.04296875f, 0.12890625f, 0.65625f, 0.828125f, 33, 22, 22, 44},
    {},
    {0.0f, 0.171875f, 0.484375f, 0.65625f, 22, 22, 44, 44},
    {0.47265625f, 0.6015625f, 0.484375f, 0.65625f, 33, 22, 33, 44},
    {},
    {0.38671875f, 0.47265625f, 0.65625f, 0.828125f, 33, 22, 22, 44},
    {0.34375f, 0.47265625f, 0.52734375f, 0.65625f, 22, 33, 33, 33},
    {0.171875f, 0.34375f, 0.87109375f, 0.95703125f, 22, 33, 44, 22},
    {0.0f, 0.171875f, 0.828125f, 1.0f, 22, 22, 44, 44},
    {0.34375f, 0.47265625f, 0.828125f, 0.95703125f, 22, 22, 33, 33},
    {}};

void AddStrataPieces(std::vector<EdgePiece>& list, int mask) {
  if (mask == 6) {
    AddStrataPieces(list, 4);
    AddStrataPieces(list, 2);
  } else if (mask == 9) {
    AddStrataPieces(list, 1);
    AddStrataPieces(list, 8);
  } else if (mask > 0 && mask < 15) {
    list.push_back(kStrataPieces[mask]);
  }
}

// ---- Overview map ----

// The border tiles of each corner code of existing cells (1 lower left, 2 lower right,
// 4 upper left, 8 upper right); -1 none.
constexpr int kMapBorderTiles[16][2] = {{-1, -1}, {2, -1}, {0, -1}, {1, -1}, {18, -1}, {10, -1},
                                        {4, 11},  {11, -1}, {16, -1}, {3, 12}, {8, -1},  {12, -1},
                                        {17, -1}, {3, -1},  {4, -1},  {-1, -1}};
constexpr float kMapCell = FieldView::mapCellUnits;

// Covers the marked cells of a columns x rows grid greedily with blocks, widths 3, 2, 1
// and within each heights 3, 2, 1, each position tried in order; each block (column,
// row, width, height) goes to place.
template <class Place>
void CoverWithBlocks(std::vector<uint8_t>& marked, int columns, int rows, Place place) {
  auto at = [&](int j, int i) -> uint8_t& { return marked[size_t(i) * columns + j]; };
  for (int w = 3; w >= 1; --w)
    for (int h = 3; h >= 1; --h)
      for (int i = 0; i + h <= rows; ++i)
        for (int j = 0; j + w <= columns; ++j) {
          bool full = true;
          for (int a = 0; a < h && full; ++a)
            for (int b = 0; b < w && full; ++b) full = at(j + b, i + a) != 0;
          if (!full) continue;
          for (int a = 0; a < h; ++a)
            for (int b = 0; b < w; ++b) at(j + b, i + a) = 0;
          place(j, i, w, h);
        }
}

}  // namespace

void FieldLook::SetStyle(int index) {
  if (index < 0 || index >= FieldGeometry::kStyleCount) {
    Log().Print(W("SetStyle: нет стиля ") + IntToString(index));
    return;
  }
  ResourceManager& resources = GetResourceManager();
  const FieldStyle& style = field.styles[index];
  const std::string number = IntToString(index + 1);
  const std::vector<std::string> names = StyleResourceNames(style, index);
  // 1. The old style's textures go, but for those the new style shows too: the next level
  // of a chapter keeps its pictures instead of decoding them again.
  if (const FieldStyle* old = field.CurrentStyle())
    for (const std::string& name : StyleResourceNames(*old, field.styleIndex))
      if (std::find(names.begin(), names.end(), name) == names.end()) resources.ReleaseResource(name);
  // 2. The new ones come (those already there stay as they are).
  field.styleIndex = index;
  for (const std::string& name : names) resources.UploadResource(name);
  // 3. Bound by role, every one with linear filtering; the decals repeat.
  field.strataTexture = TextureRef::Borrowed(BindByName(style.strata));
  field.edgeTexture = BindByName(style.transh);
  field.groundTexture = BindByName(style.bgEmpty);
  field.wallTextures = {BindByName(style.bgBottom), BindByName(style.bgMiddle), BindByName(style.bgTop)};
  field.fonTexture = BindByName("Fon" + number);
  field.scopeTexture = BindByName("LevelScope" + number);
  if (field.scopeTexture) field.scopeTexture->clampAddress = 0;
  // 4.
  const std::string suffix = style.name.size() >= 2 ? style.name.substr(style.name.size() - 2) : style.name;
  field.piecesTexture = BindByName("Pieces" + suffix);
  // 5. The water styles' caustics and fish.
  auto caustics = [](int set) {
    return ".\\textures\\fields\\styles\\" + IntToString(set) + "\\caustics\\caustic";
  };
  if (style.name == "WaterTurtle") {
    LoadCausticFrames(caustics(4));
    resources.ReleaseResourceGroup("Fish");
  } else if (style.name == "WaterDragon") {
    LoadCausticFrames(caustics(1));
    resources.UploadResourceGroup("Fish");
  } else if (style.name == "WaterKnight") {
    LoadCausticFrames(caustics(2));
    resources.ReleaseResourceGroup("Fish");
  } else if (style.name == "WaterUndine") {
    LoadCausticFrames(caustics(3));
    resources.UploadResourceGroup("Fish");
  } else {
    field.ReleaseStyleTextures();
    resources.ReleaseResourceGroup("Fish");
  }
}

void FieldLook::ReleaseLevelPictures() {
  ResourceManager& resources = GetResourceManager();
  if (const FieldStyle* style = field.CurrentStyle())
    for (const std::string& name : StyleResourceNames(*style, field.styleIndex)) resources.ReleaseResource(name);
  field.ReleaseStyleTextures();
  resources.ReleaseResourceGroup("Fish");
  field.ReleaseEnergyTextures();
}

void FieldLook::PrepareStyle(int level) {
  if (level < 0 || LevelSequence::IsDifferencesLevel(level)) return;
  const int index = ChapterStyle(level / 5);
  ResourceManager& resources = GetResourceManager();
  for (const std::string* name : StyleTextureNames(field.styles[index]))
    if (!name->empty()) resources.PrepareResource(*name);
  resources.PrepareResource("Fon" + IntToString(index + 1));
  resources.PrepareResource("LevelScope" + IntToString(index + 1));
  // Its first frame draws these fonts and the energy frame the clock stands at; each is read
  // when first drawn, which would add to the frame that starts the level.
  for (const char* font : {kPanelSmallFont, kPanelFont, kLevelTitleFont})
    resources.PrepareFont(font);
  const int book = std::clamp(LevelSequence::Book(level), 0, LevelSequence::kBooks - 1);
  const float turn = field.energyClock - std::floor(field.energyClock);
  const int frame = static_cast<int>(turn * 32.0f) & 31;  // as the field's drawing picks it
  if (Texture2D* energy = field.energyTextures[size_t(book)][size_t(frame)].get())
    resources.PrepareTexture(*energy);
}

void FieldLook::LoadCausticFrames(const std::string& prefix) {
  for (int i = 1; i <= kCausticFrames; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", i);
    const std::string file = prefix + "_" + digits + ".jpg";
    std::unique_ptr<Texture2D>& slot = field.styleTextures[i - 1];
    // The frame of this file is there from the last level: it stays.
    if (slot && slot->sourcePath == file && slot->IsUploaded()) continue;
    // A frame of another set takes the new pixels (padded, its hit mask rebuilt) in place.
    if (slot)
      slot->Load(file);
    else
      slot = std::make_unique<Texture2D>(file, false, 1);
    slot->Upload(true);
    slot->linearFilter = 1;
  }
}

void FieldLook::BuildScopeDecals() {
  field.scopeDecals.clear();
  const int positionsX = field.columnCount + 2, positionsY = field.rowCount + 2;
  DecalMarks marks(positionsX, positionsY);
  const float width =
      field.scopeTexture && field.scopeTexture->paddedWidth > 0 ? field.scopeTexture->paddedWidth : 256.0f;
  const float height =
      field.scopeTexture && field.scopeTexture->paddedHeight > 0 ? field.scopeTexture->paddedHeight : 256.0f;
  // Positions are slots of the bordered grid; slot (c, r) shows the square of cell
  // (c - 1, r - 1), so an empty position around the field is decorated where it is.
  auto hasCell = [&](int c, int r, int offset, int q) {
    return field.HasPatternCell(c - 1, r - 1, offset, q);
  };
  // The patterns that have decals, in order: a style has a few of the 256.
  std::vector<int> patterns;
  for (int p = 0; p < 256; ++p)
    if (!field.scopeCases[p].empty()) patterns.push_back(p);
  for (int c = 0; c < positionsX; ++c)
    for (int r = 0; r < positionsY; ++r) {
      if (hasCell(c, r, 0, 0)) continue;
      for (int q = 0; q < 4; ++q) {
        int code = 0;
        for (const auto& b : kCodeBits)
          if (hasCell(c, r, b.offset, q)) code |= b.bit;
        for (int p : patterns) {
          const std::vector<int32_t>& kinds = field.scopeCases[p];
          if ((field.scopeMasks[p] & code) != p || (q != 0 && !field.scopeCanRotate[p])) continue;
          int kind = kinds[RandomIntBelow(static_cast<int>(kinds.size()))];
          if (kind < 0 || kind > 63) continue;
          bool placed = true;
          for (int tries = 0; IsDistinctiveDecal(kind) &&
                              (marks.Has(c - 1, r + 1, q, kind) || marks.Has(c, r, q, kind));
               ++tries) {
            if (tries == kDecalRedraws) {
              placed = false;
              break;
            }
            kind = kinds[RandomIntBelow(static_cast<int>(kinds.size()))];
            if (kind < 0 || kind > 63) {
              placed = false;
              break;
            }
          }
          if (!placed) continue;
          if (marks.Has(c, r, q, kind)) break;
          marks.Set(c, r, q, kind);
          ScopeDecal decal;
          decal.x = kCellSize * (c - 1);
          decal.y = kCellSize * (r - 1);
          decal.width = decal.height = kCellSize;
          decal.quarterTurns = (4 - q) % 4;
          decal.uMin = static_cast<float>((kind % 5) * 46 + 1) / width;
          decal.vMin = 1.0f - static_cast<float>((kind / 5) * 46 + 45) / 256.0f;
          decal.uMax = decal.uMin + kCellSize / width;
          decal.vMax = decal.vMin + kCellSize / height;
          field.scopeDecals.push_back(decal);
        }
      }
    }
}

void FieldLook::BuildEdgePieces() {
  for (int code = 0; code < 256; ++code) {
    std::vector<EdgePiece>& list = field.regionLists[code];
    list.clear();
    const int a = code & 3, b = code >> 2 & 3, c = code >> 4 & 3, d = code >> 6 & 3;
    for (int t = 1; t <= 3; ++t)
      AddStrataPieces(list, (a >= t) + 2 * (b >= t) + 4 * (c >= t) + 8 * (d >= t));
  }
}

namespace {

// The blocks of the used area's cells that pass the test, as screen quads whose window is
// the same rectangle over 256.
template <class Test>
void BuildMapBlocks(const GameField& field, std::vector<MapQuad>& quads, Test test) {
  quads.clear();
  int a = 0, b = 0;
  float s = 0, x0 = 0, y0 = 0;
  if (!field.view.MapPictureCorner(a, b) || !field.view.MapLayout(float(a), float(b), s, x0, y0)) return;
  const int columns = field.usedRight - field.usedLeft, rows = field.usedTop - field.usedBottom;
  std::vector<uint8_t> marked(size_t(columns) * rows, 0);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const Chip* cell = field.CellAt(field.usedLeft + j, field.usedBottom + i);
      marked[size_t(i) * columns + j] = cell != field.noCell && test(*cell);
    }
  const float unit = kMapCell * s;
  CoverWithBlocks(marked, columns, rows, [&](int j, int i, int w, int h) {
    MapQuad q;
    q.x0 = x0 + unit * j;
    q.y0 = y0 + unit * i;
    q.x1 = q.x0 + unit * w;
    q.y1 = q.y0 + unit * h;
    q.uLeft = q.x0 / 256.0f;
    q.uRight = q.x1 / 256.0f;
    q.vBottom = q.y0 / 256.0f;
    q.vTop = q.y1 / 256.0f;
    quads.push_back(q);
  });
}

}  // namespace

void FieldLook::BuildMapGeometry() {
  BuildMapBlocks(field, field.mapQuads[0], [](const Chip&) { return true; });
  // The border: at each corner of the used area (one more on each side) the tiles of its
  // code, a 32-unit square centred on the corner.
  std::vector<MapQuad>& edges = field.mapQuads[1];
  edges.clear();
  if (field.usedRight <= field.usedLeft || field.usedTop <= field.usedBottom) return;
  for (int c = field.usedLeft - 1; c < field.usedRight; ++c)
    for (int r = field.usedBottom - 1; r < field.usedTop; ++r) {
      const int code = field.HasCell(c, r) + 2 * field.HasCell(c + 1, r) + 4 * field.HasCell(c, r + 1) +
                       8 * field.HasCell(c + 1, r + 1);
      const float x = kMapCell * (c + 1 - field.usedLeft), y = kMapCell * (r + 1 - field.usedBottom);
      for (int tile : kMapBorderTiles[code]) {
        if (tile < 0) continue;
        MapQuad q;
        q.x0 = x - 16.0f;
        q.x1 = x + 16.0f;
        q.y0 = y - 16.0f;
        q.y1 = y + 16.0f;
        q.uLeft = (tile % 8) * 32 / 256.0f;
        q.uRight = q.uLeft + 0.125f;
        q.vBottom = 1.0f - (tile / 8 + 1) * 32 / 256.0f;
        q.vTop = q.vBottom + 0.125f;
        edges.push_back(q);
      }
    }
}

void FieldLook::BuildMapEnergy() {
  BuildMapBlocks(field, field.mapQuads[2], [](const Chip& cell) { return cell.energyPercent > 0; });
}
