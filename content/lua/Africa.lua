-- The savanna: Amara the safari guide, a giraffe and an elephant with
-- things to say, a watering hole and a souvenir at the safari camp.
require("common.lua")

local TOUR = 10

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The savanna stretches to the horizon. Somewhere, a lion yawns.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onGuide(scene, item)
    local choice = Common.choose(scene, "Amara: \"Jambo! Welcome to the savanna. Shall I show you around?\"", {
        "A guided tour (" .. Common.dollars(TOUR) .. ")",
        "Any advice?",
    })
    if choice == 1 then
        if Common.pay(scene, TOUR) then
            Common.heal(scene, 10)
            Common.messages(scene, {
                "Amara shows you the zebras, the lions from a safe distance, and a very proud dung beetle.",
                "You come back sunburnt, happy and ten health points better.",
            })
        else
            Common.say(scene, "Amara: \"The tour is " .. Common.dollars(TOUR)
                .. ". But walking around is free. Just don't pet anything with teeth.\"")
        end
    elseif choice == 2 then
        Common.say(scene, "Amara: \"The giraffe is friendly. The elephant remembers everything. Be polite.\"")
    end
    return false
end

function onGiraffe(scene, item)
    if Story.talk(scene, "giraffe") then
        return false
    end
    Common.say(scene, Common.pick({
        "The giraffe looks down at you from a great height, in every sense.",
        "The giraffe: \"The weather up here? Lovely, thanks for asking.\"",
        "The giraffe chews an acacia leaf and considers your cap. It wants your cap.",
    }))
    return false
end

function onElephant(scene, item)
    Common.say(scene, Common.pick({
        "The elephant remembers you. From where, you're not sure. She is sure.",
        "The elephant sprays a little water at you. Refreshing!",
        "The elephant trumpets. Somewhere in Zarvello, a taxi honks back.",
    }))
    return false
end

function onWateringHole(scene, zone)
    Common.say(scene, "Zebras, gazelles and one confused flamingo share the watering hole. Nobody shares the shade.")
    return true
end
