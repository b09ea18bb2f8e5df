-- The title screen's handlers and the one way every other screen enters it. Its pictures
-- (group "MainMenu") are uploaded on entry and released when it is left.

local function Menu()
  return GUI:getLayer("MainMenu"):getWidget("zMenu")
end

-- The cross-fade's midpoint: the load screen is gone for good (the first time), the menu
-- looks its buttons and the book menu up again and seats the fairy.
function EnterMainMenu()
  GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(Message("Release"))
  UploadResourceGroup("MainMenu")
  -- The book menu shows through the emblem during the fly-in.
  gameInfo:UploadBooksAndBonus()
  Menu():AcceptMessage(Message("Init"))
  local line = gameInfo:isWelcomeBack() and "WelcomeBackPlayer" or "WelcomePlayer"
  print("MainMenu shown: " .. line .. " " .. gameInfo:getName())
end

function MainMenuReady()
  print("MainMenu ready")
end

function GoToMainMenu()
  Menu():AcceptMessage(Message("PrepareFonts"))
  CrossFadeTo("MainMenu", "EnterMainMenu", "MainMenuReady")
end

local function LeaveMainMenu()
  ReleaseResourceGroup("MainMenu")
end

-- Left by a cross-fade: the pictures stay while the fade darkens the title screen and go at
-- its midpoint, when the screen is emptied.
local leavingByFade = false

local function LeaveMainMenuByFade()
  leavingByFade = true
end

local resetFadeScreens = ResetFadeScreens
function ResetFadeScreens()
  if leavingByFade then
    leavingByFade = false
    LeaveMainMenu()
  end
  if resetFadeScreens then resetFadeScreens() end
end

-- The fly-in is over (the menu posts "Start" each frame until told to stop): the book menu,
-- already in sight, becomes the screen without a fade.
local function FlyInDone()
  Menu():AcceptMessage(Message("StopStarting"))
  Screen:Clear()
  Screen:pushLayer(GUI:getLayer("BooksLayer"))
  local books = GUI:getLayer("BooksLayer"):getWidget("Books")
  if BooksEntered then BooksEntered() end
  books:AcceptMessage(Message("Init"))
  books:AcceptMessage(Message("InitViewFromMainMenu"))
  -- The fairy's reminder of a pending hidden-object level (a new player's first guidance).
  books:AcceptMessage(Message("UpdateHints"))
  LeaveMainMenu()
  print("Books: entered from the title screen")
end

-- The saved game's place, as the store names it, and the screen that opens it; a screen
-- that is not part of the game yet leaves its message logged and ignored.
local SavedGameEntries = {
  StartInLevelSavedGame = "EnterLevelFromSavedGame",
  StartInBooksSavedGame = "EnterBooksFromMainMenu",
  StartInBonusLevel = "EnterBonusLevelFromSavedGame",
  StartInISpyLevel = "EnterISpyLevelFromSavedGame",
}

local function OpenSavedGame(message)
  for name, entry in pairs(SavedGameEntries) do
    if message:is(name) then
      local enter = _G[entry]
      if type(enter) == "function" then
        LeaveMainMenuByFade()
        print("MainMenu: continues the saved game (" .. name .. ")")
        enter()
      else
        print("MainMenu: " .. name .. " has no screen yet; ignored")
      end
      return true
    end
  end
  return false
end

-- Whether "Start a game" asks about a saved game first. The book menu as the saved place
-- (entering it sets it, and a level left before its first move keeps it, with no saved game)
-- holds nothing to continue: the offer would name the player's next level, yet its Continue,
-- like its new game, only opens the book menu.
local function SavedGameToOffer()
  if gameInfo:NoSavedStates() then return false end
  if gameInfo:PlayerInBooks() then
    print("MainMenu: the saved place is the book menu; nothing to offer")
    return false
  end
  return true
end

local function StartGame()
  if SavedGameToOffer() then
    Screen:pushLayer(GUI:getLayer("MainMenuConfirm"))
    GUI:getLayer("MainMenuConfirm"):getWidget("Confirm"):AcceptMessage(Message("UpdateView"))
    print("MainMenu: offers the saved game")
  else
    Menu():AcceptMessage(Message("Start"))
    print("MainMenu: flies into the book menu")
  end
end

local function OpenOptionsOverMenu()
  Menu():AcceptMessage(Message("HideInterface"))
  AfterOptionsClosed = function()
    Menu():AcceptMessage(Message("ShowInterface"))
  end
  OpenOptions()
end

local function Unavailable(what)
  print("MainMenu: " .. what .. " is not part of the game yet")
end

-- The fly-in's messages, whichever of the title screen's layers is current when they come
-- (a layer's handler goes on with the queue after its layer changed).
local function FlyInMessage(message)
  if message:is("Start") then
    FlyInDone()
  elseif message:is("PushBlockLayer") then
    Screen:pushLayer(GUI:getLayer("BlockLayer"))
  elseif message:is("PopBlockLayer") then
    Screen:popLayer()
  else
    return false
  end
  return true
end

function MainMenuHandler(message)
  if FlyInMessage(message) then
    return
  elseif message:is("StartGame", "press") then
    StartGame()
  elseif message:is("Options", "press") then
    OpenOptionsOverMenu()
  elseif message:is("ProfileButton", "press") then
    LeaveMainMenuByFade()
    CrossFadeTo("Profiles", "EnterProfiles", "ProfilesReady")
  elseif message:is("Hiscores", "press") then
    if type(EnterHighScores) == "function" then EnterHighScores() else Unavailable("the high scores") end
  elseif message:is("Help", "press") then
    if type(EnterHelp) == "function" then EnterHelp() else Unavailable("help") end
  elseif message:is("Intro", "press") then
    if type(PlayPrologue) == "function" then PlayPrologue() else Unavailable("the prologue") end
  elseif message:is("FaerieTalk", "press") then
    if type(StartPresentation) == "function" then StartPresentation() else Unavailable("the presentation") end
  elseif message:is("Exit", "press") then
    CloseApplication()
  else
    OpenSavedGame(message)
  end
end

-- Current during the fly-in: the menu's posted messages arrive here.
function BlockLayerHandler(message)
  FlyInMessage(message)
end

function MainMenuConfirmHandler(message)
  if FlyInMessage(message) then
    return
  elseif message:is("Continue", "press") then
    gameInfo:ContinueSavedGame()
  elseif message:is("StartNewGame", "press") then
    Screen:popLayer()
    Menu():AcceptMessage(Message("Start"))
    print("MainMenu: flies into the book menu")
  elseif message:is("Cancel", "press") then
    Screen:popLayer()
    print("MainMenu: the saved game waits")
  else
    OpenSavedGame(message)
  end
end
