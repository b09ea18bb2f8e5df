-- Starts the developer layer "FieldView" in place of the game's own start script (copy it
-- over start.lua of a game folder, or start the program with it): a level of "level.xml"
-- shown without being played, with its kinds dealt, its energy lit round the source, in
-- one style after another, then a chain, the receivers' end glow and the map sliding up.
-- No key of the game opens it.
GUI:LoadText("Texts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("FieldResource.xml")
GUI:LoadText("FieldTexts.xml")
LoadParticles("FieldParticles.xml")
LoadEffects("FieldEffects.xml")
GUI:LoadLayers("FieldView\\FieldView.xml")
StartFieldView()
