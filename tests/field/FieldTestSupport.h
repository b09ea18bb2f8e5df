#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "field/GameField.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/TempFolderTestSupport.h"

namespace field_test {

// The Lines of a level, top row first, as the level file writes them.
inline std::string LinesXml(const std::vector<std::string>& lines) {
  std::string xml;
  for (const std::string& line : lines) xml += "<Line>" + line + "</Line>";
  return xml;
}

// A receiver element: rectangle, picture cell, timer and an optional shape.
inline std::string ReceiverXml(int x, int y, int width, int height, const std::string& map = "",
                               const std::string& initTime = "60") {
  return "<EnergyReceiver cameraSens=\"2\"><Rect x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\"/><UV u=\"0\" v=\"0\"/><Timer initTime=\"" + initTime +
         "\"/>" + map + "</EnergyReceiver>";
}

// A Level element with the chip kinds 0 and 1, the Lines, anything extra and the receivers.
inline std::string LevelXml(const std::string& name, const std::vector<std::string>& lines,
                            const std::string& receivers = "", const std::string& extra = "") {
  return "<Level name=\"" + name + "\"><Chips><Chip n=\"0\"/><Chip n=\"1\"/></Chips>" +
         LinesXml(lines) + extra + "<EnergyReceivers><Texture name=\"#Receivers_1\"/>" +
         receivers + "</EnergyReceivers></Level>";
}

// Kinds over a loaded level, top row first like the Lines: a digit is that kind, 'r' the
// rubbish chip, anything else leaves the cell without a chip.
inline void SetKinds(GameField& field, const std::vector<std::string>& rows) {
  const int top = static_cast<int>(rows.size()) - 1;
  for (int j = 0; j <= top; ++j)
    for (int c = 0; c < static_cast<int>(rows[j].size()); ++c) {
      Chip* chip = field.CellAt(c, top - j);
      if (chip == field.noCell) continue;
      const char k = rows[j][c];
      chip->kind = k >= '0' && k <= '9' ? k - '0' : k == 'r' ? FieldGeometry::kRubbishKind : -1;
      chip->UpdateUV();
    }
}

// Hears the samples the field plays (and the factors of the pitched ones) while it lives.
class SampleCounter {
 public:
  SampleCounter() {
    FieldSound::SetListener([this](const std::string& sample) { samples.push_back(sample); });
    FieldSound::SetPitchListener([this](const std::string&, float pitch) { pitches.push_back(pitch); });
  }
  ~SampleCounter() {
    FieldSound::SetListener(nullptr);
    FieldSound::SetPitchListener(nullptr);
  }
  int Count(const std::string& sample) const {
    return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
  }
  std::vector<std::string> samples;
  std::vector<float> pitches;
};

// Two loaded levels hold the same cells, source, extra squares, rubbish limits, check
// points, chip kinds and receivers.
inline void ExpectSameLevel(const GameField& a, const GameField& b) {
  EXPECT_EQ(a.columnCount, b.columnCount);
  EXPECT_EQ(a.rowCount, b.rowCount);
  ASSERT_EQ(a.chips.size(), b.chips.size());
  for (size_t i = 0; i < a.chips.size(); ++i) {
    const Chip& x = a.chips[i];
    const Chip& y = b.chips[i];
    EXPECT_EQ(x.column, y.column) << i;
    EXPECT_EQ(x.row, y.row) << i;
    EXPECT_EQ(x.wall, y.wall) << i;
    EXPECT_EQ(x.ice, y.ice) << i;
    EXPECT_EQ(x.rubbishCell, y.rubbishCell) << i;
    EXPECT_EQ(x.stone, y.stone) << i;
    EXPECT_EQ(x.noColour, y.noColour) << i;
    EXPECT_EQ(x.bonusKind, y.bonusKind) << i;
    EXPECT_EQ(x.bonusValue, y.bonusValue) << i;
    EXPECT_EQ(x.kind, y.kind) << i;
  }
  EXPECT_EQ(a.energySourceColumn, b.energySourceColumn);
  EXPECT_EQ(a.energySourceRow, b.energySourceRow);
  EXPECT_EQ(a.cellPresent, b.cellPresent);
  for (int c = 0; c < a.columnCount; ++c) EXPECT_EQ(a.columnRubbishMax[c], b.columnRubbishMax[c]) << c;
  EXPECT_EQ(a.columnRubbishCount, b.columnRubbishCount);
  EXPECT_EQ(a.chipSetCount, b.chipSetCount);
  EXPECT_EQ(a.chipSet, b.chipSet);
  ASSERT_EQ(a.checkPoints.size(), b.checkPoints.size());
  for (size_t i = 0; i < a.checkPoints.size(); ++i) {
    EXPECT_EQ(a.checkPoints[i].x, b.checkPoints[i].x);
    EXPECT_EQ(a.checkPoints[i].y, b.checkPoints[i].y);
    EXPECT_EQ(a.checkPoints[i].r, b.checkPoints[i].r);
  }
  EXPECT_EQ(a.receiversTextureName, b.receiversTextureName);
  ASSERT_EQ(a.receivers.size(), b.receivers.size());
  for (size_t i = 0; i < a.receivers.size(); ++i) {
    const EnergyReceiver& x = a.receivers[i];
    const EnergyReceiver& y = b.receivers[i];
    EXPECT_EQ(x.column, y.column);
    EXPECT_EQ(x.row, y.row);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.uvColumn, y.uvColumn);
    EXPECT_EQ(x.uvRow, y.uvRow);
    EXPECT_EQ(x.map, y.map);
    EXPECT_EQ(x.initTime, y.initTime);
    EXPECT_EQ(x.cameraSens, y.cameraSens);
  }
}

// A field on a temporary game folder that is also the data folder; the global store has no
// player (level 0) unless a test adds one. Reports are recorded, the log goes to the folder.
class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tempFolder.Path();
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
    GetGameInfo().Reset();
    GetGameInfo().SetDataFolder(folder);
    Platform::SetMessageBoxes(nullptr);
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    ResetShownErrorReports();
    Log().Open(folder + "/log.htm", true);
    Random::Seed(1);
  }
  void TearDown() override {
    fields.clear();
    Log().Close();
    Files::SetCurrentFolder(oldFolder);
    GetGameInfo().Reset();
    GetGameInfo().SetDataFolder("");
    const std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteFileAtomically(folder + "/" + name, text));
  }
  std::string Read(const std::string& path) {
    std::string text;
    Files::ReadWholeFile(path, text);
    return text;
  }
  std::string LogText() { return Read(folder + "/log.htm"); }
  std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }

  // A field made the way the widget factory makes it (on the heap), kept until TearDown.
  GameField& MakeField() {
    fields.push_back(std::make_unique<GameField>("GameField"));
    return *fields.back();
  }

  // Puts levels into the field's document, as if "level.xml" held them.
  static void SetLevels(GameField& field, const std::string& levels) {
    field.levelFile.levelDocument.Clear();
    field.levelFile.levelDocument.Parse(("<Levels>" + levels + "</Levels>").c_str(), nullptr,
                              TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(field.levelFile.levelDocument.Error()) << field.levelFile.levelDocument.ErrorDesc();
  }
  // A field holding one level made of the Lines (top row first), already loaded.
  GameField& FieldWithLevel(const std::vector<std::string>& lines, const std::string& receivers = "",
                            const std::string& extra = "") {
    GameField& field = MakeField();
    SetLevels(field, LevelXml("test", lines, receivers, extra));
    field.levelFile.LoadLevel("test");
    return field;
  }

  // Saves the field's level under its name into "level.xml" of the folder and loads that
  // file into a new field, whose level is then loaded.
  GameField& SaveAndReload(GameField& field, const std::string& name) {
    EXPECT_TRUE(field.levelFile.SaveLevel(name));
    GameField& reloaded = MakeField();
    EXPECT_TRUE(LoadXmlFile(reloaded.levelFile.levelDocument, "level.xml"));
    reloaded.levelFile.LoadLevel(name);
    return reloaded;
  }

  // Active player at a level number.
  void PlayAtLevel(int level) {
    GetGameInfo().AddNewPlayer("Tester");
    GetGameInfo().setLevel(level);
  }

  temp_test::TempFolder tempFolder{"field"};
  std::string folder, oldFolder;
  std::vector<std::unique_ptr<GameField>> fields;
};

}  // namespace field_test
