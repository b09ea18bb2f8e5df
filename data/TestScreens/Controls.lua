-- The controls test screen: the scroll buttons page the list, the other controls show what
-- they report in the value line.
function ControlsTestHandler(message)
  local layer = GUI:getLayer("ControlsTest")
  local value = layer:getWidget("TestValue")
  local list = layer:getWidget("TestList")
  if message:is("TestListPrev", "press") then
    list:AcceptMessage(Message("ScrollUp"))
  elseif message:is("TestListNext", "press") then
    list:AcceptMessage(Message("ScrollDown"))
  elseif message:is("TestList", "select") then
    value:AcceptMessage(Message("SetString", list:QueryState(Message("CurrentItem")):getData()))
  elseif message:is("TestCheck", "Change") then
    local state = layer:getWidget("TestCheck"):QueryState(Message("GetState")):getData()
    value:AcceptMessage(Message("SetString", "Check box: " .. state))
  elseif message:is("TestSlider") then
    value:AcceptMessage(Message("SetString", "Slider: " .. message:getIntegerParam()))
  elseif message:is("TestButton", "press") then
    value:AcceptMessage(Message("SetString", "Button pressed"))
  elseif message:is("TestOldButton", "press") then
    value:AcceptMessage(Message("SetString", "Old button pressed"))
  elseif message:is("TestRound", "press") then
    value:AcceptMessage(Message("SetString", "Round button pressed"))
  elseif message:is("Escape") then
    CloseApplication()
  end
end
