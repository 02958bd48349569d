-- Hospital: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Zarvello General. A sign says: \"Please do not lick the equipment.\"")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
