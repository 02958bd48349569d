-- FireStationInterior: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Fire Station No. 1. Spot the dalmatian's bowl is empty. Suspicious.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
