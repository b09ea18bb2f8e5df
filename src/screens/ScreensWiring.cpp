#include "gui/LoadProgress.h"
#include "render/ResourceEngineHooks.h"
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
  RegisterScreenFactories();
  SetLoadingProgressDrawer(&DrawLoadScreenFrame);
}
