// The developer's play log of a player: per level won, how long the energy front stayed
// near each cell and every bonus used (written only under the statistics switch).
#include "field/PlayLog.h"

#include <algorithm>

#include "field/GameField.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ErrorReport.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

void SetLogInt(TiXmlElement& element, const char* name, int value) {
  element.SetAttribute(name, IntToString(value));
}

// The player's log as it stands, or a new one. A file that does not read is kept aside,
// never overwritten.
void LoadPlayLog(const std::string& path, TiXmlDocument& document) {
  std::string contents;
  if (Files::ReadWholeFile(path, contents)) {
    document.Parse(contents.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (!document.Error() && document.RootElement()) return;
    std::string aside;
    if (Files::MoveAside(path, aside))
      LogError(W("Файл ") + path + W(" не прочитан и сохранён как ") + aside);
    document.Clear();
  }
  document.InsertEndChild(TiXmlElement("root"));
}

}  // namespace

std::string PlayLog::FormatHex4(int32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  int v = std::clamp(value, 0, 0xFFFF);
  std::string text;
  for (int d = 4096; d >= 1; d /= 16) {
    text += kDigits[v / d];
    v -= (v / d) * d;
  }
  return text;
}

void PlayLog::WriteLevelLog(const std::string& logLevelName) {
  if (!LevelStatisticsOn()) return;
  GameInfo& info = GetGameInfo();
  const std::string path =
      info.GetDataFolder() + "/Log/log_" + Files::SanitiseFileName(info.getName()) + ".xml";
  TiXmlDocument document;
  LoadPlayLog(path, document);
  TiXmlElement* root = document.RootElement();
  for (TiXmlElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
    const char* name = e->Attribute("name");
    if (name && logLevelName == name) {
      root->RemoveChild(e);
      break;
    }
  }
  TiXmlElement* level = root->InsertEndChild(TiXmlElement("Level"))->ToElement();
  level->SetAttribute("name", logLevelName);
  for (int r = 0; r < field.rowCount; ++r) {
    std::string text;
    for (int c = 0; c < field.columnCount; ++c) {
      const Chip* chip = field.CellAt(c, r);
      // Seconds as whole numbers; a counter beyond four hex digits writes FFFF.
      const float seconds = chip == field.noCell ? 0.0f : chip->removalCount;
      text += FormatHex4(seconds > 0.0f ? static_cast<int32_t>(std::min(seconds, 65535.0f)) : 0);
    }
    level->InsertEndChild(TiXmlElement("Line"))->InsertEndChild(TiXmlText(text));
  }
  TiXmlElement* bonuses = level->InsertEndChild(TiXmlElement("BonusLog"))->ToElement();
  for (const BonusLogEntry& entry : field.bonusLog) {
    TiXmlElement* bonus = bonuses->InsertEndChild(TiXmlElement("OneBonus"))->ToElement();
    SetLogInt(*bonus, "bonus", entry.bonus);
    SetLogInt(*bonus, "x", entry.column);
    SetLogInt(*bonus, "y", entry.row);
    SetLogInt(*bonus, "used", entry.used);
    if (entry.bonus == 2) {
      SetLogInt(*bonus, "x2", entry.column2);
      SetLogInt(*bonus, "y2", entry.row2);
    }
  }
  TiXmlPrinter printer;
  document.Accept(&printer);
  SaveFile(path, printer.Str());
}
