-- A type whose Draw always reports a failed draw.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host, m_iIsReuse = "x" }, GreenBee) end
function GreenBee:Move() end
function GreenBee:Draw() return 1 end
