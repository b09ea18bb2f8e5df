-- Run once after the splash screens, while the load screen shows: loads everything the
-- start menus need (each entry moves the load bar on), then shows the click-to-start picture.
GUI:LoadText("Texts.xml")

GUI:LoadLayers("Layers\\LoadScreen.xml")
Screen:pushLayer(GUI:getLayer("LoadScreen"))

LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadEffects("LoadScreenEffects.xml")
LoadResource("Resources\\Common.xml")
LoadResource("Resources\\Screens.xml")
-- The fairy: her resources and effects, her animations and presets, then her skeletons
-- (which start her idling, so the animations come first).
StartInitFaerie()
LoadFaerieAnimations("animations.xml")
LoadFaerieJobPresets("FaerieJobPresets.xml")
EndInitFaerie()
-- The match-3 field: its resources, then its texts (laid out in its fonts) and effects.
LoadResource("FieldResource.xml")
GUI:LoadText("FieldTexts.xml")
LoadParticles("FieldParticles.xml")
LoadEffects("FieldEffects.xml")
-- The hidden-object scenes: their sounds, popup texts and effects (each scene loads its own
-- pictures with its level).
LoadResource("ISpyResource.xml")
GUI:LoadText("ISpyTexts.xml")
LoadParticles("ISpyParticles.xml")
LoadEffects("ISpyEffects.xml")
GUI:LoadLayers("Layers\\Game.xml")
-- The bubbles' texts are laid out in their fonts: load them once the fonts are there.
gameInfo:LoadHintMessages("HintMessages.xml")
gameInfo:LoadHintMessages("ISpyHintMessages.xml")
gameInfo:LoadHintMessages("FieldHints.xml")
GUI:LoadLayers("Layers\\Menus.xml")
-- The hidden-object level after the hint box, whose handler it extends.
GUI:LoadLayers("Layers\\ISpy.xml")
-- The differences bonus level before the book menu, which asks it for its pages' cards.
LoadResource("Resources\\BonusLevel.xml")
GUI:LoadText("BonusLevelTexts.xml")
GUI:LoadLayers("Layers\\BonusLevel.xml")
-- The book menu after the hint box it hands its back button to.
LoadResource("BooksResource.xml")
GUI:LoadText("BooksTexts.xml")
GUI:LoadLayers("Layers\\Books.xml")
-- The story's cut-scenes and the final screen, after the book menu and the hint box, whose
-- handlers they extend.
LoadResource("Resources\\Mult.xml")
GUI:LoadText("MultTexts.xml")
LoadParticles("MultParticles.xml")
LoadEffects("MultEffects.xml")
GUI:LoadLayers("Layers\\Mult.xml")
-- The title screen after the book menu, which it looks up and flies into.
LoadResource("MainMenuResource.xml")
LoadParticles("MainMenuParticles.xml")
LoadEffects("MainMenuEffects.xml")
GUI:LoadLayers("Layers\\MainMenu.xml")
-- The presentation of the play modes, which drives the screens above.
LoadResource("PresentationResource.xml")
GUI:LoadText("PresentationTexts.xml")
GUI:LoadLayers("Layers\\Presentation.xml")

ApplyStoredSettings()
Sound:FadeInTrack("MenuTheme", 2.0, true)

-- The title screen's side screens (after it): the credits draw its background.
LoadResource("SideScreensResource.xml")
GUI:LoadText("SideScreensTexts.xml")
GUI:LoadLayers("Layers\\SideScreens.xml")

GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(Message("SetMode", "0"))
print("Start screens loaded")

-- A returning player goes straight to the title screen; without one, a profile first.
function LoadScreenHandler(message)
  if message:is("Start") then
    local name = gameInfo:getName()
    if name ~= "" and gameInfo:isPlayerExist(name) then
      GoToMainMenu()
    else
      CrossFadeTo("Profiles", "EnterProfiles", "ProfilesReady")
    end
  end
end
