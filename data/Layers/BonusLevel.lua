-- The bonus level's handler. The book menu posts "StartBonusLevel" with the chapter's card
-- (Books.lua passes it to StartBonusLevel, which replaces the book menu by this layer);
-- the level posts "CompleteLevelReturnToBooks" every frame once its card is back in the
-- book, and the first one hands the screen back to the book menu as the flight left it.

local function BonusLevelWidget()
  return GUI:getLayer("BonusLevel"):getWidget("BonusLevel")
end

-- The in-game menu over the level; until the game has one, the menu button leaves the
-- level for the book menu.
local function OpenBonusLevelMenu()
  local menu = GUI:getLayer("MenuInGame")
  if menu then
    gameInfo:PushMenuInGame()
    Screen:pushLayer(menu)
  else
    gameInfo:MenuInGameExit()
    EnterBooksInBonusLevel()
  end
end

function BonusLevelHandler(message)
  if message:is("1_BonusHint", "press") then
    BonusLevelWidget():AcceptMessage(Message("FaerieBonusLevelShowHint"))
  elseif message:is("1_BonusExit", "press") then
    OpenBonusLevelMenu()
  elseif message:is("CompleteLevelReturnToBooks") then
    if ReturnFromBonusLevel() then print("BonusLevel: back in the book menu") end
  end
end
