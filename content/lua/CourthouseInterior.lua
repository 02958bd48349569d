-- CourthouseInterior: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The Courthouse. Court is in recess; the clerk is in a mood.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
