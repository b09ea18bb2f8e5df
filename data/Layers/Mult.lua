-- The road through the story: the cut-scenes between the books and the final screen after
-- the last level. A scene is played by cross-fading into "Mult", where the widget "Mult"
-- plays the scene MultScene of "mult.lua"; when it ends (or a click or Escape skips it) the
-- function given with it goes on. Lines printed here are what tests wait for.

local function MultWidget()
  return GUI:getLayer("Mult"):getWidget("Mult")
end

local afterScene = nil  -- what follows the scene playing
local playing = false

-- Plays the scene, then calls after (no arguments).
function PlayMultScene(scene, after)
  afterScene = after
  _G.MultCrossHandler = function()
    local mult = MultWidget()
    -- The first time reads the scenes and runs their script; later ones do nothing.
    mult:AcceptMessage(Message("Upload"))
    MultScene = scene
    mult:AcceptMessage(Message("Reset"))
    mult:AcceptMessage(Message("Play"))
    gameInfo:DoCommand("SetMultSound")
    playing = true
    print("Mult: scene " .. scene .. " plays")
  end
  -- The scenes' receiver symbols come from the match-3 level's sheet: prepared alone, so that
  -- drawing one does not bring the level's whole group at once.
  PrepareResource("ReceiversSymbols")
  CrossFadeTo("Mult", "MultCrossHandler", "MultReady")
end

function MultReady()
  print("Mult ready")
end

local function EndScene(how)
  if not playing then return end
  playing = false
  MultWidget():AcceptMessage(Message("Stop"))
  gameInfo:DoCommand("SaveMultLog")
  gameInfo:DoCommand("ResetMultSound")
  print("Mult: scene " .. (MultScene or 0) .. " " .. how)
  local after = afterScene
  afterScene = nil
  if after then after() end
end

function MultHandler(message)
  if message:is("MultSceneEnd") then
    EndScene("ended")
  elseif message:is("SkipScene") or message:is("Escape") then
    EndScene("skipped")
  end
end

-- The title screen's "Intro": the prologue, then the title screen again.
function PlayPrologue()
  PlayMultScene(1, GoToMainMenu)
end

-- The scene before a book's hidden-object level (the prologue before the first), then
-- start, which starts the level.
function PlayBookScene(start)
  local completed = gameInfo:getCompletedISpyLevels()
  if completed < 0 or completed > 3 then
    start()
  else
    PlayMultScene(completed + 1, start)
  end
end

-- The book menu's start button at a book's hidden-object level: the book's scene comes
-- first, then the menu starts the level as it does without it.
if type(BooksHandler) == "function" then
  local booksHandler = BooksHandler
  function BooksHandler(message)
    if message:is("1_LevelStart", "press") and gameInfo:getLevel() % 5 ~= 4 and
        gameInfo:NeedStartISpyLevel() then
      -- A message of its own: the handler's message does not outlive the call.
      PlayBookScene(function() booksHandler(Message("1_LevelStart", "press")) end)
    else
      booksHandler(message)
    end
  end
end

-- ---------------------------------------------------------------- the final screen

local leavingFinalScreen = false

function EnterFinalScreen()
  _G.FinalScreenCross = function()
    UploadResourceGroup("FinalScreen")
    leavingFinalScreen = false
    GUI:getLayer("FinalScreen"):getWidget("FinalScreen"):AcceptMessage(Message("Reset"))
    print("FinalScreen shown")
  end
  CrossFadeTo("FinalScreen", "FinalScreenCross", "FinalScreenReady")
end

function FinalScreenReady()
  print("FinalScreen ready")
end

-- The book menu's last talk is over: the finale, then the final screen.
function PlayFinale()
  PlayMultScene(5, EnterFinalScreen)
end

-- The book menu's last talk ends with "CrossToFinalScreen" while her bubble's layer (or the
-- fade that blocks the menu) is still the current layer: those layers pass it on.
for _, name in ipairs({ "HintHandler", "FaerieBlockFadeHandler" }) do
  local handler = _G[name]
  if type(handler) == "function" then
    _G[name] = function(message)
      if message:is("CrossToFinalScreen") and type(BooksHandler) == "function" then
        BooksHandler(message)
      else
        handler(message)
      end
    end
  end
end

function FinalScreenHandler(message)
  if message:is("Continue") then
    -- Every press and key posts it; the first one leaves.
    if leavingFinalScreen then return end
    leavingFinalScreen = true
    gameInfo:AddResultToHighScores()
    HideFaerie()
    print("FinalScreen: continue")
    if type(EnterCredits) == "function" then EnterCredits() else GoToMainMenu() end
  end
end
