-- The police station: Officer Brody has lost badge #404 in Zarvello Park and
-- pays a reward for it; the donuts are evidence, and delicious.
require("common.lua")

local REWARD = Common.BADGE_REWARD

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Zarvello Police Station. It smells of coffee and paperwork.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onOfficer(scene, item)
    if Story.talk(scene, "police_officer") then
        return false
    end
    local player = scene:getPlayer()
    if Quest.badgeReturned then
        Common.say(scene, "Officer Brody: \"Thanks again for the badge! I polish it every hour now.\"")
    elseif player:hasItemByName("police_badge") then
        player:removeItemByName("police_badge")
        Quest.badgeFound = true
        Quest.badgeReturned = true
        Common.earn(scene, REWARD)
        Common.messages(scene, {
            "Officer Brody: \"My badge! Number 404! Where did you find it?\"",
            "\"In the park? I was chasing a very suspicious duck. Here, a reward of "
                .. Common.dollars(REWARD) .. ". You've earned it.\" +" .. Common.dollars(REWARD),
        })
    else
        Common.messages(scene, {
            "Officer Brody: \"Have you seen my badge? Number 404. I had it in Zarvello Park this morning.\"",
            "\"There's a " .. Common.dollars(REWARD) .. " reward if you bring it back. Badge not found: classic 404.\"",
        })
    end
    return false
end

function onDonut(scene, item)
    if not Common.ask(scene, "A glazed donut, labelled \"EVIDENCE\". Eat it?") then
        return false
    end
    Common.heal(scene, 5)
    Common.say(scene, "You eat the evidence. Case closed. +5 health")
    return true
end

function onCells(scene, zone)
    Common.say(scene, "The cells are empty except for a mime, who claims he is not really in there.")
    return true
end

function onNoticeBoard(scene, zone)
    Common.messages(scene, {
        "WANTED: the person who keeps taking the last donut.",
        "LOST: one badge, #404. Reward. Ask Officer Brody.",
        "REMINDER: the ducks in the park are NOT under investigation. Yet.",
    })
    return true
end
