#pragma once
#include "gameinfo/GameInfoServices.h"

// The running play screens as the store sees them: "SaveState" goes to the match-3 field
// or the differences screen, whichever is shown (GameInfo::SaveState of the global store).
GameInfoServices::PlayScreens& ScreenPlayScreens();

// Sends a message with that name to the widget of the layer; false when either is not
// loaded (the message is then skipped).
bool SendToWidget(const char* layerName, const char* widgetName, const char* messageName);
