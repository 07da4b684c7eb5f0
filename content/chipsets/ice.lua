-- The ice chipset's moving parts. The map asks UseLua once per chip
-- value; for the chips it claims, the map then asks GetChipType and
-- GetChipDrawID with its frame counter. GetJumperAnimID plays the spring's
-- bounce whenever a body bounces off a jumper.

local WATER = 32          -- frames 32-35
local GLINT_WALL = 14     -- 50-52: a glint sweeping down it
local GLINT_LATE = 78     -- the same glint, half a sweep later
local ICICLE = 27         -- 56-57: a glint running down it
local CRYSTALS = 21       -- 53-55: a sparkle
local FROST = 48          -- 49 is its faded picture
local SPRING = 11

-- The frost plank is there for 120 frames, flickers for its last 30, and
-- is gone for 90: the cold gives less time than the forest.
local FROST_CYCLE = 210
local FROST_SHOWN = 120
local FROST_FLICKER = 90

function UseLua(chip)
  return chip == WATER or chip == GLINT_WALL or chip == GLINT_LATE or chip == ICICLE or chip == CRYSTALS
    or chip == FROST
end

function GetChipType(chip, time)
  if chip == FROST and time % FROST_CYCLE < FROST_SHOWN then
    return "WALL_T"
  end
  return "0"
end

-- A short run of frames (first, first + 1, ...) once every period frames,
-- starting offset frames into it, each frame held for hold frames; the
-- still picture otherwise.
local function Flash(still, first, count, time, period, offset, hold)
  local phase = (time + offset) % period
  if phase < count * hold then
    return first + math.floor(phase / hold)
  end
  return still
end

function GetChipDrawID(chip, time)
  if chip == WATER then
    -- Cold water moves slowly.
    return WATER + math.floor(time / 12) % 4
  end
  if chip == GLINT_WALL then
    return Flash(GLINT_WALL, 50, 3, time, 150, 0, 5)
  end
  if chip == GLINT_LATE then
    return Flash(GLINT_LATE, 50, 3, time, 150, 75, 5)
  end
  if chip == ICICLE then
    return Flash(ICICLE, 56, 2, time, 130, 20, 6)
  end
  if chip == CRYSTALS then
    return Flash(CRYSTALS, 53, 3, time, 110, 40, 6)
  end
  if chip == FROST then
    local phase = time % FROST_CYCLE
    if phase >= FROST_SHOWN then return FROST + 1 end
    if phase >= FROST_FLICKER and math.floor(time / 4) % 2 == 1 then return FROST + 1 end
    return FROST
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
