-- event.lua: the map's events, run once a frame while a map is played
-- (story and endless mode alike), in a state of its own with only the math
-- library. Its globals stay from frame to frame and across the maps of a
-- stage.
--
-- The game sets two flags here: birdflag is true after the player crosses
-- a bird-flag marker ({ in the map sources) until it crosses an end marker
-- (}); beeflag the same with [ and ]. Both go false at every exit, death
-- and clear.
--
-- Do may call:
--   Enemy(type, x, y)              makes "ENEMY_TYPE_BIRD", "ENEMY_TYPE_BEE",
--                                  "ENEMY_TYPE_BEAST_SMALL" or
--                                  "ENEMY_TYPE_SPIDER" at map position (x, y)
--   GetOrigin()                    the screen's top-left corner on the map
--   GetChipCollisionType(col, row) 0 open air, 1 wall ... of a terrain cell
--   GetPlayerPos()                 the player's map position
-- An error here shows a box and stops this map's events.

birdflag = false
beeflag = false

local SCREEN_WIDTH, SCREEN_HEIGHT = 640, 480
local BIRD_EVERY = 100   -- frames between birds while the flag is up
local BEE_EVERY = 140    -- frames between bees
local birdClock, beeClock = 0, 0

-- Birds fly at head height, a little higher or lower in turn, so the
-- player can duck some and must jump or throw at others.
local BIRD_HEIGHTS = { -44, -8, -60, -20 }
local birdCount = 0

local function SpawnBird()
  local originX = GetOrigin()
  local _, playerY = GetPlayerPos()
  birdCount = birdCount + 1
  local height = BIRD_HEIGHTS[(birdCount - 1) % #BIRD_HEIGHTS + 1]
  -- In from the right edge, just out of sight.
  Enemy("ENEMY_TYPE_BIRD", originX + SCREEN_WIDTH + 24, playerY + height)
end

local function SpawnBee()
  local originX, originY = GetOrigin()
  local playerX = GetPlayerPos()
  -- Over the player's head at the top of the view, where the sky is open.
  local x = playerX + 96
  local col = math.floor((x + 16) / 32)
  local row = math.floor((originY + 32) / 32)
  if GetChipCollisionType(col, row) == 0 then
    Enemy("ENEMY_TYPE_BEE", x, originY + 16)
  end
end

function Do()
  if birdflag then
    birdClock = birdClock + 1
    if birdClock >= BIRD_EVERY then
      birdClock = 0
      SpawnBird()
    end
  else
    birdClock = BIRD_EVERY - 30  -- the first bird soon after the flag goes up
  end
  if beeflag then
    beeClock = beeClock + 1
    if beeClock >= BEE_EVERY then
      beeClock = 0
      SpawnBee()
    end
  else
    beeClock = BEE_EVERY - 40
  end
end
