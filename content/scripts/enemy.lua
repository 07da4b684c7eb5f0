-- Scripted enemy types. The host hands over the shared enemy sheets in
-- unionImage and then calls LoadImg once at start-up.
unionImage = unionImage or {}

function LoadImg()
end
