// The field controllers by name: the saved game stores each controller's name, and loading
// makes the kind of that name with its loading constructor.
#include "field/Destroyers.h"
#include "field/FieldController.h"
#include "field/MovementControllers.h"
#include "field/RemovalControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"

namespace ControllerRegistry {

namespace {

using Maker = FieldController* (*)(GameField&);

template <class Kind>
FieldController* Make(GameField& field) {
  return new Kind(&field);
}

struct Entry {
  const char* name;
  Maker make;  // null: the kind is not built yet (the movement kinds come with the level run)
};

// In the order the saved game's reader tests the names.
const std::array<Entry, kKinds> kTable = {{
    {"SequenceDestroyer", &Make<SequenceDestroyer>},
    {"FieldMover", &Make<FieldMover>},
    {"ChipRemover", &Make<ChipRemover>},
    {"ChipExplodeRemover", &Make<ChipExplodeRemover>},
    {"PiecesFly", &Make<PiecesFly>},
    {"ChipPiecesFly", &Make<ChipPiecesFly>},
    {"LineBonus", &Make<LineBonus>},
    {"MoveFieldOnStart", &Make<MoveFieldOnStart>},
    {"ReshuffleChip", &Make<ReshuffleChip>},
    {"ReshuffleChipNew", &Make<ReshuffleChipNew>},
    {"IBonusAdding", &Make<IBonusAdding>},
    {"SwapChip", &Make<SwapChip>},
    {"DelaySquareDestroyer", &Make<DelaySquareDestroyer>},
    {"Iskra", &Make<Iskra>},
    {"StartText", &Make<StartText>},
    {"DelayDestroySquare", &Make<DelayDestroySquare>},
    {"DelaySendMessage", &Make<DelaySendMessage>},
    {"ScoreLevi", &Make<ScoreLevi>},
    {"BonusChipLighter", &Make<BonusChipLighter>},
    {"ShowMaybeMove", &Make<ShowMaybeMove>},
    {"MusicVolumeController", &Make<MusicVolumeController>},
    {"ShowTimeUp", &Make<ShowTimeUp>},
    {"ShowNoMovesReshuffle", &Make<ShowNoMovesReshuffle>},
    {"ShowLongChainText", &Make<ShowLongChainText>},
    {"ShowToolInfoText", &Make<ShowToolInfoText>},
}};

}  // namespace

const std::array<const char*, kKinds>& Names() {
  static const std::array<const char*, kKinds> names = [] {
    std::array<const char*, kKinds> n{};
    for (size_t i = 0; i < kTable.size(); ++i) n[i] = kTable[i].name;
    return n;
  }();
  return names;
}

FieldController* Create(const std::string& name, GameField& field) {
  for (const Entry& entry : kTable)
    if (name == entry.name) return entry.make ? entry.make(field) : nullptr;
  return nullptr;
}

int BuiltKinds() {
  int built = 0;
  for (const Entry& entry : kTable) built += entry.make ? 1 : 0;
  return built;
}

}  // namespace ControllerRegistry
