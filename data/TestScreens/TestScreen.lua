-- The test screen's resources, texts and message handler.
LoadResource("Resources\\Common.xml")
GUI:LoadText("TestScreens\\TestScreenTexts.xml")

function TestScreenHandler(message)
  local layer = GUI:getLayer("TestScreen")
  if message:is("Ok", "press") then
    local name = layer:getWidget("TestPanelName"):QueryState(Message("Text")):getData()
    layer:getWidget("TestPanelAnswer"):AcceptMessage(Message("SetString", "Welcome, " .. name .. "!"))
    layer:getWidget("TestPanelName"):AcceptMessage(Message("Clear"))
    print("TestScreen: Enter with " .. name)
  elseif message:is("Escape") then
    CloseApplication()
  end
end
