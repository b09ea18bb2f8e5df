-- The fairy's showcase, chapter by chapter. Each chapter sends her its steps through the
-- stage's "FaerieView" and ends her last step with a message ("End"); that message, which
-- the current layer's script receives, starts the next chapter. The window tests wait for
-- the lines printed here. With ShowcaseQuick set (the tests set it) the tour is shorter.

ShowcaseQuick = ShowcaseQuick or false

-- The pointing poses and their marked targets (the marks of Showcase.xml), in the order of
-- her tour round the edges, each with roughly where her wand tip sits from her position in
-- that pose: she flies near, then the pose places her exactly.
local kTargets = {
  { preset = "HintLeftUp_js", x = 30, y = 560, tipX = -26, tipY = 117 },
  { preset = "HintLeft_js", x = 30, y = 300, tipX = -45, tipY = 88 },
  { preset = "HintLeft1", x = 30, y = 200, tipX = -46, tipY = 75 },
  { preset = "HintLeftDown_js", x = 30, y = 40, tipX = -28, tipY = 43 },
  { preset = "HintRightDown_js", x = 770, y = 40, tipX = 44, tipY = 39 },
  { preset = "HintRight_js", x = 770, y = 300, tipX = 59, tipY = 85 },
  { preset = "HintRightUp_js", x = 770, y = 560, tipX = 41, tipY = 117 },
}
local kQuickTargets = { 2, 7 }

local target = 0

-- What the screens ask of her besides pointing (the full tour only): each preset as a
-- screen queues it, then the animations played by name. DoSwapBonus is done without wand.
local kRepertoire = {
  { kind = "Preset", name = "StartStat" },
  { kind = "Preset", name = "LoseLife" },
  { kind = "Preset", name = "ShowEnergyMoving" },
  { kind = "Play", name = "ShowEnergyMovingEnd" },
  { kind = "Play", name = "ShowEnergyAndReceiver" },
  { kind = "Preset", name = "BonusLopataLeft" },
  { kind = "Preset", name = "BonusLopataRight" },
  { kind = "Preset", name = "BonusBombLeft" },
  { kind = "Preset", name = "BonusBombRight" },
  { kind = "Preset", name = "DoSwapBonus", noWand = true },
  { kind = "Preset", name = "DoReshuffleBonus" },
  { kind = "Play", name = "BeginMenuAnim" },
  { kind = "Play", name = "SitandUpMove" },
  { kind = "Play", name = "001 Siting  02" },
  { kind = "Play", name = "UpMove" },
  { kind = "Play", name = "IdleDance2" },
}

-- Her ways of vanishing and coming back, each pair a chapter of its own: how she goes,
-- how she comes back (the data of "Hide" and "Show": "" with her sparkle and chime, "quiet"
-- without, "now" at once).
local kComings = {
  { caption = "Gone with her sparkle, back quietly", hide = "", show = "quiet" },
  { caption = "Gone at once, back at once", hide = "now", show = "now" },
  { caption = "Gone quietly, back with her sparkle", hide = "quiet", show = "" },
}

-- One request to the fairy through the stage's view.
local function Faerie(name, data, number)
  local message
  if number then message = Message(name, data or "", number) else message = Message(name, data or "") end
  GUI:getLayer("FaerieShowcase"):getWidget("ZFaerie"):AcceptMessage(message)
end

local function FlyTo(x, y, seconds)
  local message = Message("Move")
  message:getVariables():setInt("x", x)
  message:getVariables():setInt("y", y)
  message:getVariables():setFloat("time", seconds)
  GUI:getLayer("FaerieShowcase"):getWidget("ZFaerie"):AcceptMessage(message)
end

local function Caption(text)
  GUI:getLayer("FaerieShowcase"):getWidget("Caption"):AcceptMessage(Message("SetString", text))
end

local function TargetAt(index)
  if ShowcaseQuick then return kTargets[kQuickTargets[index]] end
  return kTargets[index]
end

local function TargetCount()
  if ShowcaseQuick then return #kQuickTargets end
  return #kTargets
end

-- Flies to the next target, or on to the question when every target has been shown.
local function NextTarget()
  target = target + 1
  if target > TargetCount() then
    Caption("A question in her bubble")
    FlyTo(400, 300, 1.0)
    Faerie("End", "ReadyToAsk")
    return
  end
  local t = TargetAt(target)
  Caption("Pointing: " .. t.preset)
  FlyTo(t.x - t.tipX, t.y - t.tipY, 1.0)
  Faerie("End", "Arrived")
end

-- The stage's caption is faded to white (it is white already) as a timer while she is
-- hidden: a hidden fairy runs no steps, so no step can end the wait.
local waitTicks, waitThen = 0, nil
local function Wait(ticks, handler)
  waitTicks, waitThen = ticks, handler
  FadeWidget(GUI:getLayer("FaerieShowcase"):getWidget("Caption"), Color(255, 255, 255, 255),
             "ShowcaseWaitTick")
end

function ShowcaseWaitTick()
  waitTicks = waitTicks - 1
  if waitTicks > 0 then
    Wait(waitTicks, waitThen)
  else
    waitThen()
  end
end

local function Flight()
  Caption("A flight")
  FlyTo(620, 400, 1.4)
  FlyTo(180, 420, 1.8)
  FlyTo(400, 300, 1.2)
  Faerie("End", "Flown")
end

-- A run through a list, one item per call of next(); done() once the list is used up.
local function Walk(list, each, done)
  local index = 0
  return {
    restart = function() index = 0 end,
    next = function()
      index = index + 1
      if list[index] then each(list[index]) else done() end
    end,
  }
end

local repertoire = Walk(kRepertoire, function(piece)
  Caption("Playing: " .. piece.name)
  Faerie("Wand", "", piece.noWand and 0 or 1)
  if piece.kind == "Preset" then Faerie("Preset", piece.name) else Faerie("Play", piece.name, 1) end
  Faerie("End", "Played")
end, function()
  Faerie("Wand", "", 1)
  Flight()
end)

local comings = Walk(kComings, function(way)
  Caption(way.caption)
  Faerie("Hide", way.hide)
  Wait(5, function()
    Faerie("Show", way.show)
    Faerie("Play", "Idle", 1)
    Faerie("End", "CameBack")
  end)
end, function()
  print("Showcase: came back")
  repertoire.restart()
  repertoire.next()
end)

local function Slider(kind)
  local stage = GUI:getLayer("FaerieShowcase"):getWidget("ZFaerie")
  local panel = GUI:getLayer("ShowcasePanel"):getWidget("ZFaerie")
  local vars = VariableSet()
  vars:setPoint("FaerieHandPoint", Point(400, 430))
  vars:setPoint("AppearOffset", Point(0, 0))
  vars:setString("fadeLayer", "ShowcaseFade")
  if kind == "FadePushSlider" then
    vars:setString("Layer", "ShowcasePanel")
    vars:setWidget("HideFaerie", stage)
    vars:setWidget("ShowFaerie", panel)
  else
    vars:setPoint("SourceHandPoint", Point(560, 250))
    vars:setString("EndHandler", "ShowcasePanelGone")
    vars:setWidget("HideFaerie", panel)
    vars:setWidget("ShowFaerie", stage)
  end
  kernel:addController(controlFactory:Create(kind, vars))
end

function StartShowcase()
  Screen:pushLayer(GUI:getLayer("FaerieShowcase"))
  target = 0
  Caption("She appears")
  Faerie("Wand", "", 1)
  Faerie("Wings", "", 1)
  Faerie("Clear")
  Faerie("Play", "Idle", 1)
  Faerie("End", "Shown")
  Faerie("Show")
end

function FaerieShowcaseHandler(message)
  if message:is("Shown") then
    print("Showcase: shown")
    if ShowcaseQuick then
      Caption("A flight")
      FlyTo(620, 400, 1.2)
      FlyTo(180, 420, 1.4)
      FlyTo(400, 300, 1.0)
      Faerie("End", "Flown")
      return
    end
    Caption("She looks round")
    print("Showcase: looking round")
    Faerie("Play", "IdleWhereAreYouGuy?", 1)
    Faerie("Play", "IdleNod", 1)
    Faerie("End", "Looked")
  elseif message:is("Looked") then
    -- The looks a screen can hold on her head and body whatever she plays.
    Caption("Head and body turned right")
    print("Showcase: turned right")
    Faerie("Head", "", 0)
    Faerie("Body", "", 0)
    Faerie("Play", "Idle", 1)
    Faerie("End", "TurnedRight")
  elseif message:is("TurnedRight") then
    Caption("Head and body turned left")
    Faerie("Head", "", 2)
    Faerie("Body", "", 2)
    Faerie("Play", "Idle", 1)
    Faerie("End", "TurnedLeft")
  elseif message:is("TurnedLeft") then
    Faerie("Head", "", -1)
    Faerie("Body", "", -1)
    Caption("Wand put away, wings at rest")
    print("Showcase: wand away")
    Faerie("Wand", "", 0)
    Faerie("Wings", "", 0)
    Faerie("Play", "IdleDance", 1)
    Faerie("Play", "IdleHair", 1)
    Faerie("End", "Danced")
  elseif message:is("Danced") then
    Caption("Wand and wings again")
    print("Showcase: wand again")
    Faerie("Wand", "", 1)
    Faerie("Wings", "", 1)
    Faerie("Play", "IdleScratch", 1)
    Faerie("Play", "IdleFoot", 1)
    Faerie("End", "Rested")
  elseif message:is("Rested") then
    comings.restart()
    comings.next()
  elseif message:is("CameBack") then
    comings.next()
  elseif message:is("Played") then
    repertoire.next()
  elseif message:is("Flown") then
    print("Showcase: flown")
    NextTarget()
  elseif message:is("Arrived") then
    local t = TargetAt(target)
    local point = Message("PointAt", t.preset)
    point:getVariables():setInt("x", t.x)
    point:getVariables():setInt("y", t.y)
    GUI:getLayer("FaerieShowcase"):getWidget("ZFaerie"):AcceptMessage(point)
    print("Showcase: pointing " .. t.preset)
    Faerie("Clear")
    Faerie("Play", t.preset, 1)
    Faerie("End", "Pointed")
  elseif message:is("Pointed") then
    print("Showcase: pointed " .. TargetAt(target).preset)
    NextTarget()
  elseif message:is("ReadyToAsk") then
    print("Showcase: asking")
    local ask = Message("Hint", "ShowcaseQuestion")
    ask:getVariables():setBool("LeftToRight", true)
    GUI:getLayer("FaerieShowcase"):getWidget("ZFaerie"):AcceptMessage(ask)
  elseif message:is("PanelIn") then
    print("Showcase: panel in")
    Slider("FadePopSlider")
  elseif message:is("Farewell") then
    print("Showcase: done")
    Faerie("Hide")
    if not ShowcaseQuick then
      -- Once she has gone the tour starts again.
      FadeWidget(GUI:getLayer("FaerieShowcase"):getWidget("Caption"), Color(255, 255, 255, 255),
                 "StartShowcaseAgain")
    end
  elseif message:is("Escape") then
    CloseApplication()
  end
end

function ShowcasePanelGone()
  print("Showcase: panel gone")
  Caption("Goodbye")
  Faerie("Clear")
  Faerie("Wand", "", 1)
  Faerie("Play", "BeginMenuAnim", 1)
  Faerie("End", "Farewell")
end

function StartShowcaseAgain()
  Screen:popLayer()
  StartShowcase()
end

-- The panel comes in once the bubble has closed and its layer is gone.
local function SlidePanelIn()
  Caption("A panel carried in by her hand")
  print("Showcase: panel sliding in")
  Slider("FadePushSlider")
  -- After the slide she idles a while, holding the panel, before it goes out again.
  Faerie("Play", "Idle", 1)
  Faerie("End", "PanelIn")
end

function ShowcaseHintHandler(message)
  local hint = GUI:getLayer("Hint"):getWidget("Hint")
  if message:is("Yes", "press") or message:is("No", "press") then
    local answer = "No"
    if message:is("Yes", "press") then answer = "Yes" end
    print("Showcase: answer " .. answer)
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("PopLayer") then
    Screen:popLayer()
    SlidePanelIn()
  else
    FaerieShowcaseHandler(message)
  end
end
