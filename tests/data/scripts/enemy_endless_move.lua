-- A type whose Move never returns.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Move() while true do end end
function GreenBee:Draw() return 0 end
