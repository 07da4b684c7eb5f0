-- event.lua whose Do never returns.
function Do() while true do end end
