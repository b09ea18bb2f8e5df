-- Run once at start-up, before the splash screens: helpers every screen script shares and
-- the function the screen calls whenever it is emptied.

-- The screen was emptied (a cross-fade's midpoint, the end of the splash screens): a
-- question left open on a screen that is gone no longer applies.
function ResetFadeScreens()
  PlayerToDelete = ""
end

-- A controller made from a table of string settings.
function StartController(kind, settings)
  local vars = VariableSet()
  for key, value in pairs(settings) do vars:setString(key, value) end
  kernel:addController(controlFactory:Create(kind, vars))
end

-- A cross-fade to the layer: black in, the screen rebuilt (crossHandler runs), black out
-- (endHandler runs once the black is gone and the layer takes input).
function CrossFadeTo(layerName, crossHandler, endHandler)
  local settings = { Layer1 = layerName }
  if crossHandler then settings.CrossHandler = crossHandler end
  if endHandler then settings.EndHandler = endHandler end
  StartController("CrossFade", settings)
end

-- Fades a widget (and its direct children) from its colour to the given one.
function FadeWidget(widget, toColor, endHandler, popLayer)
  local vars = VariableSet()
  vars:setWidget("Widget", widget)
  vars:setColor("To", toColor)
  if endHandler then vars:setString("EndHandler", endHandler) end
  if popLayer then vars:setBool("PopLayer", true) end
  kernel:addController(controlFactory:Create("Fader", vars))
end

-- The settings of the store put into effect.
function ApplyStoredSettings()
  Sound:SetMusicVolume(gameInfo:getMusicVolume())
  print("Music volume " .. gameInfo:getMusicVolume())
  Sound:SetSoundVolume(gameInfo:getSoundVolume())
  SetCustomCursor(gameInfo:isCustomCursor())
end

SetCustomCursor(gameInfo:isCustomCursor())
