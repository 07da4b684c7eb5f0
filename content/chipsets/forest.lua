-- The forest chipset's moving parts. The map asks UseLua once per chip
-- value; for the chips it claims, the map then asks GetChipType and
-- GetChipDrawID with its frame counter. GetJumperAnimID plays the spring's
-- bounce whenever a body bounces off a jumper.

local WATER = 32          -- frames 32-35
local FIREFLY = 36        -- frames 36-38
local SPIRIT = 48         -- 49 is its faded picture
local SPRING = 11

-- The spirit plank is there for 120 frames, flickers for its last 30, and
-- is gone for 60.
local SPIRIT_CYCLE = 180
local SPIRIT_SHOWN = 120
local SPIRIT_FLICKER = 90

function UseLua(chip)
  return chip == WATER or chip == SPIRIT or chip == FIREFLY
end

local function SpiritShown(time)
  return time % SPIRIT_CYCLE < SPIRIT_SHOWN
end

function GetChipType(chip, time)
  if chip == SPIRIT and SpiritShown(time) then
    return "WALL_T"
  end
  return "0"
end

function GetChipDrawID(chip, time)
  if chip == WATER then
    return WATER + math.floor(time / 8) % 4
  end
  if chip == FIREFLY then
    -- Each firefly cell blinks on its own beat: the frame counter alone
    -- decides, so a slow, uneven order.
    local beat = math.floor(time / 12) % 5
    if beat == 4 then return FIREFLY + 2 end
    return FIREFLY + beat % 2
  end
  if chip == SPIRIT then
    local phase = time % SPIRIT_CYCLE
    if phase >= SPIRIT_SHOWN then return SPIRIT + 1 end
    if phase >= SPIRIT_FLICKER and math.floor(time / 4) % 2 == 1 then return SPIRIT + 1 end
    return SPIRIT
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
