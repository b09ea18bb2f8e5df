// The match-3 level file "level.xml": the first levels of the input each loaded and dealt
// as a level start deals them, played for a few frames with clicks on the field and drawn
// (the level editor's load has a target of its own, LevelEditorFuzz.cpp: it costs a second
// an input). The field's pictures, styles and particles are loaded once per process, and one
// field plays every input, as the game's one field plays level after level: making a field
// (its energy pictures, its particle grid) costs more than a level.
#include <set>

#include "FuzzGameFiles.h"
#include "FuzzSupport.h"
#include "field/GameField.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

namespace {

constexpr int kLevelsPerInput = 3;
constexpr float kFrame = 1.0f / 60.0f;

void PlayAFewFrames(GameField& field) {
  const Point clicks[] = {{400, 300}, {422, 300}, {100, 120}, {700, 500}};
  for (const Point& click : clicks) {
    field.Update(kFrame);
    field.MouseMove(click);
    field.MouseDown(click);
    field.Update(kFrame);
    field.MouseUp(click);
  }
  for (int frame = 0; frame < 4; ++frame) field.Update(kFrame);
  field.Draw();
  GetRenderDevice().Flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::LoadGameContent({"Resources\\Common.xml", "FieldResource.xml"},
                                                  "FieldParticles.xml", "FieldEffects.xml");
  (void)ready;
  fuzz::InGameFolder inGame;
  Random::Seed(1);
  const std::string path = fuzz::WriteInput(data, size, "level.xml");
  static GameField* const field = new GameField("GameField");
  field->levelFile.levelDocument.Clear();
  if (LoadXmlFile(field->levelFile.levelDocument, path) && field->levelFile.levelDocument.RootElement()) {
    std::set<std::string> names;
    for (const TiXmlElement* level = field->levelFile.levelDocument.RootElement()->FirstChildElement("Level");
         level && names.size() < kLevelsPerInput; level = level->NextSiblingElement("Level"))
      if (const char* name = level->Attribute("name")) names.insert(name);
    for (const std::string& name : names) {
      field->levelNames = {name};
      field->levelNameIndex = 0;
      field->levelStart.StartDemoLevel();
      PlayAFewFrames(*field);
    }
  }
  fuzz::ForgetReports();
  return 0;
}
