-- DeathCampInterior: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Camp Evergreen. Somewhere, a cricket is doing an impression of a ghost.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
