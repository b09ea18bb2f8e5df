/*
 * Resets the generation table so every value holds -1, its unset mark.
 */
#include "fieldmodel/FieldRecords.h"

void GenerationTable::Reset() {
  for (auto& row : values) row.fill(-1);
}
