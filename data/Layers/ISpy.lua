-- The hidden-object level's handlers and the ways into and out of it. The book menu's start
-- button leads in when the book's hidden-object level comes first, the continue-game offer
-- when the player left one halfway ("StartInISpyLevel"); what was found lives in the
-- player's profile, so the level continues where it was. At its end the key-found panel
-- covers it, and its "FinishISpyLevelComplete" hands back to the book menu, which carries
-- the key to the book's lock.

local function Level()
  return GUI:getLayer("ISpyLevel"):getWidget("ISpyLevel")
end

local function SendToLevel(message)
  Level():AcceptMessage(message)
end

-- The level's pictures stay while a cross-fade darkens it and go at its midpoint, when the
-- screen is emptied.
local leavingISpy = false

local resetFadeScreens = ResetFadeScreens
function ResetFadeScreens()
  if leavingISpy then
    leavingISpy = false
    SendToLevel(Message("Clear"))
    ReleaseResourceGroup("ISpy")
    print("ISpyLevel: released")
  end
  if resetFadeScreens then resetFadeScreens() end
end

function ISpyLevelReady()
  print("ISpyLevel ready")
end

local function EnterLevel(startMessage, line)
  _G.ISpyCrossHandler = function()
    UploadResourceGroup("ISpy")
    SendToLevel(Message("Init"))
    SendToLevel(startMessage)
    print(line)
  end
  -- The level's pictures come a few a frame while the cross-fade is black; the scene's own
  -- are decoded and made meanwhile.
  PrepareResourceGroup("ISpy")
  SendToLevel(Message("PrepareLevel", gameInfo:getCompletedISpyLevels()))
  CrossFadeTo("ISpyLevel", "ISpyCrossHandler", "ISpyLevelReady")
end

-- From the book menu's start button.
function EnterISpyLevel()
  local realm = gameInfo:getCompletedISpyLevels()
  EnterLevel(Message("StartLevel", realm), "ISpyLevel: the level of realm " .. realm .. " starts")
end

-- From the continue-game offer.
function EnterISpyLevelFromSavedGame()
  EnterLevel(Message("LoadState"), "ISpyLevel: the saved level continues")
end

-- The in-game menu (the match-3 level's layer "MenuInGame") over the level: "Continue" closes
-- it, "Leave" goes to the title screen (the progress is in the profile already), "Restart"
-- means nothing here.
local menuOverISpy = false

local function LeaveISpyLevel()
  gameInfo:SaveState()
  gameInfo:MenuInGameExit()
  leavingISpy = true
  print("ISpyLevel: left the level")
  CrossFadeTo("MainMenu", "GameLeftToTitle", "MainMenuReady")
end

local function OpenISpyMenu()
  local menu = GUI:getLayer("MenuInGame")
  if not menu then
    LeaveISpyLevel()
    return
  end
  if menuOverISpy then return end
  menuOverISpy = true
  gameInfo:PushMenuInGame()
  Screen:pushLayer(menu)
  print("ISpyLevel: menu opened")
end

local function CloseISpyMenu()
  menuOverISpy = false
  Screen:popLayer()
  gameInfo:PopMenuInGame()
  print("ISpyLevel: menu closed")
end

local levelMenuHandler = MenuInGameHandler
function MenuInGameHandler(message)
  if not menuOverISpy then
    if levelMenuHandler then levelMenuHandler(message) end
  elseif message:is("Continue", "press") then
    CloseISpyMenu()
  elseif message:is("Leave", "press") then
    menuOverISpy = false
    LeaveISpyLevel()
  elseif not message:is("Restart", "press") then
    -- What the level queues for its layer while the menu stands over it.
    ISpyLevelHandler(message)
  end
end

-- Both handlers answer whether the message was theirs.
function ISpyLevelHandler(message)
  if message:is("1_ISpyHint", "press") then
    SendToLevel(Message("FaerieISpyHint"))
  elseif message:is("1_ISpyMenu", "press") then
    OpenISpyMenu()
  elseif message:is("StartISpyLevelComplete") then
    local panel = GUI:getLayer("ISpyLevelComplete")
    Screen:pushLayer(panel)
    panel:getWidget("ISpyLevelComplete"):AcceptMessage(
      Message("StartISpyLevelComplete", message:getIntegerParam()))
    print("ISpyLevel: the key of realm " .. message:getIntegerParam() .. " appears")
  else
    -- "CompleteISpyLevel": the level has recorded its completion already.
    return false
  end
  return true
end

function ISpyLevelCompleteHandler(message)
  if message:is("FinishISpyLevelComplete") then
    leavingISpy = true
    print("ISpyLevel: the key goes to the book menu")
    EnterBooksAfterISpyLevel()
    return true
  end
  return false
end

-- While the fairy's bubble stands over the level or the key, what they queue for their
-- layers arrives at the bubble's layer: it is passed on.
local hintHandler = HintHandler
function HintHandler(message)
  if gameInfo:getCurrentScreen() == "ISpy" and
      (ISpyLevelHandler(message) or ISpyLevelCompleteHandler(message)) then
    return
  end
  if hintHandler then hintHandler(message) end
end
