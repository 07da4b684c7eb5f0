-- event.lua whose Do fails once the bird flag is up.
birdflag = false
function Do() if birdflag then local birds = nil birds.count = 1 end end
