// The differences levels' files. The first byte chooses: 0 the card list "Differences.xml"
// (its cards, their patches and masks, and each listed card file), 1 a card file (the
// background and layers, each layer's emitter points). The resource lists' pictures are
// loaded once per process. Beside the game folder's files, the target makes a seed of the
// largest list the limits allow.
#include <string>
#include <vector>

#include "FuzzGameFiles.h"
#include "FuzzSupport.h"
#include "bonuslevel/Card.h"
#include "render/ResourceManager.h"

namespace {

constexpr size_t kCardFilesPerInput = 3;

void ReadLayers(const Card& card) {
  for (const CardLayer& layer : card.layers) layer.EmitterPoints();
}

// Every card the list may hold with every difference a card may have, each naming one opaque
// 256 x 256 picture of the game folder, spelt a way of its own through the folders beside the
// patches' (".." back out of each). Read as one picture, it takes a fraction of a second; read
// as thousands, each decoded and masked, it took seconds.
std::string LargestCardList() {
  const char* const detours[] = {
      "..\\Differences\\", "..\\Cards\\..\\Differences\\", "..\\Frame\\..\\Differences\\",
      "..\\..\\BonusLevels\\Differences\\", "..\\..\\Books\\..\\BonusLevels\\Differences\\"};
  constexpr int kDetours = sizeof detours / sizeof detours[0];
  std::string list = "<Cards>";
  int spelling = 0;
  for (int card = 0; card < kMaxCards; ++card) {
    list += "<Card name='c" + std::to_string(card) +
            "' fileName='.\\BonusLevels\\card00.xml'><Differences>";
    for (int difference = 0; difference < kMaxCardDifferences; ++difference, ++spelling) {
      // The spelling's number in base kDetours, a detour a digit: no detour begins another,
      // so distinct numbers give distinct names.
      std::string path;
      for (int rest = spelling; rest > 0; rest /= kDetours) path += detours[rest % kDetours];
      list += "<Difference texture='" + path + "..\\..\\Books\\IconButtonSubstr.png' x='" +
              std::to_string(difference) + "' y='1'/>";
    }
    list += "</Differences></Card>";
  }
  return list + "</Cards>";
}

void MakeSeeds(const std::string& folder) {
  fuzz::WriteSeed(folder, "largest-list", 0, LargestCardList());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool ready =
      fuzz::LoadGameContent({"Resources\\Common.xml", "Resources\\BonusLevel.xml"});
  (void)ready;
  fuzz::InGameFolder inGame;
  ResourceManager& resources = GetResourceManager();
  if (data[0] % 2 == 0) {
    std::vector<Card> cards;
    ReadDifferences(fuzz::WriteInput(data + 1, size - 1, "Differences.xml"), resources, cards);
    for (size_t i = 0; i < cards.size() && i < kCardFilesPerInput; ++i) {
      if (LoadCardFile(cards[i], cards[i].fileName, resources)) ReadLayers(cards[i]);
    }
  } else {
    Card card;
    if (LoadCardFile(card, fuzz::WriteInput(data + 1, size - 1, "card.xml"), resources)) ReadLayers(card);
  }
  fuzz::ForgetReports();
  return 0;
}
