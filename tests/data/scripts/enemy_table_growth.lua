-- A table that grows by a megabyte each frame: the memory cap stops it.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
grown = {}
function GreenBee:Move()
  for i = 1, 10 do grown[#grown + 1] = string.rep("x", 100000) .. #grown end
end
