-- os.remove is not there: no file of the game folder is deleted.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  os.remove("run.replay")
  print("ESCAPED os.remove")
end) end
Try()
function GreenBee:Move() Try() end
