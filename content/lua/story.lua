-- The main quest, "Founders' Day": Zarvello turns 100 and Dabbo ends up
-- organising the festival. Every scene loads this file through common.lua, so
-- it is written to be run again and again; what the player has done lives in
-- Game.state.story, which the game saves.
--
-- The quest is a list of steps. Each has a goal (what the journal and the
-- caption say to do next) and what the journal lists once it is done. Some
-- steps can already be done when they come up (the badge returned before
-- Officer Brody asked for it): `already` says so and the step is passed by.
-- The people of the quest answer through Story.talk, which knows what each of
-- them says at every step; anyone else keeps their small talk.

Story = Story or {}

-- The star guest the judge lets the player choose, and what that choice means.
Story.GUESTS = {
    arizona = {
        animal = "the tortoise",
        character = "tortoise",
        place = "Arizona",
        ticket = "ticket_arizona",
        price = 40,
        sun = "The desert sun",
        arrival = "The tortoise arrives, right on time for next year's festival. Everyone cheers anyway.",
    },
    africa = {
        animal = "the giraffe",
        character = "giraffe",
        place = "Africa",
        ticket = "ticket_africa",
        price = 60,
        sun = "The savanna sun",
        arrival = "The giraffe arrives and eats the bunting. Everyone agrees it is the best festival in a hundred years.",
    },
}

Story.CAKE_PRICE = 15
Story.SUNBURN = 30

local STORY_DEFAULTS = { step = 1, finished = false }

local function state()
    return Common.stateTable("story", STORY_DEFAULTS)
end

function Story.guest()
    return Story.GUESTS[state().guest or "arizona"]
end

local function capitalised(text)
    return (text:gsub("^%l", string.upper))
end

-- Texts may name the guest: {animal}, {place} and {price}; {Animal} starts a
-- sentence with it. A text always starts with a capital.
local function fill(text)
    local guest = Story.guest()
    local filled = text:gsub("{(%a+)}", function(key)
        if key == "price" then
            return Common.dollars(guest.price)
        end
        local value = guest[key:lower()]
        if value ~= nil and key:match("^%u") then
            return capitalised(value)
        end
        return value
    end)
    return capitalised(filled)
end

Story.STEPS = {
    {
        id = "wallet",
        goal = "Your wallet has gone missing again. Find it at home in Euclid House, the door right by the start.",
        done = "Found the wallet: $20 and a flyer. Zarvello turns 100!",
        already = function() return Quest.walletFound end,
    },
    {
        id = "judge",
        goal = "Apply to organise Founders' Day: Judge Marbleton at the Courthouse, north-east of home in Downtown.",
        done = "Hired by Judge Marbleton. Star guest: {animal}.",
    },
    {
        id = "permit",
        goal = "Get the festival permit stamped by Officer Brody at the Police Station, east of the Courthouse.",
        done = "Asked Officer Brody for the festival permit.",
    },
    {
        id = "badge",
        goal = "Officer Brody cannot stamp anything without his badge. Find it in Zarvello Park and bring it back to him.",
        done = "Gave Officer Brody his badge back. Permit stamped.",
        already = function() return Quest.badgeReturned end,
    },
    {
        id = "guest",
        goal = "Fly to {place} and invite {animal}. Tickets ({price}) at Zarvello Airport, east along Airport Road.",
        done = "Invited {animal} in {place}. Came back sunburnt.",
    },
    {
        id = "doctor",
        goal = "A sunburnt organiser will not do. Get Dr. Okafor at the Hospital to sign that you are fit.",
        done = "Dr. Okafor signed: fit to organise.",
    },
    {
        id = "ranger",
        goal = "The speech needs the founders' names. Ask Ranger Dot at Camp Evergreen, far north-west in the woods.",
        done = "Asked Ranger Dot for the founders' names.",
    },
    {
        id = "logbook",
        goal = "The names are in Ranger Dot's logbook, lost on the jetty by the lake. Find it and bring it to her.",
        done = "Copied the founders' names out of Ranger Dot's logbook.",
        already = function() return Quest.logbookReturned end,
    },
    {
        id = "cake",
        goal = "Order the Founders' cake ({cake}) from Mr. Wong at the Golden Dragon in Chinatown.",
        done = "Bought the Founders' cake from Mr. Wong.",
    },
    {
        id = "deliver",
        goal = "Carry the cake to the fountain on City Plaza and press SPACE there. Mind the cars: one bump and it is a pancake.",
        done = "Delivered the cake. Founders' Day began!",
    },
}

-- Where each step's people, things and doors are: the scene, and in it an item
-- type (talked to or picked up through the script function `call`), a door
-- (a zone leading to the scene `door`) or a zone whose Space runs `call`.
-- A test checks the maps and scripts against this list, so moving a character
-- breaks the tests rather than the story.
Story.NEEDS = {
    wallet = {
        { scene = "Zarvello", door = "EuclidHouse" },
        { scene = "EuclidHouse", item = "wallet", call = "onWallet" },
        { scene = "EuclidHouse", item = "cat", call = "onCat" },
    },
    judge = {
        { scene = "Zarvello", door = "CourthouseInterior" },
        { scene = "CourthouseInterior", item = "judge", call = "onJudge" },
    },
    permit = {
        { scene = "Zarvello", door = "PoliceStationInterior" },
        { scene = "PoliceStationInterior", item = "police_officer", call = "onOfficer" },
    },
    badge = {
        { scene = "Zarvello", item = "police_badge" },
        { scene = "PoliceStationInterior", item = "police_officer", call = "onOfficer" },
    },
    guest = {
        { scene = "Zarvello", door = "ZarvelloAirport" },
        { scene = "ZarvelloAirport", item = "ticket_agent", call = "onTicketAgent" },
        { scene = "ZarvelloAirport", door = "ArizonaDesert", call = "onGateA" },
        { scene = "ZarvelloAirport", door = "Africa", call = "onGateB" },
        { scene = "ArizonaDesert", item = "tortoise", call = "onTortoise" },
        { scene = "ArizonaDesert", door = "ZarvelloAirport" },
        { scene = "Africa", item = "giraffe", call = "onGiraffe" },
        { scene = "Africa", door = "ZarvelloAirport" },
        { scene = "ZarvelloAirport", door = "Zarvello" },
    },
    doctor = {
        { scene = "Zarvello", door = "Hospital" },
        { scene = "Hospital", item = "doctor", call = "onDoctor" },
        { scene = "Hospital", item = "nurse", call = "onNurse" },
    },
    ranger = {
        { scene = "Zarvello", door = "DeathCampInterior", call = "onCampGate" },
        { scene = "DeathCampInterior", item = "ranger", call = "onRanger" },
    },
    logbook = {
        { scene = "DeathCampInterior", item = "logbook" },
        { scene = "DeathCampInterior", item = "ranger", call = "onRanger" },
    },
    cake = {
        { scene = "Zarvello", door = "ChineseRestaurantInterior" },
        { scene = "ChineseRestaurantInterior", item = "waiter", call = "onWaiter" },
    },
    deliver = {
        { scene = "Zarvello", zone = "City Plaza", call = "onFountain" },
    },
}

-- The item types the story hands out.
Story.GIVES = { "festival_permit", "speech_notes", "founders_cake" }

local STEP_NUMBER = {}
for number, step in ipairs(Story.STEPS) do
    STEP_NUMBER[step.id] = number
end

local function described(text)
    return fill((text:gsub("{cake}", Common.dollars(Story.CAKE_PRICE))))
end

-- The id of the step the player is on, or "finished".
function Story.current()
    local story = state()
    if story.finished then
        return "finished"
    end
    local step = Story.STEPS[story.step]
    return step and step.id or "finished"
end

function Story.at(id)
    return Story.current() == id
end

-- True once the player is past the step `id` (or the story is finished).
function Story.past(id)
    local story = state()
    return story.finished or story.step > STEP_NUMBER[id]
end

function Story.goal()
    if Story.current() == "finished" then
        return "The story is finished: Founders' Day was a triumph. Zarvello goes on, and so can you."
    end
    return described(Story.STEPS[state().step].goal)
end

-- The caption announces the new goal.
function Story.announce(scene)
    Common.say(scene, "New goal: " .. Story.goal() .. " (J: journal)")
end

-- Passes steps that are already done, quietly.
local function passDone()
    local story = state()
    while not story.finished do
        local step = Story.STEPS[story.step]
        if step == nil or not (step.already and step.already()) then
            break
        end
        story.step = story.step + 1
    end
end

-- The step `id` is done: on to the next one, which the caption announces.
function Story.complete(scene, id)
    if not Story.at(id) then
        return
    end
    local story = state()
    story.step = story.step + 1
    passDone()
    Log.info("story: step '" .. id .. "' done, now '" .. Story.current() .. "'")
    Story.announce(scene)
end

-- Brings the story up to date on entering a scene: a saved game from before
-- the quest may already hold what the first steps ask for.
function Story.sync(scene)
    local before = Story.current()
    passDone()
    if Story.current() ~= before then
        Story.announce(scene)
    end
end

-- The journal window (J).
function Story.showJournal(scene)
    local story = state()
    local lines = { "JOURNAL - Founders' Day", "" }
    if story.finished then
        table.insert(lines, Story.goal())
    else
        table.insert(lines, "Now: " .. Story.goal())
    end
    local last = story.finished and #Story.STEPS or story.step - 1
    if last > 0 then
        table.insert(lines, "")
        table.insert(lines, "Done:")
        for number = 1, last do
            table.insert(lines, "- " .. described(Story.STEPS[number].done))
        end
    end
    local text = table.concat(lines, "\n")
    Log.debug("journal: " .. text:gsub("\n", " | "))
    Common.message(scene, text)
end

-- What the people of the quest say -------------------------------------------

-- A line per step for those who only comment; `default` covers the rest.
local function remark(scene, lines)
    local line = lines[Story.current()] or lines.default
    if line == nil then
        return false
    end
    Common.say(scene, fill(line))
    return true
end

local people = {}

people.cat = function(scene)
    return remark(scene, {
        judge = "Mr. Whiskers taps the flyer. Courthouse. Judge Marbleton. Go. He will supervise from the sofa.",
        permit = "Mr. Whiskers: \"Mrrp.\" Permits are for humans. Cats just sit wherever they like.",
        badge = "Mr. Whiskers yawns. He once lost a badge too. It was a collar. He did not look for it.",
        guest = "Mr. Whiskers sniffs at the idea of {animal}. He was not consulted about the guest list.",
        doctor = "Mr. Whiskers inspects your sunburn and concludes you are overcooked.",
        ranger = "Mr. Whiskers: \"Meow.\" (Translation: the woods are full of birds. Bring one back.)",
        logbook = "Mr. Whiskers has never lost a logbook. He has never had a logbook. He is smug about both.",
        cake = "Mr. Whiskers smells cake in your future. He would like a slice in his.",
        deliver = "Mr. Whiskers eyes the cake. Leave now, while you still have all three tiers.",
        finished = "Mr. Whiskers pretends he did not watch the festival from the window. He did. He loved it.",
    })
end

people.judge = function(scene)
    if Story.at("judge") then
        local choice = Common.choose(scene,
            "Judge Marbleton: \"An organiser for Founders' Day? Hired! First question: who is our star guest?\"", {
                "A tortoise from Arizona: slow, but dignified",
                "A giraffe from Africa: tall and photogenic",
                "Me. I can juggle.",
            })
        if choice == 1 or choice == 2 then
            state().guest = choice == 1 and "arizona" or "africa"
            Common.message(scene, fill("Judge Marbleton: \"{Animal}! Splendid. Now, no festival without a permit: "
                .. "Officer Brody at the Police Station must stamp it. Off you go!\""))
            Story.complete(scene, "judge")
        elseif choice == 3 then
            Common.say(scene, "Judge Marbleton: \"Objection sustained. By me. Pick a real guest.\"")
        else
            Common.say(scene, "Judge Marbleton: \"Take your time. Zarvello has waited a hundred years.\"")
        end
        return true
    end
    return remark(scene, {
        permit = "Judge Marbleton: \"The permit, young organiser. Officer Brody. Police Station. Chop chop.\"",
        badge = "Judge Marbleton: \"Lost his badge again? Brody once lost his own desk.\"",
        guest = "Judge Marbleton: \"{Animal} awaits in {place}. The airport is east along Airport Road.\"",
        doctor = "Judge Marbleton: \"You are the colour of a fire engine. See Dr. Okafor before you faint in court.\"",
        ranger = "Judge Marbleton: \"The founders' names? Ranger Dot writes everything down. Camp Evergreen.\"",
        logbook = "Judge Marbleton: \"A logbook on a jetty. The court finds this plausible.\"",
        cake = "Judge Marbleton: \"No festival without cake. Mr. Wong at the Golden Dragon bakes the best.\"",
        deliver = "Judge Marbleton: \"Is that the cake? Do not let it anywhere near traffic. Or the clerk.\"",
        finished = "Judge Marbleton: \"Best Founders' Day in a hundred years. The court is adjourned until the next.\"",
    })
end

local function stampPermit(scene)
    Common.give(scene, "festival_permit")
    Common.message(scene, "Officer Brody stamps the festival permit. Twice, for luck. \"Official! Now go and book "
        .. "your guest.\"")
end

people.police_officer = function(scene)
    local player = scene:getPlayer()
    if Story.at("permit") and player:hasItemByName("police_badge") and not Quest.badgeReturned then
        state().step = STEP_NUMBER.badge -- found before he asked: straight to the reward
    end
    if Story.at("permit") then
        if Quest.badgeReturned then
            stampPermit(scene)
        else
            Common.messages(scene, {
                "Officer Brody: \"A festival permit? I'd love to stamp it, but the stamp needs my badge number.\"",
                "\"And my badge is somewhere in Zarvello Park. Bring it back and I'll stamp anything you like.\"",
            })
        end
        Story.complete(scene, "permit")
        return true
    end
    if Story.at("badge") and player:hasItemByName("police_badge") then
        player:removeItemByName("police_badge")
        Quest.badgeFound = true
        Quest.badgeReturned = true
        local reward = Common.dollars(Common.BADGE_REWARD)
        Common.earn(scene, Common.BADGE_REWARD)
        Common.messages(scene, {
            "Officer Brody: \"My badge! Number 404! Here's the reward I promised: " .. reward .. ".\" +" .. reward,
        })
        stampPermit(scene)
        Story.complete(scene, "badge")
        return true
    end
    if Story.at("badge") then
        Common.say(scene, "Officer Brody: \"No badge, no stamp. It's in Zarvello Park, south-east of here. Probably.\"")
        return true
    end
    if not Story.past("permit") then
        return false
    end
    return remark(scene, {
        guest = "Officer Brody: \"{Animal}? I'll need to see its papers. Kidding. Mostly.\"",
        doctor = "Officer Brody: \"That sunburn is a public hazard. Hospital, now. That's an order.\"",
        ranger = "Officer Brody: \"Ranger Dot? She once reported the owl for loitering.\"",
        logbook = "Officer Brody: \"A missing logbook. Finally, a case I can relate to.\"",
        cake = "Officer Brody: \"Cake? I'll need to inspect a slice. For security.\"",
        deliver = "Officer Brody: \"Mind the traffic with that cake. I am not filling in a report about a pancake.\"",
        finished = "Officer Brody: \"What a day! I stamped every slice of that cake. Official cake.\"",
    })
end

people.ticket_agent = function(scene)
    if Story.at("guest") then
        Common.say(scene, fill("Agent: \"Off to invite {animal}? The flight to {place} is {price}.\""))
    end
    return false
end

-- The guest is invited; the sun takes its toll, though never all of it.
local function invite(scene)
    local guest = Story.guest()
    local player = scene:getPlayer()
    Common.messages(scene, {
        "You invite " .. guest.animal .. " to Founders' Day in Zarvello.",
        capitalised(guest.animal) .. " considers it, then nods. It is a yes.",
        guest.sun .. " has been at work meanwhile: you are sunburnt. -" .. Story.SUNBURN .. " health",
    })
    player:setHealth(math.max(10, player:getHealth() - Story.SUNBURN))
    Story.complete(scene, "guest")
end

local function guestTalk(character)
    return function(scene)
        local guest = Story.guest()
        if not Story.past("judge") then
            return false
        end
        if guest.character ~= character then
            if Story.at("guest") then
                Common.say(scene, "It would love to come, but you invited " .. guest.animal .. ". Loyalty matters.")
                return true
            end
            return false
        end
        if Story.at("guest") then
            invite(scene)
            return true
        end
        if not Story.past("guest") then
            return false
        end
        return remark(scene, {
            doctor = "{animal} looks at your sunburn and offers you some shade. Too late, but kind.",
            ranger = "{animal} is packing for Zarvello. It is bringing only a hat.",
            logbook = "{animal} has packed the hat. Now it is unpacking it to check it is still there.",
            cake = "{animal} asks what flavour the cake is. It hopes for cactus. Or acacia.",
            deliver = "{animal} is already on the way to the festival, in its own time.",
            finished = "{animal} is still talking about the festival. Well, still chewing about it.",
        })
    end
end

people.tortoise = guestTalk("tortoise")
people.giraffe = guestTalk("giraffe")

people.doctor = function(scene)
    local player = scene:getPlayer()
    if Story.at("doctor") then
        if player:getHealth() >= 100 then
            Common.message(scene, "Dr. Okafor: \"Pulse fine, sunburn gone, all limbs present. Fit to organise!\" "
                .. "He signs the form with a flourish.")
            Story.complete(scene, "doctor")
        else
            Common.message(scene, "Dr. Okafor: \"Health " .. player:getHealth() .. "? I can only sign for 100. "
                .. "Nurse Patel will patch you up for $25. Then come back.\"")
        end
        return true
    end
    if not Story.past("doctor") then
        return false
    end
    return remark(scene, {
        ranger = "Dr. Okafor: \"Camp Evergreen? Take a jumper. And do not eat any marshmallows from 1987.\"",
        logbook = "Dr. Okafor: \"Damp logbooks cause paper cuts. Handle with care.\"",
        cake = "Dr. Okafor: \"Cake is health food on a festival day. Doctor's orders.\"",
        deliver = "Dr. Okafor: \"Look both ways with that cake. Cars do not brake for dessert.\"",
        finished = "Dr. Okafor: \"Not one festival injury. A hundred years of medicine, finally paying off.\"",
    })
end

people.nurse = function(scene)
    if Story.at("doctor") and scene:getPlayer():getHealth() >= 100 then
        Common.say(scene, "Nurse Patel: \"Good as new. Dr. Okafor is waiting to sign your form.\"")
        return true
    end
    return false
end

people.ranger = function(scene)
    local player = scene:getPlayer()
    if Story.at("ranger") and player:hasItemByName("logbook") and not Quest.logbookReturned then
        state().step = STEP_NUMBER.logbook -- found before she asked: straight to the names
    end
    if Story.at("ranger") then
        if Quest.logbookReturned then
            Common.give(scene, "speech_notes")
            Common.message(scene, "Ranger Dot: \"The founders? All in my logbook.\" She copies the names out for you. "
                .. "\"The first one was a pigeon. Long story.\"")
        else
            Common.messages(scene, {
                "Ranger Dot: \"The founders' names? All in my logbook! Which I have lost.\"",
                "\"Last time I had it, I was fishing on the jetty by the lake. Bring it back and the names are yours.\"",
            })
        end
        Story.complete(scene, "ranger")
        return true
    end
    if Story.at("logbook") then
        if not player:hasItemByName("logbook") then
            Common.say(scene, "Ranger Dot: \"The jetty is on the east side of the lake. Mind the owl.\"")
            return true
        end
        player:removeItemByName("logbook")
        Quest.logbookReturned = true
        local reward = Common.dollars(Common.LOGBOOK_REWARD)
        Common.earn(scene, Common.LOGBOOK_REWARD)
        Common.give(scene, "speech_notes")
        Common.messages(scene, {
            "Ranger Dot: \"My logbook! And here's " .. reward .. " for your trouble.\" +" .. reward,
            "She copies the founders' names out for you. \"The first one was a pigeon. Long story.\"",
        })
        Story.complete(scene, "logbook")
        return true
    end
    if not Story.past("logbook") then
        return false
    end
    return remark(scene, {
        cake = "Ranger Dot: \"The founders had cake too, in 1924. It's in the logbook. It was a small cake.\"",
        deliver = "Ranger Dot: \"Good luck with that cake. Zarvello's traffic is scarier than anything here.\"",
        finished = "Ranger Dot: \"I read the names out loud at the festival! The pigeon got the biggest cheer.\"",
    })
end

people.waiter = function(scene)
    local player = scene:getPlayer()
    if Story.at("cake") then
        local price = Common.dollars(Story.CAKE_PRICE)
        if not Common.ask(scene, "Mr. Wong: \"The Founders' cake! Three tiers, one candle, " .. price
                .. ". Baked this morning.\"\n\nBuy the cake for " .. price .. "?") then
            Common.say(scene, "Mr. Wong: \"I will keep it cool for you. Not too long!\"")
        elseif Common.pay(scene, Story.CAKE_PRICE) then
            Common.give(scene, "founders_cake")
            state().cakeHealth = player:getHealth()
            Common.message(scene, "Mr. Wong boxes the cake. \"To the fountain on City Plaza! And mind the cars: "
                .. "one bump and it is a pancake.\"")
            Story.complete(scene, "cake")
        else
            Common.message(scene, "Mr. Wong: \"The cake is " .. price .. " and you have "
                .. Common.dollars(Common.balance(scene)) .. ". Coins lie all over town, I hear.\"")
        end
        return true
    end
    if not Story.past("cake") then
        return false
    end
    return remark(scene, {
        deliver = "Mr. Wong: \"Still here? The cake is waiting for its party. City Plaza, the fountain!\"",
        finished = "Mr. Wong: \"Everybody loved the cake. I am baking two for next year. Just in case.\"",
    })
end

-- A script's answer: true when the story spoke for the character, and the
-- character's own small talk should stay quiet.
function Story.talk(scene, character)
    local speak = people[character]
    return speak ~= nil and speak(scene) == true
end

-- The cake on its way -----------------------------------------------------------

-- In the city, every tile: health lost while carrying the cake means a car got
-- it. Health gained (a hot dog on the way) is simply the new mark.
function Story.watchCake(scene)
    if not Story.at("deliver") then
        return
    end
    local story = state()
    local player = scene:getPlayer()
    if player == nil or not player:hasItemByName("founders_cake") then
        return
    end
    local health = player:getHealth()
    if story.cakeHealth == nil or health > story.cakeHealth then
        story.cakeHealth = health
    elseif health < story.cakeHealth then
        player:removeItemByName("founders_cake")
        story.cakeHealth = nil
        story.step = STEP_NUMBER.cake
        Log.info("story: the cake was squashed")
        Common.say(scene, "SPLAT. The car got the cake. It is a pancake now. Mr. Wong will have to bake "
            .. "another (" .. Common.dollars(Story.CAKE_PRICE) .. ").")
    end
end

-- The festival and the credits, then back to the intro menu. The story is
-- marked finished first, so the save on the way out keeps it.
function Story.deliverCake(scene)
    if not Story.at("deliver") or not scene:getPlayer():hasItemByName("founders_cake") then
        return false
    end
    -- The cake is watched as the player walks; a car that got it while the
    -- player stood still at the fountain is only noticed here. The splat
    -- then has the caption to itself.
    Story.watchCake(scene)
    local player = scene:getPlayer()
    if not player:hasItemByName("founders_cake") then
        return true
    end
    player:removeItemByName("founders_cake")
    player:removeItemByName("speech_notes")
    player:removeItemByName("festival_permit")
    local story = state()
    story.step = #Story.STEPS + 1
    story.finished = true
    story.cakeHealth = nil
    Log.info("story: finished")
    Common.messages(scene, {
        "You set the cake down by the fountain. A crowd gathers. Someone strings up bunting.",
        Story.guest().arrival,
        "Judge Marbleton cuts the cake with his gavel. Officer Brody stamps every slice. "
            .. "Ranger Dot reads the founders' names; the first one is a pigeon.",
        "Zarvello is 100 years old today. At home, Mr. Whiskers watches from the window and almost looks proud.",
    })
    Common.messages(scene, {
        "DABBO ZARVELLO\n\nThe End\n\n(Zarvello goes on: continue your game any time.)",
        "A game by Pendrix Studios",
        "Every map, sprite, sound and tune was made by our own generator, from descriptions in code: "
            .. "the city, ten areas, their people and animals, the traffic's cars and their horns, and a tune for each place.",
        "Thanks for playing!",
    })
    scene:showMainMenu()
    return true
end

-- J in every scene: common.lua defines the global onJournal, which each
-- scene's script table reaches through its globals.
function onJournal(scene)
    Story.showJournal(scene)
end
