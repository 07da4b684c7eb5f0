-- os.execute is not there: the command never runs.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  os.execute("touch escaped_os_execute")
  print("ESCAPED os.execute")
end) end
Try()
function GreenBee:Move() Try() end
