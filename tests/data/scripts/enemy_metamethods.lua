-- A type table whose every look-up runs into trouble.
unionImage = { normal = {}, damaged = {} }
function LoadImg() end
GreenBee = setmetatable({}, { __index = function(t, k) if k == "new" then return function() return setmetatable({}, { __index = function() error("no such thing") end }) end end error("no " .. k) end })
