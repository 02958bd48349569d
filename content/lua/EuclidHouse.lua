-- EuclidHouse: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Home sweet flat. The cat left a note: \"Out. Back when I feel like it.\"")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
