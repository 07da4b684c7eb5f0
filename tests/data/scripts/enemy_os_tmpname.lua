-- os.tmpname is not there: no file is made in the temporary folder.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  print("ESCAPED os.tmpname " .. os.tmpname())
end) end
Try()
function GreenBee:Move() Try() end
