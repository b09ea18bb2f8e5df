#pragma once

// The bonus level's part of the program's set-up: its widget type "BonusLevel" joins the
// widget factory.
void InstallBonusLevel();

// The script functions of the bonus level: "StartBonusLevel"(card) makes the layer
// "BonusLevel" the current layer in place of the book menu and starts the card there;
// "ReturnFromBonusLevel"() makes the book menu current again, once, after a level's card
// has flown back into it.
void AddBonusLevelLuaBindings();
