-- Zarvello General: the nurse heals for a fee, the doctor hands out advice,
-- a lollipop waits at the reception for brave patients.
require("common.lua")

local FEE = 25

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Zarvello General. A sign says: \"Please do not lick the equipment.\"")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

function onNurse(scene, item)
    if Story.talk(scene, "nurse") then
        return false
    end
    local player = scene:getPlayer()
    if player:getHealth() >= 100 then
        Common.message(scene, "Nurse Patel: \"You look perfectly healthy to me. Come back when something hurts.\"")
        return false
    end
    local treat = Common.ask(scene, "Nurse Patel: \"Ouch, you look rough. I can patch you up completely for "
        .. Common.dollars(FEE) .. ".\"\n\nPay " .. Common.dollars(FEE) .. " for treatment?")
    if not treat then
        Common.say(scene, "Nurse Patel: \"Suit yourself. Try not to get hit by anything on the way out.\"")
    elseif Common.pay(scene, FEE) then
        player:setHealth(100)
        Common.message(scene, "Nurse Patel bandages, disinfects and pats you on the head. You feel as good as new. Health 100")
    else
        Common.message(scene, "Nurse Patel: \"I'm terribly sorry, but treatment costs " .. Common.dollars(FEE)
            .. " and you have " .. Common.dollars(Common.balance(scene))
            .. ". Please come back when you can pay. And do look both ways!\"")
    end
    return false
end

local tips = {
    "Dr. Okafor: \"Look both ways before crossing. Then look again. Cars are sneaky.\"",
    "Dr. Okafor: \"An apple a day keeps me away. Please, I am very busy.\"",
    "Dr. Okafor: \"Dumplings at the Golden Dragon are excellent for morale.\"",
    "Dr. Okafor: \"Walking is healthy. Walking in front of a bus is not.\"",
    "Dr. Okafor: \"Sleep eight hours. Your bed at home is free, unlike this place.\"",
}

function onDoctor(scene, item)
    if Story.talk(scene, "doctor") then
        return false
    end
    Common.messages(scene, { Common.pick(tips), "Dr. Okafor: \"That advice was free. The next one costs extra.\"" })
    return false
end

function onWaitingArea(scene, zone)
    Common.say(scene, "You sit and wait. The magazines are from 1987. A headline: \"CAMP EVERGREEN OPENS!\"")
    return true
end

function onVendingMachine(scene, machine)
    if not Common.ask(scene, "The vending machine offers a bag of crisps for $2. Buy one?") then
        return true
    end
    if Common.pay(scene, 2) then
        Common.heal(scene, 5)
        Common.say(scene, "The crisps drop. Salty, crunchy, mildly healing. +5 health")
    else
        Common.say(scene, "The vending machine flashes: \"INSERT $2\". It sounds disappointed in you.")
    end
    return true
end
