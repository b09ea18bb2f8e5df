// The game-state files: "GameInfo.xml" (profiles, settings, high scores), "LevelMap.xml"
// and "MusicMap.xml", read by the store as at start-up and written back. The first byte
// chooses which file the input stands for; the others are the game folder's own.
#include "FuzzSupport.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/GameInfoServices.h"

namespace {

// The store's calls on the GUI, sound and resources go nowhere.
struct NoServices : GameInfoServices::Gui,
                    GameInfoServices::Sound,
                    GameInfoServices::Resources,
                    GameInfoServices::PlayScreens {};

void CopyGameFile(const std::string& name) {
  std::string bytes;
  Files::ReadWholeFile(std::string(GLIMMER_GAME_DIR) + "/" + name, bytes);
  fuzz::WriteInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static NoServices services;
  static const char* const kFiles[] = {"GameInfo.xml", "LevelMap.xml", "MusicMap.xml"};
  const std::string folder = fuzz::Folder();
  for (const char* name : kFiles) CopyGameFile(name);
  fuzz::WriteInput(data + 1, size - 1, kFiles[data[0] % 3]);
  {
    GameInfo store;
    store.SetDataFolder(folder);
    store.SetServices({&services, &services, &services, &services});
    store.LoadGameInfo();
    for (int i = 0; i < store.getNumberOfPlayers() && i < 4; ++i) {
      store.setActivePlayer(store.getPlayerName(i));
      store.getLevel();
      store.NeedStartISpyLevel();
    }
    store.AddNewPlayer("Fuzz");
    store.SaveGameInfo();
  }
  fuzz::ForgetReports();
  return 0;
}
