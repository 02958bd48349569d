-- Euclid House: Dabbo's flat. The cat comments on everything, the wallet on
-- the kitchen table holds twenty dollars, the bed and the fridge help a
-- little when health is low.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Home sweet flat. Mr. Whiskers pretends he did not miss you.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

local catLines = {
    "Mr. Whiskers: \"Meow.\" (Translation: the food bowl is a disgrace.)",
    "Mr. Whiskers stares at the wall. Something is there. Something only cats can see.",
    "Mr. Whiskers: \"Mrrp.\" He has knocked your keys behind the sofa again.",
    "Mr. Whiskers rolls over. It is a trap. Everyone knows it is a trap.",
    "Mr. Whiskers: \"Meow?\" He would like to know when you are getting a real job.",
}

function onCat(scene, item)
    if Story.talk(scene, "cat") then
        return false
    end
    if Quest.walletFound then
        Common.say(scene, Common.pick(catLines))
    else
        Common.say(scene, "Mr. Whiskers looks at the kitchen table, then at you. Then at the table. Subtle.")
    end
    return false
end

function onWallet(scene, item)
    Quest.walletFound = true
    Common.earn(scene, 20)
    Common.messages(scene, {
        "Your wallet! Twenty dollars inside, and a receipt for a hot dog you don't remember. +$20",
        "And a flyer: \"ZARVELLO TURNS 100! Founders' Day needs an organiser. Apply to Judge Marbleton, Courthouse.\"",
    })
    Story.complete(scene, "wallet")
    return true
end

function onBed(scene, zone)
    if not Common.ask(scene, "Take a nap? The bed is still warm from last time.") then
        return true
    end
    Quest.naps = Quest.naps + 1
    local player = scene:getPlayer()
    if player:getHealth() < 100 then
        Common.heal(scene, 10)
        Common.say(scene, "You nap for exactly eleven minutes and wake up refreshed. +10 health")
    else
        Common.say(scene, "You nap. You dream about a giraffe at the airport. Strange.")
    end
    return true
end

local shows = {
    "\"Zarvello Tonight\": the mayor cuts a ribbon. The ribbon wins.",
    "A cooking show: \"Dumplings, and how to fold them without crying.\"",
    "The weather: sunny, with a chance of pigeons.",
    "A nature documentary about a tortoise. Part 6 of 40. It has not moved yet.",
}

function onTelevision(scene, zone)
    Common.say(scene, Common.pick(shows))
    return true
end

function onFridge(scene, zone)
    local choice = Common.choose(scene, "The fridge holds: half a lemon, a jar of pickles, and hope.",
        { "Eat a pickle", "Close the fridge" })
    if choice == 1 then
        Common.heal(scene, 2)
        Common.say(scene, "Crunch. The pickle was brave. +2 health")
    end
    return true
end
