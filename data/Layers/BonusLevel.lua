-- The bonus level's handler. The book menu posts "StartBonusLevel" with the chapter's card
-- (Books.lua passes it to StartBonusLevel, which replaces the book menu by this layer);
-- the level posts "CompleteLevelReturnToBooks" every frame once its card is back in the
-- book, and the first one hands the screen back to the book menu as the flight left it.

local function BonusLevelWidget()
  return GUI:getLayer("BonusLevel"):getWidget("BonusLevel")
end

local function SendToBonusLevel(name)
  BonusLevelWidget():AcceptMessage(Message(name))
end

-- The in-game menu (the match-3 level's layer "MenuInGame") over the level. Its handler is
-- the match-3 level's; while the menu stands over this level its presses are answered here:
-- "Continue" closes it, "Leave" saves the level while it is still drawn and goes to the
-- title screen, "Restart" means nothing here. Without that layer the menu button leaves
-- at once.
local menuOverBonusLevel = false

-- Where "Leave" goes once the level is saved: the title screen. A start script that loads
-- no title screen puts its own way here.
function LeaveBonusLevelToTitle()
  CrossFadeTo("MainMenu", "GameLeftToTitle", "MainMenuReady")
end

local function LeaveBonusLevel()
  gameInfo:SaveState()
  gameInfo:MenuInGameExit()
  print("BonusLevel: left the level")
  LeaveBonusLevelToTitle()
end

-- The continue-game offer's way into an interrupted bonus level: the book menu is built
-- behind it for the level's return (not shown), the level reads what it saved.
function BonusLevelSavedCrossHandler()
  gameInfo:UploadBooksAndBonus()
  local books = GUI:getLayer("BooksLayer"):getWidget("Books")
  books:AcceptMessage(Message("Init"))
  books:AcceptMessage(Message("InitViewForInBonusLevelState"))
  SendToBonusLevel("Init")
  SendToBonusLevel("LoadState")
  print("BonusLevel: the saved level continues")
end

function BonusLevelReady()
  print("BonusLevel ready")
end

function EnterBonusLevelFromSavedGame()
  CrossFadeTo("BonusLevel", "BonusLevelSavedCrossHandler", "BonusLevelReady")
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

-- While the fairy's bubble stands over the level, the level's menu button (which the bubble
-- lets through) queues its press for the bubble's layer: it is passed on.
local hintHandler = HintHandler
function HintHandler(message)
  if gameInfo:getCurrentScreen() == "BonusLevel" and message:is("1_BonusExit", "press") then
    OpenBonusLevelMenu()
    return
  end
  if hintHandler then hintHandler(message) end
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
    SendToBonusLevel("FaerieBonusLevelShowHint")
  elseif message:is("1_BonusExit", "press") then
    OpenBonusLevelMenu()
  elseif message:is("BonusLevelCardsShown") then
    -- A new level greets; the first card has its help instead.
    if message:getIntegerParam() ~= 0 then SendToBonusLevel("FaerieBonusLevelStart") end
  elseif message:is("BonusLevelMarkLit") then
    -- The first mark lit while differences are still hidden: the fairy remarks on it, unless
    -- the player has found more meanwhile (her bubble would stop a quick player's clicks).
    local counts = message:getVariables()
    if message:getIntegerParam() == 1 and counts:getInt("Hidden") > 0 and
        counts:getInt("Flying") == 0 then
      SendToBonusLevel("FaerieBonusLevelProgress")
    end
  elseif message:is("FirstDiff") then
    -- The help's pointers, sent by the fairy's steps while she speaks.
    SendToBonusLevel("FirstDiff")
  elseif message:is("SecondDiff") then
    SendToBonusLevel("SecondDiff")
  elseif message:is("CompleteLevelReturnToBooks") then
    if ReturnFromBonusLevel() then print("BonusLevel: back in the book menu") end
  end
end
