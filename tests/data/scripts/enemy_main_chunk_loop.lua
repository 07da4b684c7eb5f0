-- enemy.lua whose main chunk never ends.
while true do end
