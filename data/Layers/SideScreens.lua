-- The side screens of the title screen. Help and the high scores open over the title screen
-- while its buttons zoom away, and give them back when closed; the credits replace the
-- screen (the final screen leads there too) and return to the title screen.

local function Widget(layerName, widgetName)
  return GUI:getLayer(layerName):getWidget(widgetName)
end

local function Menu()
  return Widget("MainMenu", "zMenu")
end

local function OpenOverMenu(layerName)
  Menu():AcceptMessage(Message("HideInterface"))
  Screen:pushLayer(GUI:getLayer(layerName))
end

local function CloseOverMenu()
  Screen:popLayer()
  Menu():AcceptMessage(Message("ShowInterface"))
end

-- ---- help ----

local function HelpWidget()
  return Widget("Help", "AHelp")
end

function EnterHelp()
  UploadResourceGroup("Help")
  local help = HelpWidget()
  -- The match-3 page draws its bonus pictures with the field's own drawing.
  if GUI:getLayer("GameLayer") then help:AcceptMessage(Message("Init")) end
  help:AcceptMessage(Message("Upload"))
  help:AcceptMessage(Message("SetPage", 0))
  OpenOverMenu("Help")
  print("Help: opened")
end

function HelpHandler(message)
  local help = HelpWidget()
  if message:is("BPrevPage", "press") then
    help:AcceptMessage(Message("PrevPage"))
    print("Help: page back")
  elseif message:is("DNextPage", "press") then
    help:AcceptMessage(Message("NextPage"))
    print("Help: page on")
  elseif message:is("CCloseHelp", "press") then
    help:AcceptMessage(Message("Release"))
    CloseOverMenu()
    ReleaseResourceGroup("Help")
    print("Help: closed")
  end
end

-- ---- high scores ----

local function ScoreTable()
  return Widget("Highscores", "CTable")
end

function EnterHighScores()
  ScoreTable():AcceptMessage(Message("Start"))
  OpenOverMenu("Highscores")
  print("Highscores: opened")
end

function HighscoresHandler(message)
  if message:is("BFrame", "press") then
    ScoreTable():AcceptMessage(Message("Finish"))
  elseif message:is("DBack", "press") then
    ScoreTable():AcceptMessage(Message("Clear"))
    CloseOverMenu()
    print("Highscores: closed")
  end
end

-- ---- credits ----

-- The cross-fade's midpoint: the credits become the screen, fading in from the start, over
-- the title screen's background without its buttons.
function ShowCredits()
  UploadResourceGroup("MainMenu")
  Menu():AcceptMessage(Message("HideInterface"))
  Widget("Credits", "Credits"):AcceptMessage(Message("Reset"))
  print("Credits: shown")
end

function EnterCredits()
  PrepareResourceGroup("MainMenu")
  CrossFadeTo("Credits", "ShowCredits", nil)
end

-- Back on the title screen: its buttons zoom in again.
function CreditsLeftToMenu()
  MainMenuReady()
  Menu():AcceptMessage(Message("ShowInterface"))
end

local leavingCredits = false

function CreditsHandler(message)
  -- "Exit" comes every frame once the screen has faded out: leave once.
  if message:is("Exit") and not leavingCredits then
    leavingCredits = true
    print("Credits: left")
    CrossFadeTo("MainMenu", "EnterMainMenu", "CreditsLeftToMenu")
  end
end

local resetFadeScreensBeforeCredits = ResetFadeScreens
function ResetFadeScreens()
  leavingCredits = false
  if resetFadeScreensBeforeCredits then resetFadeScreensBeforeCredits() end
end
