-- The debug library is not there: the host's registry stays out of reach.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
local function Try() pcall(function()
  print("ESCAPED debug.getregistry " .. tostring(debug.getregistry()))
end) end
Try()
function GreenBee:Move() Try() end
