-- Starts the flow screens in place of the game's own start script (copy it over start.lua of
-- a game folder to watch the transitions and dialogs by hand).
GUI:LoadText("Texts.xml")
LoadResource("Resources\\Common.xml")
gameInfo:LoadHintMessages("FlowScreens\\FlowHints.xml")
GUI:LoadLayers("FlowScreens\\Flow.xml")
StartFlowScreens()
