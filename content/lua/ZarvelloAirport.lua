-- Zarvello Airport: the ticket desk sells flights to Arizona and Africa,
-- and the gates let only ticket holders through. A ticket is used up when
-- its flight leaves; the flight back is included.
require("common.lua")

local FLIGHTS = {
    { ticket = "ticket_arizona", place = "Arizona", price = 40, gate = "A" },
    { ticket = "ticket_africa", place = "Africa", price = 60, gate = "B" },
}

function onInit(scene)
end

function onEnter(scene)
    Common.say(scene, "Zarvello Airport. \"Welcome! Please keep your luggage and your dignity with you.\"")
end

function onExit(scene)
end

function onTileUpdate(scene, x, y)
end

local function sell(scene, flight)
    local player = scene:getPlayer()
    if player:hasItemByName(flight.ticket) then
        Common.say(scene, "Agent: \"You already have a ticket to " .. flight.place .. ". Gate " .. flight.gate .. "!\"")
    elseif Common.pay(scene, flight.price) then
        Common.give(scene, flight.ticket)
        Common.message(scene, "Agent: \"One ticket to " .. flight.place .. ", " .. Common.dollars(flight.price)
            .. ". Gate " .. flight.gate .. ", boarding now. The flight back is included!\"")
    else
        Common.message(scene, "Agent: \"I'm sorry, the flight to " .. flight.place .. " costs "
            .. Common.dollars(flight.price) .. " and you have " .. Common.dollars(Common.balance(scene))
            .. ". Maybe a bus?\"")
    end
end

function onTicketAgent(scene, item)
    if Story.talk(scene, "ticket_agent") then
        return false
    end
    local options = {}
    for _, flight in ipairs(FLIGHTS) do
        table.insert(options, flight.place .. " - " .. Common.dollars(flight.price))
    end
    table.insert(options, "No, thank you")
    local choice = Common.choose(scene, "Agent: \"Zarvello Air, where would you like to fly today?\"", options)
    if choice ~= nil and FLIGHTS[choice] ~= nil then
        sell(scene, FLIGHTS[choice])
    else
        Common.say(scene, "Agent: \"Have a lovely day on the ground!\"")
    end
    return false
end

-- The gate's transition happens only for a ticket holder; the ticket goes.
local function board(scene, flight)
    local player = scene:getPlayer()
    if not player:hasItemByName(flight.ticket) then
        Common.message(scene, "Gate " .. flight.gate .. ": \"Boarding pass, please!\" You need a ticket to "
            .. flight.place .. " from the ticket desk.")
        return false
    end
    player:removeItemByName(flight.ticket)
    Common.say(scene, "You board the flight to " .. flight.place .. ". The peanuts are excellent.")
    return true
end

function onGateA(scene, zone)
    return board(scene, FLIGHTS[1])
end

function onGateB(scene, zone)
    return board(scene, FLIGHTS[2])
end

function onTraveller(scene, item)
    Common.messages(scene, {
        "Traveller: \"My flight left without me. I was buying a sandwich.\"",
        "\"The sandwich was very good, though.\"",
    })
    return false
end

function onDeparturesBoard(scene, zone)
    Common.messages(scene, {
        "DEPARTURES\nZA 101  ARIZONA    GATE A  BOARDING\nZA 202  AFRICA     GATE B  BOARDING",
        "ZA 303  THE MOON   --      CANCELLED\nZA 404  ???        --      NOT FOUND",
    })
    return true
end
