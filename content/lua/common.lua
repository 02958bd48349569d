-- Helpers every scene script shares. A scene loads them with
--     require("common.lua")
-- which runs this file again each time, so everything here is defined
-- idempotently and lasting state lives in tables that are created once.

Common = Common or {}

-- What the player has done that more than one scene cares about.
Quest = Quest or {
    badgeFound = false, -- the police badge from Zarvello Park
    badgeReturned = false,
    touristHelped = false,
    wishes = 0,
    papersRead = 0,
}

-- A line in the caption box under the HUD.
function Common.say(scene, text)
    scene:getDescriptionWindow():setText(text)
end

-- A window with one message, dismissed with SPACE.
function Common.message(scene, text)
    Utils.showModal(scene, text)
end

-- A window that pages through several messages with SPACE.
function Common.messages(scene, lines)
    local window = scene:createModal(ModalType.Messages)
    for _, line in ipairs(lines) do
        window:pushMessage(line)
    end
    window:exec()
end

-- A window with a question and options; the number of the chosen option
-- (1 for the first), or nil when the player pressed ESCAPE.
function Common.choose(scene, text, options)
    local window = scene:createModal(ModalType.Options)
    window:setText(text)
    for _, option in ipairs(options) do
        window:addOption(option)
    end
    window:exec()
    local selection = window:getSelection()
    if selection == nil then
        return nil
    end
    return selection + 1
end

-- A yes/no question; true only for "Yes".
function Common.ask(scene, text)
    return Utils.showYesNo(scene, text)
end

function Common.balance(scene)
    return scene:getPlayer():getBalance()
end

-- Takes `amount` dollars if the player has them; says whether it did.
function Common.pay(scene, amount)
    local player = scene:getPlayer()
    local balance = player:getBalance()
    if balance < amount then
        return false
    end
    player:setBalance(balance - amount)
    return true
end

function Common.earn(scene, amount)
    local player = scene:getPlayer()
    player:setBalance(player:getBalance() + amount)
end

-- Health goes up by `amount`, never past 100.
function Common.heal(scene, amount)
    local player = scene:getPlayer()
    player:setHealth(math.min(100, player:getHealth() + amount))
end

-- "$5", "$2.50": money the way a price tag writes it.
function Common.dollars(amount)
    if amount == math.floor(amount) then
        return string.format("$%d", math.floor(amount))
    end
    return string.format("$%.2f", amount)
end

-- One element of a list, at random.
function Common.pick(list)
    return list[math.random(#list)]
end

-- Plays a sound effect, caching it first (playing an uncached sound is an
-- error).
function Common.playSound(name)
    Audio.Sound.cache(name)
    Audio.Sound.play(name)
end

-- Gives the player a new item of a type, as if picked up.
function Common.give(scene, itemId)
    scene:getPlayer():addItem(ItemFactory.createItem(itemId))
end
