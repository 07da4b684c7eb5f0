-- A type whose Move fails after a while.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host, t = 0 }, GreenBee) end
function GreenBee:Move() self.t = self.t + 1 if self.t > 30 then self.missing.field = 1 end end
function GreenBee:Draw() return 0 end
