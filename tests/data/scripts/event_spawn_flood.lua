-- event.lua that makes thousands of enemies every frame, some nowhere.
function Do()
  for i = 1, 5000 do Enemy("ENEMY_TYPE_BEE", i, 100) end
  Enemy("ENEMY_TYPE_BIRD", 0/0, 1/0)
  GetChipCollisionType(1e300, -1e300) GetChipCollisionType(0/0, 1/0)
end
