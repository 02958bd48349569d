-- Helpers every scene script shares. A scene loads them with
--     require("common.lua")
-- which runs this file again each time, so everything here is defined
-- idempotently and lasting state lives in tables that are created once.

Common = Common or {}

-- What the player has done that more than one scene cares about. It lives in
-- Game.state, the table the game saves, so every quest survives saving and
-- loading. Game.state is replaced when a saved game is loaded, so scripts
-- reach it through Quest each time rather than keeping the table.
local QUEST_DEFAULTS = {
    badgeFound = false, -- the police badge from Zarvello Park
    badgeReturned = false,
    touristHelped = false,
    wishes = 0,
    papersRead = 0,
    walletFound = false, -- the $20 in the wallet at home
    logbookReturned = false, -- Ranger Dot's logbook from the camp jetty
    naps = 0,
}

-- Game.state.<name> as a table with `defaults` where values are missing. A
-- saved game may hold anything there (an older game, a file edited by hand):
-- a state that is not a table starts afresh, a value of the wrong type takes
-- its default, and the log says so; the quest goes on either way.
function Common.stateTable(name, defaults)
    if type(Game.state) ~= "table" then
        Log.warn("Game.state is a " .. type(Game.state) .. ", not a table; it starts afresh")
        Game.state = {}
    end
    local state = Game.state[name]
    if state ~= nil and type(state) ~= "table" then
        Log.warn("Game.state." .. name .. " is a " .. type(state) .. ", not a table; it starts afresh")
        state = nil
    end
    if state == nil then
        state = {}
        Game.state[name] = state
    end
    for key, value in pairs(defaults) do
        local found = state[key]
        if found ~= nil and type(found) ~= type(value) then
            Log.warn("Game.state." .. name .. "." .. key .. " is a " .. type(found) .. ", not a " .. type(value)
                .. "; it is set to " .. tostring(value))
            found = nil
        end
        if found == nil then
            state[key] = value
        end
    end
    return state
end

-- Game.state.quest, made and given its defaults where they are missing.
function Common.questState()
    return Common.stateTable("quest", QUEST_DEFAULTS)
end

-- Quest.badgeFound and the like read and write Game.state.quest.
Quest = Quest or setmetatable({}, {
    __index = function(_, key)
        return Common.questState()[key]
    end,
    __newindex = function(_, key, value)
        Common.questState()[key] = value
    end,
})

-- What the lost-and-found errands pay: the same whether the main quest sent the
-- player or not.
Common.BADGE_REWARD = 30 -- Officer Brody's badge
Common.LOGBOOK_REWARD = 15 -- Ranger Dot's logbook

-- Windows are 832 pixels wide and write 25-pixel monospaced text, about 54
-- characters to a line; option windows indent their message a little more.
-- Text is wrapped a few characters short of that.
Common.WINDOW_COLUMNS = 50
-- The caption under the HUD spans the game window.
Common.CAPTION_COLUMNS = 72
-- Heights in pixels that make a window's box grow with what it holds.
local LINE_HEIGHT = 30
local OPTION_HEIGHT = 34
local MESSAGE_GAP = 20
local MARGIN = 20
local SMALLEST_BOX = 175

-- `text` broken into lines of at most `columns` characters at spaces; line
-- breaks already in the text are kept.
function Common.wrap(text, columns)
    columns = columns or Common.WINDOW_COLUMNS
    local lines = {}
    for paragraph in (tostring(text) .. "\n"):gmatch("(.-)\n") do
        local line = ""
        for word in paragraph:gmatch("%S+") do
            if line == "" then
                line = word
            elseif #line + 1 + #word <= columns then
                line = line .. " " .. word
            else
                table.insert(lines, line)
                line = word
            end
        end
        table.insert(lines, line)
    end
    return table.concat(lines, "\n")
end

-- How many lines a text takes.
function Common.lineCount(text)
    local _, breaks = text:gsub("\n", "")
    return breaks + 1
end

local function boxHeight(lines, options)
    local height = MARGIN + lines * LINE_HEIGHT
    if options > 0 then
        height = height + MESSAGE_GAP + options * OPTION_HEIGHT
    end
    return math.max(SMALLEST_BOX, height)
end

-- A line in the caption box under the HUD.
function Common.say(scene, text)
    scene:getDescriptionWindow():setText(Common.wrap(text, Common.CAPTION_COLUMNS))
end

-- A window with one message, dismissed with SPACE.
function Common.message(scene, text)
    local wrapped = Common.wrap(text)
    local window = scene:createModal(ModalType.Default)
    window:setText(wrapped)
    window:setHeight(boxHeight(Common.lineCount(wrapped), 0))
    window:exec()
end

-- A window that pages through several messages with SPACE; the box is as
-- tall as the longest of them needs.
function Common.messages(scene, lines)
    local window = scene:createModal(ModalType.Messages)
    local tallest = 1
    for _, line in ipairs(lines) do
        local wrapped = Common.wrap(line)
        tallest = math.max(tallest, Common.lineCount(wrapped))
        window:pushMessage(wrapped)
    end
    window:setHeight(boxHeight(tallest, 0))
    window:exec()
end

-- A window with a question and options; the number of the chosen option
-- (1 for the first), or nil when the player pressed ESCAPE.
function Common.choose(scene, text, options)
    local wrapped = Common.wrap(text)
    local window = scene:createModal(ModalType.Options)
    window:setText(wrapped)
    for _, option in ipairs(options) do
        window:addOption(option)
    end
    window:setHeight(boxHeight(Common.lineCount(wrapped), #options))
    window:exec()
    local selection = window:getSelection()
    if selection == nil then
        return nil
    end
    return selection + 1
end

-- A yes/no question; true only for "Yes".
function Common.ask(scene, text)
    return Common.choose(scene, text, { "Yes", "No" }) == 1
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

-- The main quest and the journal (J) build on the helpers above.
require("story.lua")
