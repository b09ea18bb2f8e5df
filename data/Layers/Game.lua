-- The handlers of the match-3 level's layer and of the in-game menu over it. The field answers
-- its own messages; what it and its buttons queue for the layer arrives here a frame later.
--
-- The book menu's "1_LevelStart" and the continued saved game lead into the player's level;
-- a won level goes back to the book menu, and leaving it through the in-game menu leads back
-- to the title screen.

local LastLevel = 80

local function Field()
  return GUI:getLayer("GameLayer"):getWidget("GameField")
end

local function SendToField(name)
  Field():AcceptMessage(Message(name))
end

-- Differences levels (every fifth) are not part of the route yet: they are passed over.
local function SkipDifferencesLevels()
  while gameInfo:getLevel() < LastLevel and gameInfo:getLevel() % 5 == 4 do
    gameInfo:IncLevel()
  end
end

local function StartLevelInField()
  print("Game: level " .. gameInfo:getLevel() .. " starts")
  SendToField("StartLevel")
end

-- The cross-fade's midpoint: a level left through the in-game menu stays paused until the
-- field is used again, so it is let go before the new start.
function GameCrossHandler()
  SkipDifferencesLevels()
  SendToField("Continue")
  StartLevelInField()
end

function GameReady()
  print("Game ready")
end

-- The in-game menu's panel, a large picture of the shared lists, is prepared with the level:
-- read when the menu first opens, it would hold that frame up. So are the field's textures of
-- the level's style.
local function PrepareLevel()
  PrepareResource("panel_tall")
  SendToField("PrepareStyle")
end

-- Enters the active player's level (from the book menu).
function EnterGameLevel()
  PrepareLevel()
  CrossFadeTo("GameLayer", "GameCrossHandler", "GameReady")
end

-- The midpoint of the way into a saved level: the field loads what it wrote when the player
-- left (and starts the level afresh when that cannot be read).
function GameSavedCrossHandler()
  SendToField("Continue")
  print("Game: the saved level " .. gameInfo:getLevel() .. " continues")
  SendToField("StartSavedGame")
  -- A fresh start gets its music from a delayed message; a loaded level asks at once.
  SendToField("StartLevelMusic")
end

-- The continue-game offer's way into an interrupted match-3 level.
function EnterLevelFromSavedGame()
  PrepareLevel()
  CrossFadeTo("GameLayer", "GameSavedCrossHandler", "GameReady")
end

-- The level's own pictures (its style's, the energy frames, the decorations) stay while a
-- cross-fade darkens it and go at its midpoint, when the screen is emptied: the next level
-- prepares its style again and loads its decorations.
local leavingLevel = false

local resetFadeScreens = ResetFadeScreens
function ResetFadeScreens()
  if leavingLevel then
    leavingLevel = false
    SendToField("ReleaseLevelResource")
  end
  if resetFadeScreens then resetFadeScreens() end
end

-- The cross-fade's midpoint on the way back: the title screen and its music.
function GameLeftToTitle()
  EnterMainMenu()
  Sound:FadeInTrack("MenuTheme", 2.0, true)
end

local function LeaveToTitle()
  leavingLevel = true
  CrossFadeTo("MainMenu", "GameLeftToTitle", "MainMenuReady")
end

-- The store pauses only the fairy and the bubble: the field is paused here.
local function OpenMenuInGame()
  gameInfo:PushMenuInGame()
  SendToField("Pause")
  Screen:pushLayer(GUI:getLayer("MenuInGame"))
  print("Game: menu opened")
end

local function RestartLevel()
  print("Game: level " .. gameInfo:getLevel() .. " restarts")
  SendToField("RestartLevel")
end

local function CloseMenuInGame()
  Screen:popLayer()
  gameInfo:PopMenuInGame()
  SendToField("Continue")
  print("Game: menu closed")
end

function GameHandler(message)
  if message:is("Menu", "press") then
    if not gameInfo:MenuInGameOnScreen() then OpenMenuInGame() end
  elseif message:is("Map", "press") then
    -- The field's own map buttons: the map opens over the level (or closes again).
    SendToField("ShowMap")
  elseif message:is("CloseMap", "press") then
    SendToField("HideMap")
  elseif message:is("RestartLevel") then
    RestartLevel()
  elseif message:is("CompleteLevelCrossToBooks") then
    -- The field has raised the level already: the book menu plays the level's scene.
    leavingLevel = true
    EnterBooksAfterLevel()
  end
end

function MenuInGameHandler(message)
  if message:is("Continue", "press") then
    CloseMenuInGame()
  elseif message:is("Restart", "press") then
    CloseMenuInGame()
    RestartLevel()
  elseif message:is("Leave", "press") then
    -- The field writes its saved game while it is still shown.
    gameInfo:SaveState()
    gameInfo:MenuInGameExit()
    print("Game: left the level")
    LeaveToTitle()
  else
    -- What the level queues for its layer while the menu stands over it.
    GameHandler(message)
  end
end
