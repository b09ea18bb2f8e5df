-- Starts the fairy animation editor in place of the game's own start script (copy it over
-- start.lua of a game folder, or start the program with it). It writes "animations.xml" of
-- the game folder. No key of the game opens it.
SetCustomCursor(true)
GUI:LoadText("Texts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
-- The editor's own spacing of the list font first (the first definition of a font wins):
-- its "Animation:" label must end before the animation's name begins.
LoadResource("FaerieEditor\\FaerieEditorFonts.xml")
LoadResource("EditorResource.xml")
StartInitFaerie()
LoadFaerieAnimations("animations.xml")
LoadFaerieJobPresets("FaerieJobPresets.xml")
EndInitFaerie()
GUI:LoadLayers("FaerieEditor\\FaerieEditor.xml")
StartFaerieEditor()
