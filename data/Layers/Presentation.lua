-- The presentation of the play modes. The title screen's fairy offers it; her question's
-- answers come through the bubble's handler; the show's end (or a no) leads back to the
-- title screen. The presentation writes nothing to the player's profile.

local function PresentationWidget()
  return GUI:getLayer("Presentation"):getWidget("Presentation")
end

local asking = false
local closing = false

-- Sends a message to a widget when its layer and the widget are there.
local function SendIfThere(layerName, widgetName, message)
  local layer = GUI:getLayer(layerName)
  local widget = layer and layer:getWidget(widgetName)
  if widget then widget:AcceptMessage(message) end
end

-- The cross-fade's midpoint: the show is built and the fairy asks.
function EnterPresentation()
  asking = true
  closing = false
  PresentationWidget():AcceptMessage(Message("Activate"))
  print("Presentation: the fairy asks")
end

-- The show's pictures: its own and the hidden-object scene it opens with come a few a frame
-- while the cross-fade is black, before the show is built; the differences cards come while
-- the book menu's step runs, and the scene goes when its step is over.
local ShowGroups = { "PresentationTextures", "ISpy", "ISpyWaterLevel", "BonusLevelRes" }
local FirstShowGroups = { "PresentationTextures", "ISpy", "ISpyWaterLevel" }

function StartPresentation()
  -- The click-to-start picture of the last step first: the show is built with it.
  SendIfThere("LoadScreen", "LoadScreen", Message("PreparePresentation"))
  for _, group in ipairs(FirstShowGroups) do PrepareResourceGroup(group) end
  -- The fonts of the show's titles come with them, ahead of the scene's files below, which
  -- are decoded only as far ahead as the fade leaves them untaken.
  PresentationWidget():AcceptMessage(Message("PreparePresentation"))
  -- The scene's own pictures, which its loader reads, are decoded and made meanwhile too.
  GUI:getLayer("ISpyLevel"):getWidget("ISpyLevel"):AcceptMessage(Message("PreparePresentation"))
  CrossFadeTo("Presentation", "EnterPresentation")
end

-- The bubble's buttons while the fairy asks: "Yes1" and "No1" are her answers. Answers
-- whether the press was one of them.
function PresentationAnswer(message)
  if not asking then return false end
  local answer
  if message:is("Yes1", "press") then
    answer = "FaerieYes"
  elseif message:is("No1", "press") then
    answer = "FaerieNo"
  else
    return false
  end
  asking = false
  PresentationWidget():AcceptMessage(Message(answer))
  GUI:getLayer("Hint"):getWidget("Hint"):AcceptMessage(Message("Hide"))
  print("Presentation: " .. answer)
  return true
end

-- The show posts its end every frame until it is taken away: the first one leads back.
local function ClosePresentation()
  if closing then return end
  closing = true
  asking = false
  for _, group in ipairs(ShowGroups) do ReleaseResourceGroup(group) end
  SendIfThere("ISpyLevel", "ISpyLevel", Message("Clear"))
  -- The click-to-start picture was made again for the last step.
  SendIfThere("LoadScreen", "LoadScreen", Message("Release"))
  print("Presentation: closed")
  GoToMainMenu()
end

function PresentationHandler(message)
  if message:is("ClosePresentation") then
    ClosePresentation()
  end
end
