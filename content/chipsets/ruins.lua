-- The ruins chipset's moving parts. The map asks UseLua once per chip
-- value; for the chips it claims, the map then asks GetChipType and
-- GetChipDrawID with its frame counter. GetJumperAnimID plays the vine
-- spring's bounce whenever a body bounces off a jumper.

local WATER = 32          -- frames 32-35
local TORCH = 36          -- frames 36-38
local SPORE = 48          -- 49 is its faded picture
local SPRING = 11

-- The spore plank is there for 150 frames, flickers for its last 30, and
-- is gone for 60: a little slower than the forest's, the ruins are patient.
local SPORE_CYCLE = 210
local SPORE_SHOWN = 150
local SPORE_FLICKER = 120

-- The torch's flame: upright most of the time, leaning now and then, in
-- an order that does not repeat too plainly.
local FLAME = { 36, 37, 36, 38, 36, 36, 37, 38 }

function UseLua(chip)
  return chip == WATER or chip == TORCH or chip == SPORE
end

local function SporeShown(time)
  return time % SPORE_CYCLE < SPORE_SHOWN
end

function GetChipType(chip, time)
  if chip == SPORE and SporeShown(time) then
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
  if chip == SPORE then
    local phase = time % SPORE_CYCLE
    if phase >= SPORE_SHOWN then return SPORE + 1 end
    if phase >= SPORE_FLICKER and math.floor(time / 4) % 2 == 1 then return SPORE + 1 end
    return SPORE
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
