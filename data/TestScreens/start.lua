-- Starts the test screen in place of the game's own start script (copy it over start.lua of
-- a game folder to try the GUI by hand).
SetCustomCursor(true)
GUI:LoadLayers("TestScreens\\TestScreen.xml")
Screen:pushLayer(GUI:getLayer("TestScreen"))
print("TestScreen: shown")
