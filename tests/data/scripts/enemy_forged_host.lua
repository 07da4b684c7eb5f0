-- A type that steers things that are not its enemy, and numbers that are
-- not numbers.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 0/0 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Move()
  SetPos(12345, 1, 1) SetPos({}, 1, 1) SetPos(coroutine.create(function() end), 1, 1) SetPos("host", 1, 1)
  SetShape(self, 1, 1, 1, 1) SetDirection(nil, true) SetAnimIndex(true, 5)
  SetPos(self.host, 0/0, 1/0) SetShape(self.host, -1/0, 0, 0/0, 1e308)
  SetAnimIndex(self.host, 1e300)
end
function GreenBee:Draw() DrawGraph(0/0, 1/0, -5, 1) DrawGraph(1e300, -1e300, 1e300, 1) return 0 end
