#include "fieldview/LetterTexts.h"

LevelCompleteText::LevelCompleteText() = default;
LevelCompleteText::~LevelCompleteText() = default;

LevelTitleText::LevelTitleText() = default;
LevelTitleText::~LevelTitleText() = default;
