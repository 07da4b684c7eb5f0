-- A loop that catches the budget's error to go on: the error is raised again
-- past every pcall, xpcall and coroutine.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
GreenBee.__index = GreenBee
function GreenBee.new(host, x, y) return setmetatable({ host = host }, GreenBee) end
function GreenBee:Draw() return 0 end
function GreenBee:Move()
  while true do
    pcall(function() while true do end end)
    xpcall(function() while true do end end, function() while true do end end)
    coroutine.resume(coroutine.create(function() while true do end end))
  end
end
