-- Starts a differences bonus level in place of the game's own start script (copy it over
-- start.lua of a game folder): a developer player at the card's level, the book menu opened
-- on the card's chapter, and the card's level started over it, as the book menu starts it
-- after the chapter's last match-3 level. The card is BonusCard when a line before this
-- script sets it, else 0. When the card is back in the book, the book menu goes on as
-- usual (or, with BonusQuitAfterReturn set, the program ends). There is no title screen
-- here: the in-game menu's "Leave" saves the level and ends the program, and so does the
-- book menu's way back to the title. No key of the game opens it.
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
-- The match-3 level's layers hold the in-game menu the level's menu button opens.
LoadResource("FieldResource.xml")
GUI:LoadText("FieldTexts.xml")
LoadParticles("FieldParticles.xml")
LoadEffects("FieldEffects.xml")
GUI:LoadLayers("Layers\\Game.xml")
gameInfo:LoadHintMessages("HintMessages.xml")
GUI:LoadLayers("Layers\\Menus.xml")
LoadResource("Resources\\BonusLevel.xml")
GUI:LoadText("BonusLevelTexts.xml")
GUI:LoadLayers("Layers\\BonusLevel.xml")
LoadResource("BooksResource.xml")
GUI:LoadText("BooksTexts.xml")
GUI:LoadLayers("Layers\\Books.xml")

function LeaveBonusLevelToTitle()
  print("BonusLevelView: left")
  CloseApplication()
end
GoToMainMenu = LeaveBonusLevelToTitle

local card = BonusCard or 0
if not gameInfo:isPlayerExist("Developer") then gameInfo:AddNewPlayer("Developer") end
gameInfo:setActivePlayer("Developer")
-- The chapter's differences level: level 5 c + 4 has chapter page c.
gameInfo:setLevel(5 * card + 4)
gameInfo:UploadBooksAndBonus()
Screen:pushLayer(GUI:getLayer("BooksLayer"))
local books = GUI:getLayer("BooksLayer"):getWidget("Books")
books:AcceptMessage(Message("Init"))
-- The book open on the card's chapter, its scene waiting for the level's completion.
books:AcceptMessage(Message("InitViewForInBonusLevelState"))
StartBonusLevel(card)
print("BonusLevelView: card " .. card .. " started")

if BonusQuitAfterReturn then
  local levelHandler = BonusLevelHandler
  function BonusLevelHandler(message)
    levelHandler(message)
    if message:is("CompleteLevelReturnToBooks") then CloseApplication() end
  end
end
