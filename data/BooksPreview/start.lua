-- The book menu preview: copy over start.lua of a game folder (or run the game with
-- BooksPreview\start.lua as its start script) to see the menu and the open book before the
-- menu is a screen of the game. Keys: 0..7 levels 0, 4, 7, 25, 44, 63, 79, 80; O open the
-- book of the level, C close it, T turn the page, L story letters, U break a lock, J jiggle a
-- lock, F focus the next book, M move the marker, A / N light the marker's quarters, B a new
-- bookmark, W white veil.
GUI:LoadText("Texts.xml")
LoadResource("EffectsResource.xml")
LoadParticles("Particles.xml")
LoadEffects("Effects.xml")
LoadResource("Resources\\Common.xml")
LoadParticles("FieldParticles.xml")
LoadEffects("FieldEffects.xml")
LoadResource("BooksResource.xml")
GUI:LoadText("BooksTexts.xml")
UploadResourceGroup("BooksLayerRes")
for book = 1, 4 do UploadResourceGroup("Book" .. book) end
GUI:LoadLayers("BooksPreview\\BooksPreview.xml")
Screen:pushLayer(GUI:getLayer("BooksLayer"))
print("Book menu preview loaded")
