#pragma once

// The script functions of the developer layer "FieldView" (data/FieldView): a level shown
// without being played, its style switched, its map opened, a tour that steps on by
// itself. No key of the game reaches them; only that layer's start script calls them.
void AddFieldViewLuaBindings();
