-- A type whose Draw raises an error that is not even a message.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Move() end
function GreenBee:Draw() error({ "a table" }) end
