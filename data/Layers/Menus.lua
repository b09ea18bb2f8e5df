-- The handlers of the start menus: the profile screen, the options dialog and the fairy's
-- bubble (the question before a player is deleted, and the bubbles of the game screens).

local function Widget(layerName, widgetName)
  return GUI:getLayer(layerName):getWidget(widgetName)
end

local function SetStatus(text)
  Widget("Profiles", "Status"):AcceptMessage(Message("SetString", text))
end

local function SelectedPlayer()
  return Widget("Profiles", "Players"):QueryState(Message("CurrentItem")):getData()
end

local function ShowCurrentPlayer()
  local name = gameInfo:getName()
  if name ~= "" and gameInfo:isPlayerExist(name) then
    SetStatus("Now playing: " .. name)
    print("Profiles: playing " .. name)
  else
    SetStatus("#ProfilesNoPlayer")
  end
end

function FillPlayerList()
  local list = Widget("Profiles", "Players")
  list:AcceptMessage(Message("Clear"))
  local count = gameInfo:getNumberOfPlayers()
  for i = 0, count - 1 do
    list:AcceptMessage(Message("Add", gameInfo:getPlayerName(i)))
  end
  local active = gameInfo:getName()
  if active ~= "" and gameInfo:isPlayerExist(active) then
    list:AcceptMessage(Message("Set", active))
  elseif count > 0 then
    list:AcceptMessage(Message("Set", gameInfo:getPlayerName(0)))
  end
  ShowCurrentPlayer()
end

-- The cross-fade's midpoint: the load screen is gone for good, the profile list is filled.
function EnterProfiles()
  GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(Message("Release"))
  FillPlayerList()
  print("Profiles shown")
end

-- The cross-fade is over: the profile screen takes clicks and keys from now on.
function ProfilesReady()
  print("Profiles ready")
end

local function CreatePlayer()
  local box = Widget("Profiles", "NewName")
  local name = box:QueryState(Message("Text")):getData()
  if name == "" then
    SetStatus("#ProfilesNoName")
  elseif gameInfo:isPlayerExist(name) then
    SetStatus("#ProfilesNameTaken")
  else
    gameInfo:AddNewPlayer(name)
    gameInfo:setActivePlayer(name)
    box:AcceptMessage(Message("Clear"))
    FillPlayerList()
    print("Profiles: created " .. name)
  end
end

-- The chosen player goes on to the title screen.
local function ChoosePlayer()
  local name = SelectedPlayer()
  if name == "" then return end
  gameInfo:setActivePlayer(name)
  ShowCurrentPlayer()
  print("Profiles: chose " .. name)
  GoToMainMenu()
end

PlayerToDelete = ""

local function AskDeletePlayer()
  PlayerToDelete = SelectedPlayer()
  if PlayerToDelete == "" then return end
  -- The question names the player, and its bubble opens over the lower part of the panel,
  -- where it leaves the list in sight.
  GUI:setTextVariable("DeletePlayerName", PlayerToDelete)
  Screen:pushLayer(GUI:getLayer("Hint"))
  local show = Message("Show", "DeletePlayerQuestion")
  show:getVariables():setPoint("Position", Point(622, 115))
  show:getVariables():setBool("LeftToRightOrient", false)
  Widget("Hint", "Hint"):AcceptMessage(show)
  print("Profiles: asks to delete " .. PlayerToDelete)
end

-- The dialog's panel and the controls placed over it fade in and out together; the
-- panel's fade-out pops the layer. The title screen opens it too.
local OptionsFadedWidgets = { "BPanel", "CloseOptions", "CustomCursor", "FullScreen" }

function OpenOptions()
  local options = GUI:getLayer("Options")
  Widget("Options", "MusicVolume"):AcceptMessage(Message("SetPos", tostring(gameInfo:getMusicVolume())))
  Widget("Options", "SoundVolume"):AcceptMessage(Message("SetPos", tostring(gameInfo:getSoundVolume())))
  Widget("Options", "FullScreen"):AcceptMessage(Message("SetState", gameInfo:isFullScreen() and "1" or "0"))
  Widget("Options", "CustomCursor"):AcceptMessage(Message("SetState", gameInfo:isCustomCursor() and "1" or "0"))
  -- A fade takes the input away until the layers change: start it, then push the dialog.
  for _, name in ipairs(OptionsFadedWidgets) do
    local widget = Widget("Options", name)
    widget:setColor(Color(255, 255, 255, 0))
    FadeWidget(widget, Color(255, 255, 255, 255))
  end
  Screen:pushLayer(options)
  print("Options: opened")
end

-- Plays as the active player on the title screen; the selected player is chosen first when
-- none has been chosen yet.
local function PlayGame()
  if gameInfo:getName() == "" or not gameInfo:isPlayerExist(gameInfo:getName()) then
    if SelectedPlayer() == "" then
      SetStatus("#ProfilesNoPlayer")
    else
      ChoosePlayer()
    end
    return
  end
  print("Profiles: play as " .. gameInfo:getName())
  GoToMainMenu()
end

function ProfilesHandler(message)
  if message:is("Ok", "press") then
    CreatePlayer()
  elseif message:is("Choose", "press") or message:is("Players", "DoubleClick") then
    ChoosePlayer()
  elseif message:is("Players", "select") then
    print("Profiles: selected " .. SelectedPlayer())
  elseif message:is("Delete", "press") then
    AskDeletePlayer()
  elseif message:is("PlayGame", "press") then
    PlayGame()
  elseif message:is("OptionsButton", "press") then
    OpenOptions()
  elseif message:is("Quit", "press") then
    CloseApplication()
  end
end

function OptionsHandler(message)
  if message:is("MusicVolume") then
    local volume = message:getIntegerParam()
    gameInfo:setMusicVolume(volume)
    Sound:SetMusicVolume(volume)
    print("Options: music volume " .. volume)
  elseif message:is("SoundVolume") then
    local volume = message:getIntegerParam()
    gameInfo:setSoundVolume(volume)
    Sound:SetSoundVolume(volume)
    if message:getData() == "up" then Sound:PlaySample("ButtonClick") end
  elseif message:is("FullScreen", "Change") then
    local on = Widget("Options", "FullScreen"):QueryState(Message("GetState")):getData() == "1"
    gameInfo:setFullScreen(on)
    if on then SetFullscreenMode() else SetWindowedMode() end
    print("Options: full screen " .. (on and "on" or "off"))
  elseif message:is("CustomCursor", "Change") then
    local on = Widget("Options", "CustomCursor"):QueryState(Message("GetState")):getData() == "1"
    gameInfo:setCustomCursor(on)
    SetCustomCursor(on)
  elseif message:is("CloseOptions", "press") then
    for _, name in ipairs(OptionsFadedWidgets) do
      local isPanel = name == "BPanel"
      local endHandler = isPanel and "OptionsClosed" or nil
      FadeWidget(Widget("Options", name), Color(255, 255, 255, 0), endHandler, isPanel)
    end
  end
end

-- The dialog has faded out and is gone: the screen below takes input again (and whoever
-- opened it over their screen is told once).
AfterOptionsClosed = nil

function OptionsClosed()
  print("Options: closed")
  local after = AfterOptionsClosed
  AfterOptionsClosed = nil
  if after then after() end
end

function HintHandler(message)
  local hint = Widget("Hint", "Hint")
  if PresentationAnswer and PresentationAnswer(message) then
    -- The fairy's offer of the presentation was answered.
    return
  elseif message:is("Ok", "press") or message:is("Continue", "press") then
    -- A bubble that only tells something closes on its own buttons.
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("Yes", "press") or message:is("Yes1", "press") then
    if PlayerToDelete ~= "" then
      gameInfo:DeletePlayer(PlayerToDelete)
      print("Profiles: deleted " .. PlayerToDelete)
      if gameInfo:getName() == PlayerToDelete then gameInfo:setActivePlayer("") end
      PlayerToDelete = ""
    else
      -- The field's question whether tips are wanted: "Yes" switches them off.
      gameInfo:setHintsEnabled(false)
      print("Hint: the tips are switched off")
    end
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("No", "press") or message:is("No1", "press") then
    PlayerToDelete = ""
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("DontShowAgain", "press") then
    gameInfo:setHintsEnabled(false)
    print("Hint: the tips are switched off")
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("PopLayer") then
    Screen:popLayer()
    -- Only the profile screen beneath lists players (the bubble opens in the game too).
    if gameInfo:getCurrentScreen() == "" then FillPlayerList() end
  elseif gameInfo:getCurrentScreen() == "Game" then
    -- What the level queues for its layer while a bubble stands over it.
    GameHandler(message)
  end
end
