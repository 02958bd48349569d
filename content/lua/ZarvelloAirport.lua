-- ZarvelloAirport: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Zarvello Airport. Gate A for Arizona, Gate B for Africa. Mind the gap.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
