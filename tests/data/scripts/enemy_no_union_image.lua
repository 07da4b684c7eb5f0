-- enemy.lua without the unionImage table the game fills, and a LoadImg that
-- leans on it anyway.
function LoadImg() local x = unionImage.normal[0] end
GreenBee = { LIFE_MAX = 1 }
function GreenBee.new(host, x, y) return setmetatable({}, { __index = GreenBee }) end
function GreenBee:Move() end
function GreenBee:Draw() return 0 end
