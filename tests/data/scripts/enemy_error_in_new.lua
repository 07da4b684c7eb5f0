-- A type whose constructor fails.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = { LIFE_MAX = 1 }
function GreenBee.new(host, x, y) error("no bees today") end
