-- Cross-fades from one screen to another (changing a setting at the black midpoint, which
-- the store then saves), asks a yes/no question in the fairy's bubble and shows the
-- continue-game dialog; "Cancel" there closes the program.

function FlowScreenHandler(message)
end

function FlowCrossed()
  gameInfo:setMusicVolume(33)
  print("Flow: crossed")
end

function FlowCrossEnded()
  print("Flow: cross ended")
  Screen:pushLayer(GUI:getLayer("Hint"))
  local show = Message("Show", "FlowQuestion")
  show:getVariables():setBool("LeftToRightOrient", true)
  GUI:getLayer("Hint"):getWidget("Hint"):AcceptMessage(show)
end

FlowAnswer = ""

function FlowHintHandler(message)
  local hint = GUI:getLayer("Hint"):getWidget("Hint")
  if message:is("Yes", "press") or message:is("No", "press") then
    if message:is("Yes", "press") then FlowAnswer = "Yes" else FlowAnswer = "No" end
    print("Flow: answer " .. FlowAnswer)
    hint:AcceptMessage(Message("Hide"))
  elseif message:is("PopLayer") then
    Screen:popLayer()
    Screen:pushLayer(GUI:getLayer("FlowConfirm"))
    GUI:getLayer("FlowConfirm"):getWidget("Confirm"):AcceptMessage(Message("UpdateView"))
    print("Flow: continue dialog shown")
  end
end

function FlowConfirmHandler(message)
  if message:is("Cancel", "press") then
    print("Flow: cancel")
    CloseApplication()
  end
end

function StartFlowScreens()
  Screen:pushLayer(GUI:getLayer("FlowOne"))
  StartController("CrossFade", { Layer1 = "FlowTwo", CrossHandler = "FlowCrossed",
                                 EndHandler = "FlowCrossEnded" })
end
