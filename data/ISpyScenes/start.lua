-- Starts the hidden-object scene view in place of the game's own start script (copy it over
-- start.lua of a game folder to look at the generated scenes): keys 1 to 4 load the earth,
-- fire, air and water scenes, H makes every enabled region's outline pulse, a click opens
-- the region under it (whatever item it needs) or sends the piece under it flying to its
-- slot. No key of the game opens it.
SetCustomCursor(true)
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadParticles("ISpyParticles.xml")
LoadEffects("ISpyEffects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("ISpyResource.xml")
GUI:LoadLayers("ISpyScenes\\ISpyScenes.xml")
Screen:pushLayer(GUI:getLayer("ISpyScenes"))
GUI:getLayer("ISpyScenes"):getWidget("Scene"):AcceptMessage(Message("Load", "ISpyEarthLevel"))
