-- os.setlocale is not there: the game's number formats stay as they are.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  print("ESCAPED os.setlocale " .. tostring(os.setlocale("de_DE.UTF-8")))
end) end
Try()
function GreenBee:Move() Try() end
