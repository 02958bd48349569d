-- ArizonaDesert: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Arizona! Hot, dry and extremely beige. The shuttle back is at the sign.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
