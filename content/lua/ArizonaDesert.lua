-- The Arizona desert: a long highway, a canyon with an echo, Dusty's stall
-- and a tortoise. Cactus fruit grows back; Dusty buys it and sells drinks.
require("common.lua")

local DRINK = 2
local FRUIT = 3

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Arizona! The sun says hello. Loudly.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onTrader(scene, item)
    local player = scene:getPlayer()
    local choice = Common.choose(scene, "Dusty: \"Howdy! Cold drinks for sale, cactus fruit bought. What'll it be?\"", {
        "A cold drink (" .. Common.dollars(DRINK) .. ", +10 health)",
        "Sell a cactus fruit (" .. Common.dollars(FRUIT) .. ")",
        "Just passing through",
    })
    if choice == 1 then
        if Common.pay(scene, DRINK) then
            Common.heal(scene, 10)
            Common.say(scene, "Ice cold. You can feel it in your boots. +10 health")
        else
            Common.say(scene, "Dusty: \"Two bucks, partner. Water's free at the canyon, if you can reach it.\"")
        end
    elseif choice == 2 then
        if player:hasItemByName("cactus_fruit") then
            player:removeItemByName("cactus_fruit")
            Common.earn(scene, FRUIT)
            Common.say(scene, "Dusty: \"Fine fruit! Spines removed and everything.\" +" .. Common.dollars(FRUIT))
        else
            Common.say(scene, "Dusty: \"You ain't got any. They grow all over, just pick 'em up.\"")
        end
    else
        Common.say(scene, "Dusty: \"Watch out for the tortoise. He's faster than he looks. He isn't.\"")
    end
    return false
end

function onTortoise(scene, item)
    if Story.talk(scene, "tortoise") then
        return false
    end
    Common.say(scene, Common.pick({
        "The tortoise looks at you. Slowly. Very slowly. You are still waiting.",
        "The tortoise has been crossing this road since Tuesday. Last year.",
        "The tortoise yawns. It takes four minutes.",
    }))
    return false
end

function onCanyon(scene, zone)
    Common.messages(scene, { "You shout: \"HELLO!\"", "The canyon: \"Hello... hello... please stop shouting...\"" })
    return true
end
