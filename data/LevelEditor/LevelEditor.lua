-- The level editor's handlers. The editor widgets talk to the field ("GameField" of
-- "GameLayer") through messages; what they queue for their layer arrives here. The lines
-- printed tell a watcher (and the window test) what happened.

local function Field()
  return GUI:getLayer("GameLayer"):getWidget("GameField")
end

local function Show(layerName)
  Screen:pushLayer(GUI:getLayer(layerName))
end

local function FileList()
  return GUI:getLayer("EditorFileList"):getWidget("EditorFileList")
end

-- The rectangle picker shows the field's sheets in their 44-px cells; "Next" steps through
-- them. The picker gets its picture and the field as handle numbers.
local pickerSheets = {"#Chips", "#Ice", "#Breakings", "#SquareExterns"}
local pickerSheet = 1

local function RectPicker()
  return GUI:getLayer("TextureRectGetter"):getWidget("TextureRectGetter")
end

local function ShowPickerSheet()
  local id = pickerSheets[pickerSheet]
  -- Its size is known once it is loaded.
  UploadResource(string.sub(id, 2))
  RectPicker():AcceptMessage(Message("SetTexture", GetTextureHandle(id)))
  -- The name without '#': a '#' would ask for a text of that id.
  GUI:getLayer("TextureRectGetter"):getWidget("PictureName"):AcceptMessage(Message("SetString", string.sub(id, 2)))
  print("LevelEditor: picture " .. id)
end

-- The first level shown, and the level list told where its commands go.
function StartLevelEditor(level)
  FileList():AcceptMessage(Message("SetDestLayer", "GameLayer"))
  FileList():AcceptMessage(Message("SetDestWidget", "GameField"))
  Field():AcceptMessage(Message("LoadLevelForEdit", level))
  Show("GameLayer")
  Show("LevelEditor")
  print("LevelEditor: editing " .. level)
end

function LevelEditorHandler(message)
  if message:is("Levels", "press") then
    Field():AcceptMessage(Message("FillEditorFileList"))
    Show("EditorFileList")
    print("LevelEditor: level list")
  elseif message:is("Decorations", "press") then
    Show("EditorList")
    print("LevelEditor: palette")
  elseif message:is("Colors", "press") then
    Show("ChipSelecter")
  elseif message:is("Receivers", "press") then
    GUI:getLayer("RecSelecter"):getWidget("RecSelecter"):AcceptMessage(Message("Reset"))
    Show("RecSelecter")
  elseif message:is("Pictures", "press") then
    RectPicker():AcceptMessage(Message("SetGameField", Field():GetHandle()))
    RectPicker():AcceptMessage(Message("SetSqSize", 44))
    ShowPickerSheet()
    Show("TextureRectGetter")
  elseif message:is("Quit", "press") or message:is("Escape") then
    CloseApplication()
  end
end

function EditorFileListHandler(message)
  local list = FileList()
  if message:is("Load", "press") then
    list:AcceptMessage(Message("Load"))
    print("LevelEditor: loaded")
  elseif message:is("Save", "press") then
    list:AcceptMessage(Message("Save"))
    print("LevelEditor: save asked")
  elseif message:is("Delete", "press") then
    list:AcceptMessage(Message("Delete"))
    print("LevelEditor: deleted")
  elseif message:is("ShowConfirmRewrite") then
    Show("ConfirmRewriteLevel")
    print("LevelEditor: confirm rewrite")
  elseif message:is("Return") or message:is("Escape") then
    Screen:popLayer()
  end
end

function ConfirmRewriteHandler(message)
  if message:is("Yes", "press") then
    FileList():AcceptMessage(Message("SaveAlways"))
    Screen:popLayer()
    print("LevelEditor: rewritten")
  elseif message:is("No", "press") or message:is("Escape") then
    Screen:popLayer()
  end
end

function EditorListHandler(message)
  for tab = 1, 16 do
    if message:is("Tab" .. tab, "press") then
      GUI:getLayer("EditorList"):getWidget("ZRyushkaSelect"):AcceptMessage(Message("SelectTab", tab))
      print("LevelEditor: tab " .. tab)
      return
    end
  end
  if message:is("Add", "press") then
    Field():AcceptMessage(Message("RyushkaSelected"))
    print("LevelEditor: decoration added")
  elseif message:is("Return", "press") or message:is("Escape") then
    Screen:popLayer()
  end
end

function ChipSelecterHandler(message)
  if message:is("Ok", "press") then
    Field():AcceptMessage(Message("GetColors"))
    Screen:popLayer()
  elseif message:is("Return", "press") or message:is("Escape") then
    Screen:popLayer()
  end
end

function RecSelecterHandler(message)
  if message:is("Ok") then
    local chosen = GUI:getLayer("RecSelecter"):getWidget("RecSelecter"):QueryState(Message("GetRec"))
    print("LevelEditor: receiver " .. chosen:getIntegerParam())
    Screen:popLayer()
  end
end

-- "Ok" asks the picker for its rectangle; it reaches the field, which hands it back here.
function TextureRectGetterHandler(message)
  if message:is("Next", "press") then
    pickerSheet = pickerSheet % #pickerSheets + 1
    ShowPickerSheet()
  elseif message:is("Ok", "press") then
    RectPicker():AcceptMessage(Message("RectGetterEnd"))
  elseif message:is("RectGetterOk") then
    local v = message:getVariables()
    local text = v:getInt("x") .. " " .. v:getInt("y") .. " " .. v:getInt("width") .. " " .. v:getInt("height")
    GUI:getLayer("TextureRectGetter"):getWidget("Rectangle"):AcceptMessage(Message("SetString", text))
    print("LevelEditor: rectangle " .. text)
  elseif message:is("Return", "press") or message:is("Escape") then
    Screen:popLayer()
  end
end
