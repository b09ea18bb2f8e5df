-- The tour of the developer layer "FieldView". Set before this file runs (the window test
-- does) to change it: FieldViewLevel and FieldViewLevelFile, the level and the file that
-- holds it ("" for the game's "level.xml"); FieldViewStyles, the style numbers 0 to 15 to
-- show in turn; FieldViewStop, the seconds at each stop; FieldViewProbes, cells
-- ({column, row}) whose place in the window is printed; FieldViewTexts, true to tour the
-- level's letter texts and statistics instead of the styles. The lines printed here tell a
-- watcher (and the window test) where the tour is.

FieldViewLevel = FieldViewLevel or "showcase"
FieldViewLevelFile = FieldViewLevelFile or "FieldView\\FieldViewLevels.xml"
FieldViewStyles = FieldViewStyles or { 8, 9, 10, 11, 12, 13, 14, 15, 4, 5, 6, 7, 0, 1, 2, 3 }
FieldViewStop = FieldViewStop or 3.0
FieldViewProbes = FieldViewProbes or {}
FieldViewTexts = FieldViewTexts or false

local stops = {}
local stop = 0

local function Add(step)
  stops[#stops + 1] = step
end

local function BuildTextTour()
  stops = {}
  for _, text in ipairs({ "title", "complete", "loselife", "stats" }) do
    Add(function()
      FieldViewEffect("texts off")
      FieldViewEffect(text)
      print("FieldView: text " .. text)
    end)
  end
end

local function BuildTour()
  if FieldViewTexts then return BuildTextTour() end
  stops = {}
  for _, style in ipairs(FieldViewStyles) do
    Add(function()
      print("FieldView: style " .. FieldViewStyle(style))
      print("FieldView: fish at " .. FieldViewFish())
    end)
  end
  Add(function()
    FieldViewChain(12)
    print("FieldView: chain")
    print("FieldView: fish at " .. FieldViewFish())
  end)
  Add(function()
    FieldViewEndGlow(true)
    print("FieldView: end glow")
  end)
  Add(function()
    FieldViewMap(true)
    print("FieldView: map open")
  end)
  Add(function()
    FieldViewMap(false)
    print("FieldView: map closed")
  end)
end

function StartFieldView()
  Screen:pushLayer(GUI:getLayer("FieldView"))
  if not FieldViewShow(FieldViewLevel, FieldViewLevelFile) then
    print("FieldView: no level " .. FieldViewLevel)
    return
  end
  print("FieldView: level " .. FieldViewLevel)
  for _, cell in ipairs(FieldViewProbes) do
    print("FieldView: cell " .. cell[1] .. " " .. cell[2] .. " at " .. FieldViewCell(cell[1], cell[2]))
  end
  BuildTour()
  stop = 0
  FieldViewTour(FieldViewStop)
end

function FieldViewHandler(message)
  if not message:is("FieldViewNext") then return end
  stop = stop + 1
  if stop > #stops then
    print("FieldView: tour done")
    stop = 0
    FieldViewEndGlow(false)
    FieldViewChain(0)
    FieldViewEffect("texts off")
    return
  end
  stops[stop]()
end
