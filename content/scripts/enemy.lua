-- enemy.lua: the game's scripted enemy types.
--
-- An enemy type is a global table named like the type. Maps place the
-- type "GreenBee" with marker 17 (N in the map sources); the ending makes
-- the three "EndingBee" types itself. A type needs:
--
--   Type.new(host, x, y)  make the enemy's script object. host stands for
--                         the game's enemy: pass it to SetPos, SetShape,
--                         SetDirection and SetAnimIndex. x, y: where it
--                         appears, in map pixels.
--   Type.LIFE_MAX         how many torch hits it takes.
--   object:Move()         called every frame: move by calling SetPos.
--   object:Draw()         called every frame: draw with DrawGraph or
--                         DrawTurnGraph at screen positions (map position
--                         minus GetOrigin()); return 0.
--   object.m_iIsReuse     when the enemy goes: 0 its marker always comes
--                         back (it reappears when its place is revisited),
--                         1 only if it was not defeated, 2 never.
--
-- The game tints an enemy red while it is hit, and when it is defeated
-- shows the picture last given to SetAnimIndex as its blinking silhouette:
-- give it the pale "damaged" version of the picture you draw.
--
-- Other functions: LoadGraph(path) loads a picture; DerivationGraph(x, y,
-- w, h, picture) cuts a piece of one; GetPlayerPos() gives the player's
-- map position. Every standard Lua library is here, but a script that runs
-- too long in one call is stopped, and an error stops every scripted enemy
-- for the rest of the run: test your types.

-- The shared enemy sheets, filled in by the game before it calls LoadImg:
-- [0] img\enemy_01.png, [1] img\enemy_02.png; damaged are their pale twins.
unionImage = { normal = {}, damaged = {} }

-- Pictures cut from the sheets, by name: { normal = ..., damaged = ... }.
local pictures = {}

local function Cut(name, sheet, x, y, w, h)
  pictures[name] = {
    normal = DerivationGraph(x, y, w, h, unionImage.normal[sheet]),
    damaged = DerivationGraph(x, y, w, h, unionImage.damaged[sheet]),
  }
end

function LoadImg()
  Cut("greenBeeUp", 0, 96, 96, 32, 32)
  Cut("greenBeeDown", 0, 128, 96, 32, 32)
  Cut("greenBeeDive", 0, 160, 96, 32, 32)
  Cut("royalBeeUp", 0, 192, 96, 32, 32)
  Cut("royalBeeDown", 0, 224, 96, 32, 32)
end

-- Draws a 32 x 32 picture centred on a map position, facing right or
-- mirrored, and names its pale twin for the death silhouette.
local function DrawCentred(object, name)
  local picture = pictures[name]
  local originX, originY = GetOrigin()
  local x, y = object.x - originX - 16, object.y - originY - 16
  if object.facingRight then
    DrawGraph(x, y, picture.normal, 1)
  else
    DrawTurnGraph(x, y, picture.normal, 1)
  end
  SetAnimIndex(object.host, picture.damaged)
  return 0
end

local function Face(object, towardsX)
  object.facingRight = towardsX > object.x
  SetDirection(object.host, object.facingRight)
end

------------------------------------------------------------------------
-- GreenBee: hovers in a lazy figure of eight around its nest; every few
-- seconds, when the player is near, it dives at where the player stood,
-- then flies home. Two hits. It comes back when its place is revisited.

GreenBee = {
  LIFE_MAX = 2,
  HOVER_WIDTH = 24, HOVER_HEIGHT = 10,
  SIGHT = 192,        -- dives only at a player this near (pixels across)
  DIVE_EVERY = 150,   -- frames between dives
  DIVE_SPEED = 3.5, DIVE_FRAMES = 50,
  HOME_SPEED = 1.5,
}
GreenBee.__index = GreenBee

function GreenBee.new(host, x, y)
  local bee = setmetatable({
    host = host, homeX = x, homeY = y, x = x, y = y,
    t = 0, state = "hover", facingRight = true, m_iIsReuse = 0,
  }, GreenBee)
  SetShape(host, -10, -8, 10, 8)
  SetPos(host, x, y)
  return bee
end

function GreenBee:Move()
  self.t = self.t + 1
  local playerX, playerY = GetPlayerPos()
  if self.state == "hover" then
    local x = self.homeX + self.HOVER_WIDTH * math.sin(self.t / 40)
    local y = self.homeY + self.HOVER_HEIGHT * math.sin(self.t / 20)
    self.x, self.y = x, y
    Face(self, playerX)
    if self.t % self.DIVE_EVERY == 0 and math.abs(playerX - self.x) < self.SIGHT then
      local dx, dy = playerX - self.x, playerY - self.y
      local length = math.sqrt(dx * dx + dy * dy)
      if length > 0 then
        self.state, self.diveFrames = "dive", self.DIVE_FRAMES
        self.vx, self.vy = dx / length * self.DIVE_SPEED, dy / length * self.DIVE_SPEED
      end
    end
  elseif self.state == "dive" then
    self.x, self.y = self.x + self.vx, self.y + self.vy
    self.diveFrames = self.diveFrames - 1
    if self.diveFrames <= 0 then self.state = "home" end
  else
    -- Home again, then back to hovering from the start of its figure.
    local dx, dy = self.homeX - self.x, self.homeY - self.y
    local length = math.sqrt(dx * dx + dy * dy)
    if length <= self.HOME_SPEED then
      self.x, self.y, self.t, self.state = self.homeX, self.homeY, 0, "hover"
    else
      self.x = self.x + dx / length * self.HOME_SPEED
      self.y = self.y + dy / length * self.HOME_SPEED
      Face(self, self.homeX)
    end
  end
  SetPos(self.host, self.x, self.y)
end

function GreenBee:Draw()
  if self.state == "dive" then return DrawCentred(self, "greenBeeDive") end
  if math.floor(self.t / 4) % 2 == 0 then return DrawCentred(self, "greenBeeUp") end
  return DrawCentred(self, "greenBeeDown")
end

------------------------------------------------------------------------
-- The ending's bees: they circle the hive at the middle of the screen,
-- made where they start on their circle of 100 pixels. A is the queen.

local function OrbitType(picturePrefix, speed, wobble)
  local type = { LIFE_MAX = 3, RADIUS = 100, CENTRE_X = 320, CENTRE_Y = 240 }
  type.__index = type
  function type.new(host, x, y)
    local bee = setmetatable({
      host = host, x = x, y = y, t = 0, facingRight = true, m_iIsReuse = 2,
      angle = math.atan2(y - type.CENTRE_Y, x - type.CENTRE_X),
    }, type)
    SetShape(host, -10, -8, 10, 8)
    SetPos(host, x, y)
    return bee
  end
  function type:Move()
    self.t = self.t + 1
    self.angle = self.angle + speed
    local radius = self.RADIUS + wobble * math.sin(self.t / 15)
    local x = self.CENTRE_X + radius * math.cos(self.angle)
    Face(self, x + (x - self.x) * 8)
    self.x, self.y = x, self.CENTRE_Y + radius * math.sin(self.angle)
    SetPos(self.host, self.x, self.y)
  end
  function type:Draw()
    if math.floor(self.t / 4) % 2 == 0 then return DrawCentred(self, picturePrefix .. "Up") end
    return DrawCentred(self, picturePrefix .. "Down")
  end
  return type
end

EndingBeeA = OrbitType("royalBee", 0.02, 6)
EndingBeeB = OrbitType("greenBee", 0.03, 12)
EndingBeeC = OrbitType("greenBee", -0.025, 10)
