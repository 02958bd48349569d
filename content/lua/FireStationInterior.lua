-- Fire Station No. 1: Captain Blaze, Firefighter Rosa and Spot the
-- dalmatian. There is a helmet to try on and a pole to slide down.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Fire Station No. 1. Engine 1 is polished to a mirror shine.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onCaptain(scene, item)
    Common.messages(scene, {
        "Captain Blaze: \"Welcome to Engine 1! Biggest, reddest truck in Zarvello.\"",
        "\"Remember: stop, drop and roll. And never leave toast unattended.\"",
    })
    return false
end

function onFirefighter(scene, item)
    local choice = Common.choose(scene, "Rosa: \"Hoses don't roll themselves. Well, they do, downhill.\"", {
        "Help roll a hose",
        "Ask about the fire pole",
    })
    if choice == 1 then
        Common.heal(scene, 3)
        Common.say(scene, "You roll a hose. Good exercise! Rosa gives you a thumbs up. +3 health")
    elseif choice == 2 then
        Common.say(scene, "Rosa: \"The pole is faster than the stairs. The stairs are safer. Choose wisely.\"")
    end
    return false
end

function onDalmatian(scene, item)
    Common.say(scene, Common.pick({
        "Spot wags so hard his whole back half wags too.",
        "Spot brings you a boot. It is not your boot.",
        "Spot: \"Woof!\" Translation: everything is on fire with happiness.",
    }))
    return false
end

-- Trying the helmet on is free; taking it along works like any pickup.
function onHelmet(scene, item)
    local choice = Common.choose(scene, "A firefighter's helmet, a little too big.", {
        "Try it on",
        "Take it along",
        "Leave it",
    })
    if choice == 1 then
        Common.say(scene, "You try on the helmet. You look heroic. Spot salutes. Dogs can salute now.")
        return false
    elseif choice == 2 then
        return -- no answer: the usual pickup into the inventory
    end
    return false
end

function onFirePole(scene, zone)
    Common.say(scene, "Wheee! You slide down the pole, land in a heap and feel very professional.")
    return true
end
