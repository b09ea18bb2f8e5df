-- Plays the story's cut-scenes and the final screen in place of the game's own start script
-- (copy it over start.lua of a game folder): a line `MultRoute = n` before it plays scene n
-- (1 to 5; default 1); `MultRoute = "final"` opens the final screen. Scene 5 goes on to the
-- final screen as the game does after the last level. The end of the road (the title
-- screen in the game) ends the program. No key of the game opens it.
GUI:LoadText("Texts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("Resources\\Screens.xml")
StartInitFaerie()
LoadFaerieAnimations("animations.xml")
LoadFaerieJobPresets("FaerieJobPresets.xml")
EndInitFaerie()
-- The titles' and the epilogue's fonts and the symbols' sheet.
LoadResource("FieldResource.xml")
-- The cross-fades fade the book menu's tracks out.
LoadResource("BooksResource.xml")
GUI:LoadLayers("Layers\\Menus.xml")
LoadResource("Resources\\Mult.xml")
GUI:LoadText("MultTexts.xml")
LoadParticles("MultParticles.xml")
LoadEffects("MultEffects.xml")
GUI:LoadLayers("Layers\\Mult.xml")

if not gameInfo:isPlayerExist("Developer") then gameInfo:AddNewPlayer("Developer") end
gameInfo:setActivePlayer("Developer")

function GoToMainMenu()
  print("MultScenes: the road is done")
  CloseApplication()
end

local route = MultRoute or 1
if route == "final" then
  EnterFinalScreen()
elseif route == 5 then
  PlayFinale()
else
  PlayMultScene(route, GoToMainMenu)
end
print("MultScenes: route " .. route)
