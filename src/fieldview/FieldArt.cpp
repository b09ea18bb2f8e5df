#include "fieldview/FieldArt.h"

#include "fieldview/Fish.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/Ryushka.h"

// Made and destroyed where the owned objects' classes are complete.
FieldArt::FieldArt() = default;
FieldArt::~FieldArt() = default;
