#include "gui/LoadProgress.h"
#include "render/ResourceEngineHooks.h"
#include "screens/LayeredAnimation.h"
#include "screens/LoadScreen.h"

namespace {

// The resource manager's media services plus the load screen's pictures.
class ScreensMediaHooks : public ResourceEngineHooks {
 public:
  void CreateLoadScreenTextures() override { ::CreateLoadScreenTextures(); }
};

}  // namespace

void InstallScreens() {
  static ScreensMediaHooks media;
  Engine::SetMediaHooks(&media);
  // The story's cut-scenes and the final screen, and the cut-scenes' script interface.
  RegisterCutSceneFactories();
  AddCutSceneLuaBindings();
  RegisterScreenFactories();
  SetLoadingProgressDrawer(&DrawLoadScreenFrame);
}
