-- enemy.lua that does not even parse.
unionImage = { normal = {}, damaged = {} }
function LoadImg(
