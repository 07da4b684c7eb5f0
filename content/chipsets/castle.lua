-- The castle chipset's moving parts. The map asks UseLua once per chip
-- value; for the chips it claims, the map then asks GetChipType and
-- GetChipDrawID with its frame counter. GetJumperAnimID plays the spring's
-- bounce whenever a body bounces off a jumper.

local WATER = 32          -- frames 32-35
local TORCH = 36          -- frames 36-38
local TORCH_LATE = 39     -- the same frames, out of step with 36
local CANDLES = 23        -- 43 and 44 are its other frames
local CANDELABRA = 21     -- 45 and 46 are its other frames
local RUNE = 14           -- 50 and 51 glow brighter
local MAGIC = 48          -- 49 is its faded picture
local WINDOW_TOP = 28     -- 56 lit by lightning
local WINDOW_BOTTOM = 29  -- 57 lit by lightning
local SPRING = 11

-- The magic plank is there for 100 frames, flickers for its last 30, and
-- is gone for 60: the priest's floors are the least to be trusted.
local MAGIC_CYCLE = 160
local MAGIC_SHOWN = 100
local MAGIC_FLICKER = 70

local FLAME = { 36, 37, 36, 38, 36, 36, 37, 38 }
-- Candle flames only tremble, each frame held a different time.
local CANDLE = { 0, 1, 0, 2, 1, 0, 0, 2, 1 }
-- The runes breathe: dim, brighter, brightest and back, slowly.
local PULSE = { 0, 0, 0, 1, 2, 2, 1, 0 }

-- Lightning: two quick flashes every 7 seconds or so.
local STORM_CYCLE = 420

local function Lightning(time)
  local phase = time % STORM_CYCLE
  return phase < 4 or (phase >= 10 and phase < 16)
end

function UseLua(chip)
  return chip == WATER or chip == TORCH or chip == TORCH_LATE or chip == CANDLES or chip == CANDELABRA
    or chip == RUNE or chip == MAGIC or chip == WINDOW_TOP or chip == WINDOW_BOTTOM
end

-- Frame step of a chip with a still picture and two more frames.
local function Trembling(still, second, time, steps, hold)
  local step = steps[math.floor(time / hold) % #steps + 1]
  if step == 0 then return still end
  return second + step - 1
end

function GetChipType(chip, time)
  if chip == MAGIC and time % MAGIC_CYCLE < MAGIC_SHOWN then
    return "WALL_T"
  end
  return "0"
end

function GetChipDrawID(chip, time)
  if chip == WATER then
    return WATER + math.floor(time / 10) % 4
  end
  if chip == TORCH then
    return FLAME[math.floor(time / 6) % #FLAME + 1]
  end
  if chip == TORCH_LATE then
    return FLAME[math.floor(time / 6 + 3) % #FLAME + 1]
  end
  if chip == CANDLES then return Trembling(CANDLES, 43, time, CANDLE, 5) end
  if chip == CANDELABRA then return Trembling(CANDELABRA, 45, time + 13, CANDLE, 7) end
  if chip == RUNE then return Trembling(RUNE, 50, time, PULSE, 12) end
  if chip == WINDOW_TOP and Lightning(time) then return 56 end
  if chip == WINDOW_BOTTOM and Lightning(time) then return 57 end
  if chip == MAGIC then
    local phase = time % MAGIC_CYCLE
    if phase >= MAGIC_SHOWN then return MAGIC + 1 end
    if phase >= MAGIC_FLICKER and math.floor(time / 4) % 2 == 1 then return MAGIC + 1 end
    return MAGIC
  end
  return chip
end

-- Pressed, stretched twice, settling twice, then at rest: 4 frames each.
local BOUNCE = { 40, 41, 41, 42, 42 }

function GetJumperAnimID(chip, frame)
  local step = math.floor(frame / 4) + 1
  if step > #BOUNCE then
    return SPRING, true
  end
  return BOUNCE[step], false
end
