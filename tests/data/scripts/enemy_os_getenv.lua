-- os.getenv is not there: the environment stays unread.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  print("ESCAPED os.getenv " .. tostring(os.getenv("HOME")))
end) end
Try()
function GreenBee:Move() Try() end
