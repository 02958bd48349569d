-- PoliceStationInterior: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Police Station. Somebody here keeps patting their empty pocket.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
