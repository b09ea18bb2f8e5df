-- The story's cut-scenes. The player calls "AnimationInit" once, "AnimationReset" when a
-- scene starts (over), and "AnimationDo"(dt) every frame while it plays. The scene to play
-- is the global MultScene (1 to 5), which the layer's script sets before "Reset"; only that
-- scene's layer of the set "Scenes" (mults.xml) is shown. A scene is a table of tracks:
-- per object and property, keys of { time, value } eased from one to the next; "alpha"
-- tints the object's colour (rgb gives the colour); events send an object a command at a
-- time. When a scene has run its length it posts "MultSceneEnd" once.

local function Smooth(f) return f * f * (3 - 2 * f) end

-- The value of keys at time t: held before the first key and after the last.
local function KeyValue(keys, t)
  if t <= keys[1][1] then return keys[1][2] end
  for i = 2, #keys do
    local k0, k1 = keys[i - 1], keys[i]
    if t <= k1[1] then
      local span = k1[1] - k0[1]
      local f = span > 0 and (t - k0[1]) / span or 1
      return k0[2] + (k1[2] - k0[2]) * Smooth(f)
    end
  end
  return keys[#keys][2]
end

-- The veil: black that fades out at the start and in again at the end of a scene.
local function Veil(length)
  return { rgb = { 0, 0, 0 }, alpha = { { 0, 255 }, { 1.5, 0 }, { length - 1.5, 0 }, { length, 255 } } }
end

local function TitleAlpha(length)
  return { { 0, 0 }, { 1.5, 0 }, { 3, 255 }, { length - 5, 255 }, { length - 3, 0 } }
end

-- The scenes: the layer shown, the length in seconds, the title (scene number and where
-- it stands on the frame's plaque), the tracks and the events.
SceneBook = {}

SceneBook[1] = {
  layer = "Prolog", length = 18, title = { 1, 400, 194 },
  tracks = {
    Cloud = { x = { { 0, -90 }, { 18, 570 } }, y = { { 0, 265 } }, scale = { { 0, 1.2 } }, alpha = { { 0, 170 } } },
    Book = { x = { { 0, 260 } }, y = { { 0, -60 }, { 4, 120 }, { 18, 132 } }, angle = { { 0, -25 }, { 4, 0 } } },
    Glow = { x = { { 0, 260 } }, y = { { 0, 122 } }, rgb = { 255, 220, 150 },
             alpha = { { 0, 0 }, { 4, 0 }, { 6, 220 } },
             scale = { { 4, 0.5 }, { 6, 1.6 }, { 10, 1.3 }, { 14, 1.7 }, { 18, 1.4 } } },
    Sparkles = { x = { { 0, 260 } }, y = { { 0, 128 } }, alpha = { { 0, 0 }, { 5, 0 }, { 6.5, 255 } } },
    Lantern = { x = { { 0, 452 } }, y = { { 0, 58 } }, angle = { { 0, 0 }, { 9, 4 }, { 18, -3 } } },
    Stump = { x = { { 0, 112 } }, y = { { 0, 40 } } },
    Fairy = { x = { { 0, 112 } }, y = { { 0, 29 } } },
    Veil = Veil(18),
  },
  events = { { 0, "Sparkles", "Finish" }, { 5, "Sparkles", "Reset" }, { 7.5, "Fairy", "HandUp" } },
}

SceneBook[2] = {
  layer = "Fire", length = 16, title = { 2, 400, 194 },
  tracks = {
    Glow = { x = { { 0, 255 } }, y = { { 0, 232 } }, rgb = { 255, 140, 60 }, alpha = { { 0, 200 } },
             scale = { { 0, 1.5 }, { 8, 2.2 }, { 16, 1.6 } } },
    Embers = { x = { { 0, 255 } }, y = { { 0, 220 } } },
    Salamander = { x = { { 0, 570 }, { 9, 250 }, { 16, -90 } }, y = { { 0, 64 } },
                   angle = { { 0, 0 }, { 3, 8 }, { 6, -6 }, { 9, 0 }, { 12, 5 }, { 16, 0 } } },
    Key = { x = { { 0, 250 } }, y = { { 0, 175 }, { 6, 175 }, { 10, 150 } }, angle = { { 0, 0 }, { 16, 720 } },
            alpha = { { 0, 0 }, { 6, 0 }, { 8, 255 } }, scale = { { 6, 0.4 }, { 10, 1.2 } } },
    Symbol = { x = { { 0, 420 } }, y = { { 0, 262 } }, alpha = { { 0, 0 }, { 9, 0 }, { 11, 255 } },
               scale = { { 9, 0.6 }, { 12, 1.2 } } },
    Veil = Veil(16),
  },
  events = { { 0, "Embers", "Reset" } },
}

SceneBook[3] = {
  layer = "Air", length = 16, title = { 3, 400, 194 },
  tracks = {
    Cloud = { x = { { 0, -100 }, { 16, 600 } }, y = { { 0, 282 } }, alpha = { { 0, 200 } } },
    Cloud2 = { x = { { 0, 520 }, { 16, -120 } }, y = { { 0, 140 } }, scale = { { 0, 0.7 } }, alpha = { { 0, 150 } } },
    Tower = { x = { { 0, 330 } }, y = { { 0, 100 } } },
    Flag = { x = { { 0, 376 } }, y = { { 0, 202 } } },
    Bird = { x = { { 0, -40 }, { 7, 540 }, { 8, 540 }, { 15, -40 } },
             y = { { 0, 220 }, { 4, 262 }, { 7, 232 }, { 11, 250 }, { 15, 212 } },
             scaleX = { { 0, 1 }, { 7, 1 }, { 8, -1 } }, angle = { { 0, 0 }, { 3, 10 }, { 6, -8 }, { 10, 6 }, { 15, 0 } } },
    Symbol = { x = { { 0, 110 } }, y = { { 0, 250 } }, alpha = { { 0, 0 }, { 9, 0 }, { 11, 255 } } },
    Veil = Veil(16),
  },
  events = {},
}

SceneBook[4] = {
  layer = "Water", length = 16, title = { 4, 400, 194 },
  tracks = {
    Glow = { x = { { 0, 380 } }, y = { { 0, 160 } }, rgb = { 190, 210, 255 },
             alpha = { { 0, 120 }, { 5, 200 }, { 10, 110 }, { 16, 190 } }, scale = { { 0, 1.4 } } },
    Boat = { x = { { 0, -80 }, { 16, 560 } }, y = { { 0, 70 }, { 4, 75 }, { 8, 67 }, { 12, 74 }, { 16, 70 } },
             angle = { { 0, 0 }, { 3, 3 }, { 6, -3 }, { 9, 2 }, { 12, -2 }, { 16, 0 } } },
    Mist = { x = { { 0, 250 } }, y = { { 0, 150 } } },
    Symbol = { x = { { 0, 250 } }, y = { { 0, 262 } }, alpha = { { 0, 0 }, { 8, 0 }, { 10, 255 } },
               scale = { { 8, 0.5 }, { 12, 1.3 } } },
    Veil = Veil(16),
  },
  events = { { 0, "Mist", "Reset" } },
}

SceneBook[5] = {
  layer = "Finale", length = 20, title = { 5, 400, 194 },
  tracks = {
    Cloud = { x = { { 0, -100 }, { 20, 600 } }, y = { { 0, 292 } }, alpha = { { 0, 160 } } },
    Glow = { x = { { 0, 250 } }, y = { { 0, 172 } }, rgb = { 255, 230, 170 }, alpha = { { 0, 0 }, { 4, 255 } },
             scale = { { 0, 0.5 }, { 6, 2.5 }, { 20, 2.1 } } },
    Book = { x = { { 0, 250 } }, y = { { 0, -60 }, { 5, 172 } }, scale = { { 5, 1 }, { 9, 1.4 } } },
    Earth = { x = { { 0, 120 } }, y = { { 0, 240 } }, alpha = { { 0, 0 }, { 8, 0 }, { 9, 255 } }, angle = { { 8, 0 }, { 20, 60 } } },
    Fire = { x = { { 0, 380 } }, y = { { 0, 240 } }, alpha = { { 0, 0 }, { 9, 0 }, { 10, 255 } }, angle = { { 9, 0 }, { 20, -60 } } },
    Air = { x = { { 0, 120 } }, y = { { 0, 110 } }, alpha = { { 0, 0 }, { 10, 0 }, { 11, 255 } }, angle = { { 10, 0 }, { 20, 60 } } },
    Water = { x = { { 0, 380 } }, y = { { 0, 110 } }, alpha = { { 0, 0 }, { 11, 0 }, { 12, 255 } }, angle = { { 11, 0 }, { 20, -60 } } },
    Sparkles = { x = { { 0, 250 } }, y = { { 0, 176 } }, alpha = { { 0, 0 }, { 6, 0 }, { 7, 255 } } },
    Stump = { x = { { 0, 66 } }, y = { { 0, 28 } } },
    Fairy = { x = { { 0, 66 } }, y = { { 0, 26 } } },
    Veil = Veil(20),
  },
  events = { { 0, "Sparkles", "Finish" }, { 6, "Sparkles", "Reset" }, { 12.5, "Fairy", "HandUp" } },
}

local current = nil  -- the scene playing
local layerObjects = nil  -- its layer's entry of the set: objects by name
local clock = 0
local ended = false

local function Apply(t)
  for name, track in pairs(current.tracks) do
    local object = layerObjects[name]
    if object then
      for property, keys in pairs(track) do
        if property == "alpha" then
          local rgb = track.rgb or { 255, 255, 255 }
          object.color = Color(rgb[1], rgb[2], rgb[3], math.floor(KeyValue(keys, t) + 0.5))
        elseif property ~= "rgb" then
          object[property] = KeyValue(keys, t)
        end
      end
    end
  end
  local alpha = KeyValue(TitleAlpha(current.length), t)
  SetAlpha(math.floor(alpha + 0.5))
end

-- The events whose time lies in (from, to]; with from below 0, those at 0 too.
local function Fire(from, to)
  for _, event in ipairs(current.events) do
    if event[1] > from and event[1] <= to then
      local object = layerObjects[event[2]]
      if object then object:Do(event[3]) end
    end
  end
end

function AnimationInit()
  -- Pictures drawn facing right that walk to the left; additive lights.
  Scenes.Fire.Salamander:Do("WrapH")
  for _, layer in ipairs({ "Prolog", "Fire", "Water", "Finale" }) do
    Scenes[layer].Glow:Do("Additive")
  end
end

function AnimationReset()
  current = SceneBook[MultScene or 0]
  for _, entry in pairs(Scenes) do
    entry.layer.isVisible = current ~= nil and entry == Scenes[current.layer]
  end
  if not current then
    SetIdTextScene(0, 0, 0)
    return
  end
  layerObjects = Scenes[current.layer]
  clock = 0
  ended = false
  SetIdTextScene(current.title[1], current.title[2], current.title[3])
  Apply(0)
  Fire(-1, 0)
end

function AnimationDo(dt)
  if not current then return end
  local before = clock
  clock = clock + dt
  Apply(clock)
  Fire(before, clock)
  if clock >= current.length and not ended then
    ended = true
    messageManager:putMessage(Message("MultSceneEnd"))
  end
end
