-- The Golden Dragon: Mr. Wong sells dumplings that restore health and
-- fortune cookies with fortunes of varying accuracy.
require("common.lua")

local DUMPLINGS = 5
local DUMPLING_HEALTH = 20
local COOKIE = 1

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The Golden Dragon. Mr. Wong waves you to the lucky table. Every table is the lucky table.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

local fortunes = {
    "You will find money on the street. Check the park.",
    "A cat will judge you today. Do not take it personally.",
    "Help! I am trapped in a fortune cookie factory! (Just kidding.)",
    "The giraffe knows. Ask the giraffe.",
    "You will travel far. The airport sells tickets.",
    "Look both ways. Then look at the dumplings.",
}

function onWaiter(scene, item)
    if Story.talk(scene, "waiter") then
        return false
    end
    local choice = Common.choose(scene, "Mr. Wong: \"Welcome to the Golden Dragon! What can I bring you?\"", {
        "Dumplings (" .. Common.dollars(DUMPLINGS) .. ", +" .. DUMPLING_HEALTH .. " health)",
        "A fortune cookie (" .. Common.dollars(COOKIE) .. ")",
        "Just the menu, thanks",
    })
    if choice == 1 then
        if Common.pay(scene, DUMPLINGS) then
            Common.heal(scene, DUMPLING_HEALTH)
            Common.say(scene, "Eight steaming dumplings. You feel stronger with every one. +"
                .. DUMPLING_HEALTH .. " health")
        else
            Common.message(scene, "Mr. Wong: \"So sorry, dumplings are " .. Common.dollars(DUMPLINGS)
                .. ". Come back soon, we will keep them warm for you!\"")
        end
    elseif choice == 2 then
        if Common.pay(scene, COOKIE) then
            Common.messages(scene, { "You crack the cookie open. The fortune reads:", Common.pick(fortunes) })
        else
            Common.say(scene, "Mr. Wong: \"No dollar? Here is a free fortune: you need a dollar.\"")
        end
    else
        Common.say(scene, "The menu has 148 dishes. Number 37 is just called \"Surprise\".")
    end
    return false
end

function onDiner(scene, item)
    Common.say(scene, Common.pick({
        "Diner: \"Slurrrp. Sorry. These noodles demand respect.\"",
        "Diner: \"Try the dumplings. They fixed my sprained ankle. Probably.\"",
        "Diner: \"I come here every day. I am still waiting for my fortune to come true.\"",
    }))
    return false
end

function onAquarium(scene, zone)
    Common.say(scene, "Fortune the goldfish swims a lucky circle. Then another. Lucky you!")
    return true
end
