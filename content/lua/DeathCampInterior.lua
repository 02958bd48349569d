-- Camp Evergreen, closed since 1987: cabins, a cold campfire, an owl with
-- opinions and spooky-funny notes. Ranger Dot has lost her logbook; it is on
-- the old jetty.
require("common.lua")

local REWARD = Common.LOGBOOK_REWARD

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Camp Evergreen. The crickets stop chirping. Then start again, slightly louder.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onRanger(scene, item)
    if Story.talk(scene, "ranger") then
        return false
    end
    local player = scene:getPlayer()
    if Quest.logbookReturned then
        Common.say(scene, "Ranger Dot: \"All quiet. The raccoons have filed a noise complaint about you, though.\"")
    elseif player:hasItemByName("logbook") then
        player:removeItemByName("logbook")
        Quest.logbookReturned = true
        Common.earn(scene, REWARD)
        Common.messages(scene, {
            "Ranger Dot: \"My logbook! I've been writing in it every day since 1987.\"",
            "\"Day 12,410: still nothing spooky. Except the owl. Here's " .. Common.dollars(REWARD)
                .. " for your trouble.\" +" .. Common.dollars(REWARD),
        })
    else
        Common.messages(scene, {
            "Ranger Dot: \"Welcome to Camp Evergreen! Closed, but very welcoming.\"",
            "\"I've lost my logbook. Last time I had it, I was fishing on the jetty by the lake.\"",
        })
    end
    return false
end

function onOwl(scene, item)
    Common.say(scene, Common.pick({
        "The owl: \"Hoo.\" You answer: \"Me.\" The owl seems satisfied.",
        "The owl turns its head all the way round. Show-off.",
        "The owl: \"Hoo goes there?\" It laughs at its own joke for a long time.",
    }))
    return false
end

function onNoteChipmunk(scene, item)
    Common.messages(scene, {
        "A note on Cabin Chipmunk:",
        "\"Day 3. Something keeps stealing our marshmallows. Suspect: everyone.\"",
    })
    return false
end

function onNoteBadger(scene, item)
    Common.messages(scene, {
        "A note on Cabin Badger:",
        "\"Do NOT go to the lake after dark. It's not haunted, it's just very cold.\"",
    })
    return false
end

function onNoteMoose(scene, item)
    Common.messages(scene, {
        "A note on Cabin Moose:",
        "\"Whoever hid the canoe paddles in the mess hall: very funny. Love, Counsellor Jim.\"",
    })
    return false
end

function onCampfire(scene, zone)
    Common.say(scene, "You poke the campfire. A marshmallow from 1987 rolls out. You decide not to eat it.")
    return true
end

function onLake(scene, zone)
    Common.say(scene, Common.pick({
        "Something splashes in the lake. A fish. Definitely a fish. A big, friendly fish.",
        "You skip a stone. Four bounces! The owl is unimpressed.",
        "The lake is perfectly still. A frog clears its throat.",
    }))
    return true
end
