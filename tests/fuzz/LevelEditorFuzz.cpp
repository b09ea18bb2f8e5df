// The match-3 level file as the level editor reads it: the input's first level loaded for
// editing over the largest grid, with the store's level map (its place in the map chooses
// the style), updated and drawn, in one field for every input (as the editor keeps its
// field from level to level). The plain load, deal and play is LevelFuzz.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzGameFiles.h"
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/LevelSequence.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

namespace {

// The player at the chapter of the level's place in the map: the level's load then shows
// the style the editor shows it in, and does not switch styles twice an input (a style
// decodes its pictures anew when it comes).
void SetChapterOfLevel(const std::string& name) {
  const std::vector<std::string> names = GetGameInfo().getLevelNames();
  int position = 0;
  while (position < LevelSequence::kMatch3Levels &&
         !(position < static_cast<int>(names.size()) && names[position] == name))
    ++position;
  GetGameInfo().setLevel(std::min(position / 4, 15) * 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::LoadGameContent({"Resources\\Common.xml", "FieldResource.xml", "EditorResource.xml"},
                          "FieldParticles.xml", "FieldEffects.xml");
    fuzz::InGameFolder inGame;
    fuzz::CopyGameFile("GameInfo.xml");
    fuzz::CopyGameFile("LevelMap.xml");
    GetGameInfo().SetDataFolder(fuzz::Folder());
    GetGameInfo().LoadGameInfo();
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  Random::Seed(1);
  const std::string path = fuzz::WriteInput(data, size, "level.xml");
  static GameField* const field = new GameField("GameField");
  field->levelFile.levelDocument.Clear();
  if (LoadXmlFile(field->levelFile.levelDocument, path) && field->levelFile.levelDocument.RootElement()) {
    field->levelFile.levelDocumentRead = true;
    const TiXmlElement* level = field->levelFile.levelDocument.RootElement()->FirstChildElement("Level");
    if (const char* name = level ? level->Attribute("name") : nullptr) {
      SetChapterOfLevel(name);
      field->levelFile.LoadLevelForEdit(name);
      field->Update(1.0f / 60.0f);
      field->MouseDown(Point(400, 300));
      field->MouseUp(Point(400, 300));
      field->Draw();
    }
  }
  GetRenderDevice().Flush();
  fuzz::ForgetReports();
  return 0;
}
