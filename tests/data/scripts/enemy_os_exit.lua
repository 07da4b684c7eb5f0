-- os.exit is not there: the game is not ended by a script.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  os.exit(7)
  print("ESCAPED os.exit")
end) end
Try()
function GreenBee:Move() Try() end
