-- The handler of the match-3 level's layer. The field answers its own messages; what it
-- and its buttons queue for the layer arrives here a frame later.

function GameHandler(message)
end
