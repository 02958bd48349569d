-- Africa: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The savanna stretches to the horizon. Something large is watching politely.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
