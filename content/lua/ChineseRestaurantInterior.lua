-- ChineseRestaurantInterior: for now a welcome and a way back; its people come later.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The Golden Dragon. It smells like dumplings and good decisions.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end
