-- event.lua that does not parse: every map plays without events.
function Do(
