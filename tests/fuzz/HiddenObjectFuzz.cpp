// The hidden-object level's two files: the level file (pictures, objects, hints) and the
// actions file (the regions' scripts), loaded into the realm's scene, played for a few
// frames with pointer moves and clicks, and cleared. The first byte chooses: even, the input
// is the level file of realm byte / 2 (with the game's actions file); odd, its actions
// file (with the game's level file). The scenes' pictures are small stand-ins
// (FuzzGameFiles.h): the scene decodes them at every load.
#include "FuzzGameFiles.h"
#include "ispy/ISpyRealms.h"
#include "ispy/ISpyScene.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool ready = [] {
    fuzz::LoadGameContent({"Resources\\Common.xml", "ISpyResource.xml"}, "ISpyParticles.xml",
                          "ISpyEffects.xml");
    fuzz::InGameFolder inGame;
    fuzz::SmallSceneFolder();
    return true;
  }();
  (void)ready;
  fuzz::InGameFolder inGame;
  Files::SetCurrentFolder(fuzz::SmallSceneFolder());
  const bool actions = data[0] % 2 == 1;
  const ISpyRealm* realm = FindISpyRealm((data[0] / 2) % kISpyRealmCount);
  const std::string game = std::string(GLIMMER_GAME_DIR) + "/" + realm->levelName;
  const std::string input = fuzz::WriteInput(data + 1, size - 1, actions ? "actions.xml" : "level.xml");
  {
    ISpyScene scene("ISpyLevel");
    if (scene.LoadLevel(actions ? game + ".xml" : input, actions ? input : game + "_actions.xml", nullptr)) {
      const Point points[] = {{400, 300}, {120, 450}, {650, 200}};
      for (const Point& p : points) {
        scene.MouseMove(p);
        scene.MouseDown(p);
        scene.UpdateScene(1.0f / 60.0f);
      }
      for (int frame = 0; frame < 5; ++frame) scene.UpdateScene(1.0f / 60.0f);
      scene.Draw();
    }
    scene.ClearScene();
  }
  fuzz::ForgetReports();
  return 0;
}
