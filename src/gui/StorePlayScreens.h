#pragma once

// Makes the GUI's layers and widgets the store's screens (GameInfoServices::PlayScreens):
// "SaveState", the in-game menu and the store's commands reach the widgets by name.
void InstallStorePlayScreens();
