#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"

class GameField;

// The match-3 level in progress in the player's saved game: a flat sequence of raw
// little-endian fields (SavedGameFile::SaveState writes it, SavedGameFile::LoadState reads
// it).
namespace SavedGame {

// The first int32 of a match-3 saved game; a file that starts otherwise is another kind.
constexpr int32_t kMarker = 2314;
// Record widths in the file.
constexpr size_t kSlotRecord = 9;
constexpr size_t kChipRecord = 172;
constexpr size_t kReceiverRecord = 79;
constexpr size_t kParticleRecord = 50;
// The longest counted name the file may hold.
constexpr size_t kMaxName = 255;

}  // namespace SavedGame

// A counted text: an int32 length, then the bytes without a terminator.
void WriteLengthPrefixedString(ByteWriter& out, const std::string& text);
// The reverse; false (and nothing read) when the length is negative, above
// SavedGame::kMaxName or beyond the bytes left.
bool ReadLengthPrefixedString(ByteReader& in, std::string& text);

// The field's level in progress written to and read from the player's saved game: it
// reads every part of the field and the running controllers, and a load rebuilds them
// from the level and the file.
class SavedGameFile {
 public:
  explicit SavedGameFile(GameField& field) : field(field) {}
  // False when nothing was written or read.
  bool SaveState(const std::string& path);
  bool LoadState(const std::string& path);

 private:
  GameField& field;
};
