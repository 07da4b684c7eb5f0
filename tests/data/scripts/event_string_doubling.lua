-- A string doubled 30 times would take gigabytes: the memory cap stops it.
function Do()
  local s = "x"
  for i = 1, 30 do s = s .. s end
end
