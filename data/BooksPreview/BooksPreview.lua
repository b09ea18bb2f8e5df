-- The preview's layer handler: Escape ends the program.
function BooksPreviewHandler(message)
  if message:is("Escape") then
    CloseApplication()
  end
end
