-- Huge repetitions: nothing repeated any number of times is nothing at once,
-- and a result beyond the memory cap is refused before it is made.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
function GreenBee:Move()
  local empty = string.rep("", 2^31 - 1)
  local huge = string.rep("ab", 2^30)
end
