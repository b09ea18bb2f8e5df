-- The animation editor's handlers: each command button's name is the editor's message; the
-- "AnimName" layer asks for a new animation's name. The lines printed tell a watcher (and
-- the window test) what happened.

local function Editor()
  return GUI:getLayer("FaerieEditor"):getWidget("FaerieEditor")
end

function StartFaerieEditor()
  Screen:pushLayer(GUI:getLayer("FaerieEditor"))
  Editor():AcceptMessage(Message("LoadAnimations"))
  print("FaerieEditor: shown")
end

local commands = {
  "Add", "Set", "SetFrame", "Delete", "Copy", "Paste", "Play", "Stop", "Wing", "Wand",
  "LoadAnimation", "SaveAnimation", "DeleteAnim", "SaveAll",
  "HeadRight", "HeadCenter", "HeadLeft", "BodyRight", "BodyCenter", "BodyLeft",
}

function FaerieEditorHandler(message)
  if message:is("AddAnimation", "press") then
    Screen:pushLayer(GUI:getLayer("AnimName"))
    return
  end
  if message:is("Quit", "press") or message:is("Escape") then
    CloseApplication()
    return
  end
  local animations = GUI:getLayer("FaerieEditor"):getWidget("Animations")
  if message:is("AnimPrev", "press") then
    animations:AcceptMessage(Message("ScrollUp"))
    return
  elseif message:is("AnimNext", "press") then
    animations:AcceptMessage(Message("ScrollDown"))
    return
  end
  if message:is("Frames", "select") then
    Editor():AcceptMessage(Message("SetFrame"))
    return
  end
  for _, command in ipairs(commands) do
    if message:is(command, "press") then
      Editor():AcceptMessage(Message(command))
      print("FaerieEditor: " .. command)
      return
    end
  end
end

function AnimNameHandler(message)
  if message:is("Ok", "press") or message:is("Enter") then
    Screen:popLayer()
    Editor():AcceptMessage(Message("AddAnimation"))
    -- The new name is chosen at once, so that "SaveAnimation" stores the frames under it.
    local name = GUI:getLayer("AnimName"):getWidget("Name"):QueryState(Message("Text")):getData()
    GUI:getLayer("FaerieEditor"):getWidget("Animations"):AcceptMessage(Message("Set", name))
    print("FaerieEditor: AddAnimation " .. name)
  elseif message:is("Cancel", "press") or message:is("Escape") then
    Screen:popLayer()
  end
end
