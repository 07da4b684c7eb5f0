-- A pattern that backtracks for minutes over its subject is refused.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local subject = string.rep("a", 30000)
function GreenBee:Move()
  string.find(subject, ".-.-.-.-b")
end
