-- Map events: Do is called once per frame while a stage is played.
birdflag = false
beeflag = false

function Do()
end
