-- Starts the fairy's showcase in place of the game's own start script (copy it over
-- start.lua of a game folder to watch her): she appears, looks round, turns head and body,
-- puts her wand away, vanishes and comes back in each way she can, plays what the screens
-- ask of her, flies, points at marked targets near every edge, asks a question in her
-- bubble and carries a panel in and out with a sliding fade. No key of the game opens it.
GUI:LoadText("Texts.xml")
GUI:LoadText("FaerieShowcase\\ShowcaseTexts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
gameInfo:LoadHintMessages("FaerieShowcase\\ShowcaseHints.xml")
StartInitFaerie()
LoadFaerieAnimations("animations.xml")
LoadFaerieJobPresets("FaerieJobPresets.xml")
EndInitFaerie()
GUI:LoadLayers("FaerieShowcase\\Showcase.xml")
StartShowcase()
