// The differences levels' files. The first byte chooses: 0 the card list "Differences.xml"
// (its cards, their patches and masks, and each listed card file), 1 a card file (the
// background and layers, each layer's emitter points). The resource lists' pictures are
// loaded once per process.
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

}  // namespace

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
