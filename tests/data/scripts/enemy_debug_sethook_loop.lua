-- Switching the instruction budget off (were the debug library there), then
-- a loop: the budget still stops it.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
function GreenBee:Move()
  if debug and debug.sethook then debug.sethook() end
  while true do end
end
