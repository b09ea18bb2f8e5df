-- The book menu's handlers, and the one way every other screen enters the book menu:
-- from the title screen, after a match-3 level, or inside a bonus level. Each way
-- cross-fades into "BooksLayer", sends "Init" (before anything that activates
-- "z_Continue") and then its view message, and prints a line tests wait for.
--
-- At the fade's midpoint no layer is current yet, and what is queued then for a layer's
-- handler is dropped when the book menu becomes the screen: a message whose handling posts
-- for the book menu's handler (the fairy's block over the menu, her reminder) is sent at the
-- fade's end, when the book menu is the current layer.

local function BooksWidget()
  return GUI:getLayer("BooksLayer"):getWidget("Books")
end

-- The book menu's pictures (gameInfo:UploadBooksAndBonus) are drawn by the book menu and by
-- the screens that show it: the title screen flies into it, the credits stand on the title
-- screen, a differences level flies its card back into it, the presentation shows it. A
-- cross-fade to one of them prepares them (they come a few a frame while the screen is
-- black); a cross-fade to any other screen releases them at its midpoint, once the screen
-- before is gone.
local ShowsTheBookMenu = { BooksLayer = true, MainMenu = true, Credits = true,
                           BonusLevel = true, Presentation = true }
local releaseBooksAtMidpoint = false

local crossFadeTo = CrossFadeTo
function CrossFadeTo(layerName, crossHandler, endHandler)
  releaseBooksAtMidpoint = not ShowsTheBookMenu[layerName]
  if not releaseBooksAtMidpoint then gameInfo:PrepareBooksAndBonus() end
  crossFadeTo(layerName, crossHandler, endHandler)
end

local resetFadeScreens = ResetFadeScreens
function ResetFadeScreens()
  if releaseBooksAtMidpoint then
    releaseBooksAtMidpoint = false
    gameInfo:ReleaseBooksAndBonus()
  end
  if resetFadeScreens then resetFadeScreens() end
end

-- Set once a press leaves the book menu. The fairy's block over the menu arrives a frame
-- after her talk begins: a press in between has left the menu already, and her talk is then
-- cut short instead of blocking the next screen.
local leavingBooks = false

-- Every way into the book menu calls it.
function BooksEntered()
  leavingBooks = false
end

-- readyMessage (optional): sent to the widget once the fade has ended.
local function EnterBooks(viewMessage, line, readyMessage)
  _G.BooksCrossHandler = function()
    local books = BooksWidget()
    -- The player may have changed since the last visit: their books' pictures.
    gameInfo:UploadBooksAndBonus()
    BooksEntered()
    books:AcceptMessage(Message("Init"))
    books:AcceptMessage(Message(viewMessage))
    print(line)
  end
  _G.BooksReadyHandler = function()
    if readyMessage then BooksWidget():AcceptMessage(Message(readyMessage)) end
    BooksReady()
  end
  CrossFadeTo("BooksLayer", "BooksCrossHandler", "BooksReadyHandler")
end

function BooksReady()
  print("Books ready")
end

-- The fairy's reminder of a pending hidden-object level comes with the view.
function EnterBooksFromMainMenu()
  EnterBooks("InitViewFromMainMenu", "Books: entered from the title screen", "UpdateHints")
end

-- The view is built for the level just finished, so no "UpdateView" comes first.
function EnterBooksAfterLevel()
  EnterBooks("RunCompleteLevelProcess", "Books: entered after a level")
end

-- After a won hidden-object level: the book menu, and the fairy brings the key to the lock
-- (her flight blocks the menu).
function EnterBooksAfterISpyLevel()
  EnterBooks("InitViewFromMainMenu", "Books: entered after a hidden-object level",
             "DestroyLockAfterISpy")
end

function EnterBooksInBonusLevel()
  EnterBooks("InitViewForInBonusLevelState", "Books: entered inside a bonus level")
end

-- The chapter page of a level (its differences card).
local function CardOfLevel(level)
  return math.floor((level - math.floor((level + 1) / 5)) / 4)
end

local function StartCard(card)
  leavingBooks = true
  print("Books: start the bonus level " .. card)
  StartBonusLevel(card)
end

-- The level after the last one: the game is finished.
local Epilogue = 80

local function StartNextLevel()
  local level = gameInfo:getLevel()
  if level >= Epilogue then
    -- No level is left to play: the fairy tells the final story again, which leads on to
    -- the finale. She talks over the menu, which the player does not leave yet.
    print("Books: the final story again")
    BooksWidget():AcceptMessage(Message("CheckFinalScene"))
    return
  end
  leavingBooks = true
  if level % 5 == 4 then
    -- The book's own queue starts a differences level; the button only stands in for it.
    StartCard(CardOfLevel(level))
  elseif gameInfo:NeedStartISpyLevel() then
    print("Books: start the hidden-object level")
    EnterISpyLevel()
  else
    print("Books: start the next match-3 level")
    EnterGameLevel()
  end
end

function BooksHandler(message)
  local books = BooksWidget()
  if message:is("IconPress") then
    books:AcceptMessage(Message("IconPress", message:getIntegerParam()))
  elseif message:is("z_Continue", "press") then
    books:AcceptMessage(Message("CloseBook"))
  elseif message:is("1_BackToMenu", "press") then
    print("Books: back to the title screen")
    leavingBooks = true
    GoToMainMenu()
  elseif message:is("1_LevelStart", "press") then
    StartNextLevel()
  elseif message:is("StartBonusLevel") or message:is("post:StartBonusLevel") then
    StartCard(message:getIntegerParam())
  elseif message:is("CompleteLevelReturnToBooks") then
    -- A bonus level posts it every frame once its card is back; it is done by then.
  elseif message:is("FinishISpyLevelComplete") then
    EnterBooksAfterISpyLevel()
  elseif message:is("CrossToFinalScreen") then
    print("Books: the story is told")
    PlayFinale()
  elseif message:is("PushFaerieBlockFade") or message:is("post:PushFaerieBlockFade") then
    if leavingBooks then
      HideFaerie()
    else
      Screen:pushLayer(GUI:getLayer("FaerieBlockFade"))
    end
  end
end

function FaerieBlockFadeHandler(message)
  if message:is("PopLayer") then
    Screen:popLayer()
  end
end
