-- A chipset script naming a new unknown chip type on every call: one box,
-- the rest to the debugger output.
local calls = 0
function UseLua(chip) return chip == 0 end
function GetChipType(chip, time)
  calls = calls + 1
  return "NO_SUCH_TYPE_" .. calls
end
function GetChipDrawID(chip, time) return chip end
