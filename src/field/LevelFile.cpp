// "level.xml": building a level from its Level element, loading one onto the editor's
// canvas, writing the field back in the editor's sorted form, and the level's receivers
// and decorations, with the editor's chip set and decoration picks.
#include <algorithm>

#include "fieldmodel/CellBonusKinds.h"
#include "field/GameField.h"
#include "field/LevelFile.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

using FieldGeometry::kCellSize;
using FieldGeometry::kMaxCells;

namespace {

const char kLevelFile[] = "level.xml";
const int kChapterStyles[16] = {8, 11, 10, 9, 15, 13, 12, 14, 7, 6, 4, 5, 2, 1, 0, 3};
const char* const kReceiverElements[4] = {"Water", "Air", "Ground", "Fire"};
// Numbers of a level are cells, lengths in cells and counts on a field of at most
// kMaxCells a side; a receiver's timer runs at most this many seconds.
constexpr float kMaxReceiverSeconds = 36000.0f;

void LogLevelProblem(const std::string& levelName, const std::string& problem) {
  Log().Print(W("Уровень ") + levelName + ": " + problem);
}

// What a Line character makes of a cell.
struct CellCharacter {
  // False only for '.', which leaves the cell without a chip; every other known character sets it.
  bool cell = false;
  // Wall level 0..3, taken from a character's position in the four sets below.
  int wall = 0;
  // Zero or one: the iced sets give one, all others zero.
  int ice = 0;
  bool rubbish = false;
  bool stone = false;
  bool source = false;
  // -1 unless the character is a cell bonus letter.
  int bonusKind = -1;
};

// Each set holds one character per wall level, so the position in the string is the wall: '6' is
// kIced[2], an iced cell with wall 2.
constexpr char kPlain[] = "0123";
constexpr char kIced[] = "4567";
constexpr char kRubbish[] = "+mM-";
constexpr char kIcedRubbish[] = "*nN#";
constexpr char kOtherCharacters[] = ".Se";

// A cell bonus letter that were also one of the other characters would never be read.
constexpr bool BonusLettersStandApart() {
  // Runs at compile time for the static_assert below. It fails the build as soon as any character
  // of the five sets is also a bonus letter.
  for (const char* set : {kPlain, kIced, kRubbish, kIcedRubbish, kOtherCharacters})
    for (const char* c = set; *c; ++c)
      if (CellBonusKindOfLetter(*c) >= 0) return false;
  return true;
}
static_assert(BonusLettersStandApart(), "a cell bonus letter is taken by another cell character");

// False for a character outside the table.
bool ReadCellCharacter(char c, CellCharacter& out) {
  // Resets first, so a '.' or a failed read never keeps the values of an earlier character.
  out = CellCharacter();
  if (c == '.') return true;
  out.cell = true;
  // For example, 'N' is kIcedRubbish[2], which gives wall 2, ice 1 and rubbish true.
  for (int level = 0; level < 4; ++level) {
    if (c == kPlain[level] || c == kIced[level] || c == kRubbish[level] || c == kIcedRubbish[level]) {
      out.wall = level;
      out.ice = (c == kIced[level] || c == kIcedRubbish[level]) ? 1 : 0;
      out.rubbish = c == kRubbish[level] || c == kIcedRubbish[level];
      return true;
    }
  }
  // A stone is a cell with wall 1, no ice and no rubbish.
  if (c == 'S') {
    out.stone = true;
    out.wall = 1;
    return true;
  }
  // The energy source is a plain cell with wall 0. LoadLevel records its column and row.
  if (c == 'e') {
    out.source = true;
    return true;
  }
  // Bonus letters are tried last. The static_assert above keeps them from shadowing or being
  // shadowed by the other sets.
  out.bonusKind = CellBonusKindOfLetter(c);
  if (out.bonusKind >= 0) return true;
  // An unknown character makes no cell. The caller logs it and leaves the cell empty.
  out.cell = false;
  return false;
}

// The character that writes a cell back.
std::string CellCharacterOf(const Chip& chip) {
  // The checks run in a fixed order: bonus letter, then stone, then rubbish, then the plain or
  // iced digit. The energy source is not handled here, because SaveLevel writes 'e' before calling
  // this.
  if (const CellBonusKind* bonus = FindCellBonusKind(chip.bonusKind)) return std::string(1, bonus->letter);
  if (chip.stone) return "S";
  if (chip.rubbishCell) {
    // Walls 0..2 index the rubbish sets directly, and any other wall takes the last entry.
    const int level = chip.wall >= 0 && chip.wall <= 2 ? chip.wall : 3;
    return std::string(1, (chip.ice > 0 ? kIcedRubbish : kRubbish)[level]);
  }
  // The digit is the wall, or the wall plus 4 when iced. An iced wall 2 writes "6", which reads
  // back as kIced[2].
  return IntToString(chip.ice != 0 ? chip.wall + 4 : chip.wall);
}

// Returns -1 for any non-hex character. The receiver map reader turns that into 0 and logs it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A null element and an element with no text both give an empty string.
std::string ElementText(const TiXmlElement* element) {
  const char* text = element ? element->GetText() : nullptr;
  return text ? text : "";
}

// What the reader needs of a Level; empty when it has all of it.
std::string MissingLevelParts(const TiXmlElement& level) {
  if (!level.FirstChildElement("Chips")) return "Chips";
  if (!level.FirstChildElement("Line")) return "Line";
  const TiXmlElement* receivers = level.FirstChildElement("EnergyReceivers");
  if (!receivers) return "EnergyReceivers";
  if (!receivers->FirstChildElement("Texture") || !receivers->FirstChildElement("Texture")->Attribute("name"))
    return "EnergyReceivers/Texture";
  for (const TiXmlElement* r = receivers->FirstChildElement("EnergyReceiver"); r;
       r = r->NextSiblingElement("EnergyReceiver")) {
    if (!r->FirstChildElement("Rect")) return "EnergyReceiver/Rect";
    if (!r->FirstChildElement("UV")) return "EnergyReceiver/UV";
    if (!r->FirstChildElement("Timer") || !r->FirstChildElement("Timer")->Attribute("initTime"))
      return "EnergyReceiver/Timer";
  }
  return "";
}

// InsertEndChild stores a copy of the temporary. The returned pointer is that copy inside the
// parent, which is what the callers fill in.
TiXmlElement* AppendElement(TiXmlNode& parent, const char* name) {
  return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void SetInt(TiXmlElement& element, const char* name, int value) {
  element.SetAttribute(name, IntToString(value));
}

}  // namespace

// The chapter is clamped to 0..15, so chapters past 15 share the last entry and negative ones the
// first.
int FieldLook::ChapterStyle(int chapter) { return kChapterStyles[std::clamp(chapter, 0, 15)]; }

TiXmlDocument& LevelFile::LevelDocument() {
  // The flag is set before loading, so a failed load is not retried on later calls.
  if (!levelDocumentRead) {
    levelDocumentRead = true;
    // A missing or broken file is reported by the loader.
    if (!levelDocument.RootElement()) LoadXmlFile(levelDocument, kLevelFile);
  }
  return levelDocument;
}

void LevelFile::LoadLevel(const std::string& name) {
  // 1. The particle pool is made with the first level loaded.
  field.EnsureParticlePool();
  // The name is stored even when the level is then not found or is rejected.
  if (name != field.levelName) field.levelName = name;
  // 2. A level that lacks what the reader needs counts as not found.
  const TiXmlElement* level = nullptr;
  if (const TiXmlElement* root = LevelDocument().RootElement()) {
    // The first Level with a matching name wins, and later duplicates are ignored.
    for (const TiXmlElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
      const char* text = e->Attribute("name");
      if (text && name == text) {
        level = e;
        break;
      }
    }
  }
  // A rejected level skips every step up to 16. Step 17 still runs on whatever the field held
  // before.
  if (level) {
    const std::string missing = MissingLevelParts(*level);
    if (!missing.empty()) {
      LogLevelProblem(name, W("повреждён, нет ") + missing);
      level = nullptr;
    }
  }
  if (level) {
    // 3. The chip kinds: at most 32, each a colour kind.
    field.chipSetCount = 0;
    for (const TiXmlElement* chip = level->FirstChildElement("Chips")->FirstChildElement("Chip"); chip;
         chip = chip->NextSiblingElement("Chip")) {
      int kind = -1;
      if (!ReadIntAttribute(chip, "n", kind) || !Chip::IsColourKind(kind)) {
        LogLevelProblem(name, W("вид фишки вне 0..31: ") + (chip->Attribute("n") ? chip->Attribute("n") : ""));
        continue;
      }
      if (field.chipSetCount == FieldGeometry::kChipKinds) {
        LogLevelProblem(name, W("больше 32 видов фишек, лишние пропущены"));
        break;
      }
      field.chipSet[field.chipSetCount++] = kind;
    }
    // 4. The bonus slot each kind charges: (k div 5) mod 4, or the next free slot; with
    // all four taken the kind keeps k mod 4.
    for (int k = 0; k < static_cast<int>(field.kindBonusSlot.size()); ++k) field.kindBonusSlot[k] = k % 4;
    std::array<bool, 4> taken{};
    for (int i = 0; i < field.chipSetCount; ++i) {
      const int kind = field.chipSet[i];
      // For example, with the set {5, 6, 7}: 5 gets 1; 6 also wants 1 and probes to 2; 7 wants 1
      // and probes to 3. After four probes the slot is back where it started, so with all four
      // taken a fifth kind is skipped.
      int slot = (kind / 5) % 4;
      for (int probe = 0; probe < 4 && taken[slot]; ++probe) slot = (slot + 1) % 4;
      if (taken[slot]) continue;
      taken[slot] = true;
      field.kindBonusSlot[kind] = slot;
    }
    // 5.
    field.look.SetStyle(FieldLook::ChapterStyle(GetGameInfo().getLevel() / 5));
    // 6.
    std::vector<int> bonusValues;
    if (const TiXmlElement* info = level->FirstChildElement("BonusInfo")) {
      for (const TiXmlElement* b = info->FirstChildElement("Bonus"); b; b = b->NextSiblingElement("Bonus")) {
        // The values are used in reading order by the bonus cells, left to right with the top Line
        // first. A bonus cell past the end of the list keeps the default bonusValue of its Chip.
        bonusValues.push_back(BoundedIntAttribute(b, "r", 0, kMaxCells, 0));
      }
    }
    // 7.
    field.columnRubbishCount.fill(0);
    // 8. The Lines, top row first; the first Line's length is the width.
    field.ClearField();
    const TiXmlElement* firstLine = level->FirstChildElement("Line");
    // The first Line alone fixes the width. Longer later Lines are cut to it, and shorter ones
    // leave their remaining cells empty.
    int width = static_cast<int>(ElementText(firstLine).size());
    if (width > kMaxCells) {
      LogLevelProblem(name, W("строка длиннее 200, обрезана"));
      width = kMaxCells;
    }
    size_t nextBonus = 0;
    bool sourceFound = false;
    int lineCount = 0;
    for (const TiXmlElement* line = firstLine; line; line = line->NextSiblingElement("Line")) {
      if (lineCount == kMaxCells) {
        LogLevelProblem(name, W("больше 200 строк, лишние пропущены"));
        break;
      }
      const std::string text = ElementText(line);
      // j counts Lines from the top; step 9 flips it into a row counted from the bottom.
      const int j = lineCount++;
      for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i) {
        CellCharacter c;
        if (!ReadCellCharacter(text[i], c)) {
          LogLevelProblem(name, W("неизвестный символ '") + text[i] + W("' в строке ") + IntToString(j));
          continue;
        }
        if (!c.cell) continue;
        Chip chip(i, j);
        chip.wall = c.wall;
        chip.ice = c.ice;
        chip.stone = c.stone;
        chip.rubbishCell = c.rubbish;
        // Counts the rubbish cells in each column as read from the Lines.
        if (c.rubbish) field.columnRubbishCount[i] += 1;
        if (c.source) {
          field.energySourceColumn = i;
          field.energySourceRow = j;
          sourceFound = true;
        }
        if (c.bonusKind >= 0) {
          chip.bonusKind = c.bonusKind;
          chip.noColour = true;
          if (nextBonus < bonusValues.size()) chip.bonusValue = bonusValues[nextBonus++];
        }
        // No colour kind is read from the file, so every cell starts without one.
        chip.kind = FieldGeometry::kNoKind;
        chip.UpdateUV();
        field.chips.push_back(chip);
      }
    }
    // 9. - 10. The first Line becomes the top row.
    field.rowCount = lineCount;
    FillGrid<Chip*>(field.cells, field.noCell);
    FillGrid<uint8_t>(field.cellPresent, 0);
    for (Chip& chip : field.chips) {
      // With five Lines, a chip from the first Line (j 0) lands on row 4 and one from the last (j
      // 4) on row 0.
      chip.row = field.rowCount - 1 - chip.row;
      chip.position.y = static_cast<float>(chip.row * kCellSize);
      chip.offset = Vec3();
      // Both grids are offset by one: cell (c, r) sits at [c + 1][r + 1]. They were filled with
      // noCell and zero just above, so cells without a chip stay empty.
      field.cells[chip.column + 1][chip.row + 1] = &chip;
      field.cellPresent[chip.column + 1][chip.row + 1] = 1;
    }
    // Without an 'e' cell the source keeps whatever column and row it held before.
    if (sourceFound) field.energySourceRow = field.rowCount - 1 - field.energySourceRow;
    // 11. One more than the columns and rows in use: the last column and row stay empty.
    // (Raising the bound to column + 2 only when a chip reaches it, chip by chip, gives one
    // less for every level whose last column is odd.)
    field.columnCount = field.rowCount = 0;
    // For example, chips reaching column 6 and row 4 give 8 columns and 6 rows.
    for (const Chip& chip : field.chips) {
      field.columnCount = std::max(field.columnCount, chip.column + 2);
      field.rowCount = std::max(field.rowCount, chip.row + 2);
    }
    // 12.
    if (const TiXmlElement* squares = level->FirstChildElement("RecArrowSquares")) {
      for (const TiXmlElement* s = squares->FirstChildElement("Square"); s; s = s->NextSiblingElement("Square")) {
        const Point p = ReadPoint(s);
        // Squares use the field's row numbering as written, with no flip. They only mark a cell as
        // present without placing a chip; SaveLevel writes them back the same way.
        if (p.x < 0 || p.y < 0 || p.x >= kMaxCells || p.y >= kMaxCells) {
          LogLevelProblem(name, W("Square вне поля"));
          continue;
        }
        field.cellPresent[p.x + 1][p.y + 1] = 1;
      }
    }
    // 13.
    if (const TiXmlElement* musor = level->FirstChildElement("Musor")) {
      int c = 0;
      for (const TiXmlElement* column = musor->FirstChildElement("Column"); column;
           column = column->NextSiblingElement("Column"), ++c) {
        // Columns past the end of the list keep the maximum they already held.
        if (c == kMaxCells) {
          LogLevelProblem(name, W("больше 200 столбцов в Musor, лишние пропущены"));
          break;
        }
        field.columnRubbishMax[c] = BoundedIntAttribute(column, "max", 0, kMaxCells, 0);
      }
    } else {
      // Without a Musor element, only the columns in use are zeroed.
      for (int c = 0; c < field.columnCount && c < kMaxCells; ++c) field.columnRubbishMax[c] = 0;
    }
    // 14.
    if (const TiXmlElement* points = level->FirstChildElement("CheckPoints")) {
      // The list is replaced only when a CheckPoints element exists.
      field.checkPoints.clear();
      for (const TiXmlElement* p = points->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
        CheckPoint point;
        point.x = BoundedIntAttribute(p, "x", 0, kMaxCells - 1, 0);
        point.y = BoundedIntAttribute(p, "y", 0, kMaxCells - 1, 0);
        point.r = BoundedIntAttribute(p, "r", 0, kMaxCells, 0);
        field.checkPoints.push_back(point);
      }
    }
    // 15. The receivers picture, then the receivers.
    field.ClearReceivers();
    const TiXmlElement* receiverList = level->FirstChildElement("EnergyReceivers");
    // Non-null here because MissingLevelParts required the Texture's name attribute.
    const std::string textureName = receiverList->FirstChildElement("Texture")->Attribute("name");
    // A picture loaded from a file goes with the reference that owned it.
    field.receiversTexture = GetResourceManager().GetResource(textureName, true);
    field.receiversTextureName = textureName;
    // Every receiver of the level takes the same element from the field's style.
    const int element = std::clamp(StyleElement(field.styleIndex), 0, 3);
    for (const TiXmlElement* e = receiverList->FirstChildElement("EnergyReceiver"); e;
         e = e->NextSiblingElement("EnergyReceiver")) {
      EnergyReceiver r;
      const Rect rect = ReadRectAttributes(e->FirstChildElement("Rect"));
      r.column = rect.x;
      r.row = rect.y;
      // The sides are clamped to 0..kMaxSide, and a clamp is logged.
      r.width = std::clamp(rect.width, 0, EnergyReceiver::kMaxSide);
      r.height = std::clamp(rect.height, 0, EnergyReceiver::kMaxSide);
      if (r.width != rect.width || r.height != rect.height)
        LogLevelProblem(name, W("размер приёмника вне 0..5, ограничен"));
      r.cameraSens = BoundedIntAttribute(e, "cameraSens", 0, kMaxCells, 0);
      // For example, element 1 asks for "ReceiverEffectAir".
      r.effect = r.effects->CreateEffect(std::string("ReceiverEffect") + kReceiverElements[element]);
      if (r.effect) {
        r.effect->x = 0;
        r.effect->y = 0;
        r.effect->Reset();
      }
      const TiXmlElement* uv = e->FirstChildElement("UV");
      // A cell of the receivers picture: its place there is 44 times the number.
      r.uvColumn = BoundedIntAttribute(uv, "u", 0, kMaxCells, 0);
      r.uvRow = BoundedIntAttribute(uv, "v", 0, kMaxCells, 0);
      field.view.UpdateReceiverUV(r);
      if (const TiXmlElement* map = e->FirstChildElement("Map")) {
        int k = 0;
        for (const TiXmlElement* line = map->FirstChildElement("Line"); line && k < r.height;
             line = line->NextSiblingElement("Line"), ++k) {
          const std::string text = ElementText(line);
          const int row = r.height - 1 - k;
          for (int column = 0; column < r.width && column < static_cast<int>(text.size()); ++column) {
            int value = HexDigit(text[column]);
            if (value < 0) {
              LogLevelProblem(name, W("не шестнадцатеричная цифра в карте приёмника"));
              value = 0;
            }
            // The map is stored column by column with a stride of kMaxSide, so (column, row) sits
            // at column × kMaxSide + row.
            r.map[column * EnergyReceiver::kMaxSide + row] = static_cast<uint8_t>(value);
          }
        }
      } else {
        // Without a shape every cell of the rectangle is open on all sides.
        for (int column = 0; column < r.width; ++column)
          for (int row = 0; row < r.height; ++row) r.map[column * EnergyReceiver::kMaxSide + row] = 15;
      }
      // The time is bounded to 0..kMaxReceiverSeconds and falls back to the receiver's default.
      // The countdown starts full.
      r.initTime = BoundedFloatAttribute(e->FirstChildElement("Timer"), "initTime", 0.0f,
                                         kMaxReceiverSeconds, r.initTime);
      r.timeLeft = r.initTime;
      field.receivers.push_back(std::move(r));
    }
    // 16.
    field.ClearRyushki();
    if (const TiXmlElement* list = level->FirstChildElement("Ryushki")) {
      // Every child element is offered to the factory. Those it does not build are skipped.
      for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::unique_ptr<Ryushka> ryushka = RyushkaFactory(*e)) {
          ryushka->UploadTextures();
          ryushka->camera = &field.ryushkaCamera;
          field.ryushki.push_back(std::move(ryushka));
        }
      }
    }
  }
  // 17. Whether the level was found or not.
  field.strataTexture = GetResourceManager().GetResource("#Strata_1", true);
  field.levelStatistics.ComputeFieldLength();
  field.ComputeUsedArea();
  // Only the first level of the game turns on the tip and prepares its chain.
  if (GetGameInfo().getLevel() == 0) {
    field.tipFlag = true;
    field.levelStart.PrepareFirstLevelChain();
  }
}

void LevelFile::LoadLevelForEdit(const std::string& name) {
  field.ClearRyushki();
  // The counts are set to the full kMaxCells square before clearing and again after LoadLevel.
  // This way the editor works on the whole grid, not on the trimmed bounds that LoadLevel
  // computes.
  field.columnCount = field.rowCount = kMaxCells;
  FillGrid<Chip*>(field.cells, field.noCell);
  FillGrid<uint8_t>(field.cellPresent, 0);
  field.ClearField();
  field.ClearReceivers();
  field.checkPoints.clear();
  LoadLevel(name);
  field.columnCount = field.rowCount = kMaxCells;
  field.levelStart.FillChipsAtRandom();
  field.levelStart.ResetReceiverCells();
  // Each selection is set past the last item, so it points at none of them.
  editorSelectedRyushka = field.ryushki.size();
  editorSelectedReceiver = field.receivers.size();
  editorSelectedCheckPoint = field.checkPoints.size();
  field.levelStart.PrepareLevel();
  const std::vector<std::string> names = GetGameInfo().getLevelNames();
  int position = 0;
  // Finds the level's place among the first kMatch3Levels names, or kMatch3Levels when it is
  // absent. The style then uses four levels per chapter: position 9 gives chapter 2.
  while (position < LevelSequence::kMatch3Levels &&
         !(position < static_cast<int>(names.size()) && names[position] == name))
    ++position;
  field.look.SetStyle(FieldLook::ChapterStyle(std::min(position / 4, 15)));
}

bool LevelFile::SaveLevel(const std::string& name) {
  LevelDocument();  // the field's copy is the file before this change
  // 1. The file as it is on disk now, not as it was when the field was made. A file that
  // exists but does not read is left alone: writing would lose every other level.
  TiXmlDocument document;
  const bool exists = Files::FileExists(Files::ResolvePath(kLevelFile));
  if (exists && !LoadXmlFile(document, kLevelFile)) {
    // The counts go back to kMaxCells on this path too, so the editor keeps its full grid.
    field.columnCount = field.rowCount = kMaxCells;
    return false;
  }
  // With no file, or with a file that has no root, writing starts from a fresh document that has
  // the declaration and an empty Levels root.
  if (!document.RootElement()) {
    document.Clear();
    document.InsertEndChild(TiXmlDeclaration("1.0", "windows-1251", ""));
    document.InsertEndChild(TiXmlElement("Levels"));
  }
  TiXmlElement* root = document.RootElement();

  // 3. - 12. The new element.
  TiXmlElement level("Level");
  level.SetAttribute("name", name);
  TiXmlElement* chipList = AppendElement(level, "Chips");
  for (int i = 0; i < field.chipSetCount; ++i) SetInt(*AppendElement(*chipList, "Chip"), "n", field.chipSet[i]);
  TiXmlElement* style = AppendElement(level, "Style");
  if (field.styleIndex >= 0 && field.styleIndex < FieldGeometry::kStyleCount)
    style->InsertEndChild(TiXmlText(field.styles[field.styleIndex].name));

  // Scans columns from the right; the first one holding any cell gives the width. Column 0 is
  // never examined, so an empty field gives 1. A rightmost cell in column 9 gives width 10.
  int width = 1;
  for (int c = field.columnCount - 1; c >= 1 && width == 1; --c)
    for (int r = 0; r < field.rowCount; ++r)
      if (field.HasCell(c, r)) {
        width = c + 1;
        break;
      }
  // The height is found the same way, scanning rows from the top within the width just found.
  int height = 1;
  for (int r = field.rowCount - 1; r >= 1 && height == 1; --r)
    for (int c = 0; c < width; ++c)
      if (field.HasCell(c, r)) {
        height = r + 1;
        break;
      }
  // The counts are trimmed only while the level is written; step 13 restores them.
  field.columnCount = width;
  field.rowCount = height;

  std::vector<int> bonusValues;
  // Writes rows height down to 0 and columns 0 to width. That is one more Line and one more
  // character than the content needs, matching the empty row and column the loader adds. The top
  // Line comes first, as the loader expects.
  for (int r = height; r >= 0; --r) {
    std::string text;
    for (int c = 0; c <= width; ++c) {
      const Chip* chip = field.CellAt(c, r);
      if (chip == field.noCell) {
        text += '.';
      } else if (c == field.energySourceColumn && r == field.energySourceRow) {
        text += 'e';
      } else {
        // The values are gathered in the same order the loader consumes them: the top Line first,
        // left to right.
        if (chip->bonusKind >= 0) bonusValues.push_back(chip->bonusValue);
        text += CellCharacterOf(*chip);
      }
    }
    AppendElement(level, "Line")->InsertEndChild(TiXmlText(text));
  }
  TiXmlElement* squares = AppendElement(level, "RecArrowSquares");
  // Only cells that are present without a chip become Squares, and only within the trimmed bounds.
  for (int c = 0; c < field.columnCount; ++c)
    for (int r = 0; r < field.rowCount; ++r)
      if (field.cellPresent[c + 1][r + 1] && !field.HasCell(c, r)) {
        TiXmlElement* square = AppendElement(*squares, "Square");
        SetInt(*square, "x", c);
        SetInt(*square, "y", r);
      }
  TiXmlElement* bonusInfo = AppendElement(level, "BonusInfo");
  for (int value : bonusValues) SetInt(*AppendElement(*bonusInfo, "Bonus"), "r", value);
  TiXmlElement* musor = AppendElement(level, "Musor");
  // Writes one Column per trimmed column, in order, which is how the loader indexes them.
  for (int c = 0; c < field.columnCount; ++c) SetInt(*AppendElement(*musor, "Column"), "max", field.columnRubbishMax[c]);
  TiXmlElement* points = AppendElement(level, "CheckPoints");
  for (const CheckPoint& p : field.checkPoints) {
    TiXmlElement* point = AppendElement(*points, "Point");
    SetInt(*point, "x", p.x);
    SetInt(*point, "y", p.y);
    SetInt(*point, "r", p.r);
  }
  TiXmlElement* receiverList = AppendElement(level, "EnergyReceivers");
  AppendElement(*receiverList, "Texture")
      ->SetAttribute("name", field.receiversTextureName.empty() ? "#Receivers_1" : field.receiversTextureName);
  for (const EnergyReceiver& r : field.receivers) {
    TiXmlElement* e = AppendElement(*receiverList, "EnergyReceiver");
    TiXmlElement* rect = AppendElement(*e, "Rect");
    SetInt(*rect, "x", r.column);
    SetInt(*rect, "y", r.row);
    SetInt(*rect, "width", r.width);
    SetInt(*rect, "height", r.height);
    AppendElement(*e, "Timer")->SetAttribute("initTime", FloatToString(r.initTime));
    TiXmlElement* uv = AppendElement(*e, "UV");
    SetInt(*uv, "u", r.uvColumn);
    SetInt(*uv, "v", r.uvRow);
    TiXmlElement* map = AppendElement(*e, "Map");
    // The top row is written first, mirroring the loader. Only the low four bits are kept, and
    // they are written as an uppercase hex digit.
    for (int row = r.height - 1; row >= 0; --row) {
      std::string line;
      for (int column = 0; column < r.width; ++column)
        line += "0123456789ABCDEF"[r.MapAt(column, row) & 15];
      AppendElement(*map, "Line")->InsertEndChild(TiXmlText(line));
    }
    SetInt(*e, "cameraSens", r.cameraSens);
  }
  TiXmlElement* ryushkiList = AppendElement(level, "Ryushki");
  // Each decoration writes its own element into the list.
  for (const auto& ryushka : field.ryushki) ryushka->Save(*ryushkiList);

  // 2. In place of a Level of the same name, or before the first that sorts after it.
  TiXmlElement* at = nullptr;
  bool replace = false;
  // Compares names byte by byte. With levels "a2" and "a4", saving "a3" goes before "a4", while
  // saving "a4" replaces it.
  for (TiXmlElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
    const char* other = e->Attribute("name");
    const std::string otherName = other ? other : "";
    if (otherName == name || otherName.compare(name) > 0) {
      at = e;
      replace = otherName == name;
      break;
    }
  }
  if (!at)
    root->InsertEndChild(level);
  else if (replace)
    root->ReplaceChild(at, level);
  else
    root->InsertBeforeChild(at, level);

  // 13.
  field.columnCount = field.rowCount = kMaxCells;
  TiXmlPrinter printer;
  printer.SetIndent("  ");
  document.Accept(&printer);
  // Writes to the resolved path when the file already exists, and to the plain name otherwise.
  const std::string path = exists ? Files::ResolvePath(kLevelFile) : std::string(kLevelFile);
  const Files::WriteResult saved = SaveFile(path, printer.Str());
  // On failure an error is shown and false is returned. The counts were already restored above.
  if (!saved) {
    ShowError(W("Не удалось записать ") + kLevelFile + saved.ThroughLinkText());
    return false;
  }
  return true;
}

void LevelFile::AddRyushka(std::unique_ptr<Ryushka> ryushka) {
  // A null decoration is ignored, but the selection is still reset.
  if (ryushka) {
    ryushka->camera = &field.ryushkaCamera;
    field.ryushki.push_back(std::move(ryushka));
  }
  // The selection is set past the last decoration, so it points at none of them.
  editorSelectedRyushka = field.ryushki.size();
}

void LevelFile::TakeChipSetFromSelecter() {
  Widget* selecter = Core::GetGUIManager().FindWidget("ChipSelecter", "ChipSelecter");
  if (!selecter) return;
  // At most one entry per colour kind; anything but a colour kind is left out.
  const int count = std::clamp(selecter->QueryState(Message("GetNumItems")).getIntegerParam(), 0,
                               FieldGeometry::kChipKinds);
  field.chipSetCount = 0;
  for (int i = 0; i < count; ++i) {
    const int kind = selecter->QueryState(Message("GetItem", i)).getIntegerParam();
    if (Chip::IsColourKind(kind)) field.chipSet[static_cast<size_t>(field.chipSetCount++)] = kind;
  }
}

void LevelFile::AddSelectedRyushka() {
  Widget* list = Core::GetGUIManager().FindWidget("EditorList", "List");
  if (!list) return;
  // An empty choice adds nothing.
  const std::string chosen = list->QueryState(Message("CurrentItem")).getData();
  if (chosen.empty()) return;
  TiXmlDocument palette;
  // The palette file is read again on every call.
  if (!LoadXmlFile(palette, "SpisokRyushek.xml") || !palette.RootElement()) return;
  for (const TiXmlElement* item = palette.RootElement()->FirstChildElement(); item;
       item = item->NextSiblingElement()) {
    const char* name = item->Attribute("name");
    // The first palette item whose name matches is used. The method returns after it whether or
    // not the factory builds a decoration.
    if (!name || chosen != name) continue;
    if (std::unique_ptr<Ryushka> ryushka = RyushkaFactory(*item)) {
      // The new decoration is placed at the centre of the current view of the field.
      ryushka->SetPosition(Point(static_cast<int>(field.scrollX) + FieldView::fieldViewWidth / 2,
                                 static_cast<int>(field.scrollY) + FieldView::fieldViewHeight / 2));
      ryushka->UploadTextures();
      AddRyushka(std::move(ryushka));
    }
    return;
  }
}

void FieldLook::LoadChipTextures() {
  // Both chip pictures are fetched through the resource manager and held by the field.
  field.chipsTexture = GetResourceManager().GetResource("#Chips", true);
  field.chipsBlikTexture = GetResourceManager().GetResource("#ChipsBlik", true);
}
