-- The courthouse: Judge Marbleton rules on small matters, the clerk has
-- jokes, and a spare gavel lies on the gallery bench.
require("common.lua")

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "The Zarvello Courthouse. Please rise. Or at least stop slouching.")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onJudge(scene, item)
    if Story.talk(scene, "judge") then
        return false
    end
    local choice = Common.choose(scene, "Judge Marbleton: \"The court recognises... you. What is your business?\"", {
        "I plead not guilty!",
        "Can I borrow your gavel?",
        "Just looking, your honour.",
    })
    if choice == 1 then
        Common.message(scene, "Judge Marbleton: \"Not guilty of what? Never mind. Case dismissed! I love saying that.\"")
    elseif choice == 2 then
        Common.message(scene, "Judge Marbleton: \"Certainly not. There is a spare one in the gallery. Do not tell the clerk.\"")
    else
        Common.say(scene, "Judge Marbleton: \"Looking is permitted. Touching is a misdemeanour.\"")
    end
    return false
end

local jokes = {
    "Clerk: \"Why did the judge bring a ladder? To reach a higher court.\"",
    "Clerk: \"I filed a complaint about the filing system. It was misfiled.\"",
    "Clerk: \"The judge once sentenced a pigeon. It appealed. Flew right out.\"",
    "Clerk: \"I have been bored since 1994. It is my longest case.\"",
}

function onClerk(scene, item)
    Common.messages(scene, { Common.pick(jokes), "The clerk does not laugh. The clerk never laughs." })
    return false
end

function onWitnessStand(scene, zone)
    Common.messages(scene, {
        "You take the stand. \"Do you swear to tell the truth, the whole truth, and nothing but the truth?\"",
        "\"I do.\" The judge nods. The clerk yawns. Justice is served, probably.",
    })
    return true
end
