/*
 * Adapts the game-info store to the kernel's Engine::GameInfoHooks interface: every override
 * forwards to the store from GetGameInfo(). GameInfoEngineHooks returns one function-local static
 * adapter.
 */
#include "gameinfo/GameInfoHooks.h"

#include "gameinfo/GameInfo.h"

namespace {

class StoreHooks : public Engine::GameInfoHooks {
 public:
  bool LoadGameInfo() override { return GetGameInfo().LoadGameInfo(); }
  void SaveGameInfo() override { GetGameInfo().SaveGameInfo(); }
  void SendLogReport() override { GetGameInfo().SendLogReport(); }
  bool isFullScreen() override { return GetGameInfo().isFullScreen(); }
  std::string GetDataFolder() override { return GetGameInfo().GetDataFolder(); }
};

}  // namespace

Engine::GameInfoHooks& GameInfoEngineHooks() {
  static StoreHooks hooks;
  return hooks;
}
