-- Starts the level editor in place of the game's own start script (copy it over start.lua of
-- a game folder, or start the program with it): the match-3 field with the editor's bar over
-- it. Set LevelEditorLevel before this file runs to open another level. No key of the game
-- opens it.
LevelEditorLevel = LevelEditorLevel or "il1"
SetCustomCursor(true)
GUI:LoadText("Texts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("FieldResource.xml")
LoadResource("EditorResource.xml")
GUI:LoadText("FieldTexts.xml")
LoadParticles("FieldParticles.xml")
LoadEffects("FieldEffects.xml")
GUI:LoadLayers("Layers\\Game.xml")
GUI:LoadLayers("LevelEditor\\LevelEditor.xml")
StartLevelEditor(LevelEditorLevel)
