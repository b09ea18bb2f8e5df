#include "fieldview/LoseLifeText.h"

LoseLifeText::LoseLifeText() = default;
LoseLifeText::~LoseLifeText() = default;
