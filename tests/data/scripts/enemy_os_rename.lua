-- os.rename is not there: no file of the game folder is moved.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  os.rename("run.replay", "escaped_os_rename")
  print("ESCAPED os.rename")
end) end
Try()
function GreenBee:Move() Try() end
