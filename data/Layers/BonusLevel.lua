-- The bonus level's handler. The book menu posts "StartBonusLevel" with the chapter's card
-- (Books.lua passes it to StartBonusLevel, which replaces the book menu by this layer);
-- the level posts "CompleteLevelReturnToBooks" every frame once its card is back in the
-- book, and the first one hands the screen back to the book menu as the flight left it.

local function BonusLevelWidget()
  return GUI:getLayer("BonusLevel"):getWidget("BonusLevel")
end

-- The in-game menu (the match-3 level's layer "MenuInGame") over the level. Its handler is
-- the match-3 level's; while the menu stands over this level its presses are answered here:
-- "Continue" closes it, "Leave" leaves the level for the book menu, "Restart" means nothing
-- here. Without that layer the menu button leaves at once.
local menuOverBonusLevel = false

local function LeaveBonusLevel()
  gameInfo:MenuInGameExit()
  EnterBooksInBonusLevel()
  print("BonusLevel: left for the book menu")
end

local function OpenBonusLevelMenu()
  local menu = GUI:getLayer("MenuInGame")
  if not menu then
    LeaveBonusLevel()
    return
  end
  if menuOverBonusLevel then return end
  menuOverBonusLevel = true
  gameInfo:PushMenuInGame()
  Screen:pushLayer(menu)
  print("BonusLevel: menu opened")
end

local function CloseBonusLevelMenu()
  menuOverBonusLevel = false
  Screen:popLayer()
  gameInfo:PopMenuInGame()
  print("BonusLevel: menu closed")
end

local levelMenuHandler = MenuInGameHandler
function MenuInGameHandler(message)
  if not menuOverBonusLevel then
    if levelMenuHandler then levelMenuHandler(message) end
  elseif message:is("Continue", "press") then
    CloseBonusLevelMenu()
  elseif message:is("Leave", "press") then
    menuOverBonusLevel = false
    LeaveBonusLevel()
  elseif not message:is("Restart", "press") then
    -- What the level queues for its layer while the menu stands over it.
    BonusLevelHandler(message)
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
