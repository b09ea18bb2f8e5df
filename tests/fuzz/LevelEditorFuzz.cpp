// The match-3 level file as the level editor reads it: the input's first level loaded for
// editing over the largest grid, with the store's level map (its place in the map chooses
// the style), updated and drawn. Slow (a second an input: the editor's grid is the largest
// a level may have); the plain load, deal and play is LevelFuzz.cpp.
#include <memory>

#include "FuzzGameFiles.h"
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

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
  {
    auto field = std::make_unique<GameField>("GameField");
    if (LoadXmlFile(field->levelDocument, path) && field->levelDocument.RootElement()) {
      field->levelDocumentRead = true;
      const TiXmlElement* level = field->levelDocument.RootElement()->FirstChildElement("Level");
      if (const char* name = level ? level->Attribute("name") : nullptr) {
        field->LoadLevelForEdit(name);
        field->Update(1.0f / 60.0f);
        field->MouseDown(Point(400, 300));
        field->MouseUp(Point(400, 300));
        field->Draw();
      }
    }
  }
  GetRenderDevice().Flush();
  fuzz::ForgetReports();
  return 0;
}
