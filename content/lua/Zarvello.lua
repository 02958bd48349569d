-- The city of Zarvello: its callbacks, the people on its streets and the
-- places that do something when SPACE is pressed there.
require("common.lua")

function onInit(scene)
    Log.info("Zarvello: the city is open for business")
end

function onEnter(scene)
    -- Once a game, also across saving and loading.
    if not Game.state.welcomed then
        Game.state.welcomed = true
        Common.say(scene, "Welcome to Zarvello! F1: the tutorial, J: your journal. First goal: " .. Story.goal())
    else
        Story.sync(scene)
    end
end

function onExit(scene)
end

-- The edge of the map gets a word of its own.
function onTileUpdate(scene, x, y)
    Story.watchCake(scene)
    local left, top, width, height = scene:getWorldTileRect()
    if x <= 0 or y <= 0 or x >= width - 1 or y >= height - 1 then
        Common.say(scene, "The edge of Zarvello. Beyond it: more Zarvello, still under construction.")
    end
end

-- Money on the street ------------------------------------------------------

function onCoin(scene, item)
    Common.earn(scene, 1)
    Common.say(scene, Common.pick({
        "A golden Zarvello dollar! +$1",
        "Finders keepers. +$1",
        "Someone's loss, your lunch. +$1",
    }))
    return true
end

function onDollar(scene, item)
    Common.earn(scene, 5)
    Common.say(scene, "A five dollar bill! Abraham looks relieved to be rescued. +$5")
    return true
end

-- People -------------------------------------------------------------------

function onHotDogVendor(scene, item)
    local buy = Common.ask(scene, "Sal: \"Hot dogs! Three bucks.\nMustard is free, ketchup is a lifestyle.\"\n\nBuy a hot dog for $3?")
    if not buy then
        Common.say(scene, "Sal: \"Suit yourself. More for the pigeons.\"")
    elseif Common.pay(scene, 3) then
        Common.heal(scene, 15)
        Common.say(scene, "Best hot dog in Zarvello. Also the only one. +15 health")
    else
        Common.message(scene, "Sal: \"Three bucks, pal. Come back when\nyour wallet has had its lunch.\"")
    end
    return false
end

function onStreetMusician(scene, item)
    local choice = Common.choose(scene, "Lola: \"Any requests? I know three chords\nand one of them is jazz.\"",
        { "Tip her $1", "Request \"Zarvello Nights\"", "Walk away slowly" })
    if choice == 1 then
        if Common.pay(scene, 1) then
            Common.heal(scene, 3)
            Common.say(scene, "Lola plays a triumphant chord in your honour. You feel a little better.")
        else
            Common.say(scene, "Your pockets are empty. Lola plays a sad chord, just for you.")
        end
    elseif choice == 2 then
        Common.messages(scene, {
            "Lola: \"A classic!\"",
            "She plays \"Zarvello Nights\". Somewhere\ndowntown, a taxi honks in perfect tune.",
            "The pigeons sway. One of them cries a little.",
        })
    else
        Common.say(scene, "You back away. Lola starts her fourth chord. It is the first one again.")
    end
    return false
end

function onTourist(scene, item)
    if Quest.touristHelped then
        Common.say(scene, "Tourist: \"Thanks again! I'll send you a postcard. Of this corner.\"")
        return false
    end
    local choice = Common.choose(scene, "Tourist: \"Excuse me! How do I get\nto the airport?\"", {
        "Follow the ducks",
        "South to the Ring Road, then east on Airport Road",
        "Airport? What is an airport?",
    })
    if choice == 2 then
        Quest.touristHelped = true
        Common.earn(scene, 5)
        Common.message(scene, "Tourist: \"Wonderful! Here, five dollars\nfor your trouble. Have a souvenir\nof your own city!\"")
    elseif choice == 1 then
        Common.say(scene, "The tourist follows a duck into the park. It seems to know where it is going.")
    elseif choice == 3 then
        Common.say(scene, "Tourist: \"Ah, a local philosopher.\" They take your picture.")
    end
    return false
end

local headlines = {
    "MAYOR CUTS RIBBON, RIBBON DEMANDS RECOUNT",
    "LOCAL PIGEON ELECTED TO PARK COMMITTEE",
    "TRAFFIC STUCK ON RING ROAD SINCE TUESDAY, SPIRITS HIGH",
    "CHINATOWN DUMPLING VOTED 'ROUNDEST OF THE YEAR'",
    "COURTHOUSE CLOCK RUNS FIVE MINUTES LATE, JUDGE UNBOTHERED",
    "CAMP EVERGREEN STILL CLOSED, STILL SPOOKY, STILL NOT HAUNTED, SAYS RANGER",
    "AIRPORT ADDS FLIGHTS TO ARIZONA AND AFRICA, PLANES THRILLED",
}

function onNewsstand(scene, item)
    if not Common.ask(scene, "\"Zarvello Times, one dollar. Today's\nnews, yesterday's prices.\"\n\nBuy a paper for $1?") then
        return false
    end
    if not Common.pay(scene, 1) then
        Common.say(scene, "\"No money, no news. That's journalism, kid.\"")
        return false
    end
    Quest.papersRead = Quest.papersRead + 1
    local headline = headlines[(Quest.papersRead - 1) % #headlines + 1]
    Common.give(scene, "newspaper")
    Common.messages(scene, { "THE ZARVELLO TIMES", headline })
    Common.say(scene, "You tuck the Zarvello Times under your arm. -$1")
    return false
end

function onLuckyCat(scene, item)
    if math.random(4) == 1 then
        Common.earn(scene, 1)
        Common.say(scene, "You rub the lucky cat. A coin drops out of its collar! +$1")
    else
        Common.say(scene, Common.pick({
            "The lucky cat waves. Your luck is pending.",
            "The lucky cat waves. Good fortune is on back order.",
            "The lucky cat waves harder. That's probably a good sign.",
        }))
    end
    return false
end

function onLemonadeStand(scene, item)
    if not Common.ask(scene, "Mia: \"Fresh lemonade! Two dollars!\nNo refunds, no pips, no regrets!\"\n\nBuy a cup for $2?") then
        Common.say(scene, "Mia: \"Your loss! Literally, it's very good.\"")
        return false
    end
    if Common.pay(scene, 2) then
        Common.heal(scene, 10)
        Common.say(scene, "Sour, sweet and slightly sandy. +10 health")
    else
        Common.say(scene, "Mia: \"Come back with two dollars. I accept coins from the park.\"")
    end
    return false
end

function onMime(scene, item)
    Common.messages(scene, {
        "The mime is trapped in an invisible box.",
        "He points at you, then at the box, then at you again.",
        "You pretend to open an invisible door for him.",
        "He steps out, bows, and climbs into an invisible car.\nIt does not start.",
    })
    return false
end

function onPigeons(scene, item)
    Common.say(scene, Common.pick({
        "Coo.",
        "The pigeons regard you with deep suspicion.",
        "One pigeon has a tiny clipboard. It is taking notes about you.",
        "The pigeons would like to see your permit for standing here.",
    }))
    return false
end

-- Places ---------------------------------------------------------------------

function onPlayground(scene, zone)
    local choice = Common.choose(scene, "The playground. What now?", {
        "Swing on the swings",
        "Go down the slide",
        "Build a sandcastle",
    })
    if choice == 1 then
        Common.heal(scene, 2)
        Common.say(scene, "Wheee! Higher, higher... You feel ten years younger. Well, two health points.")
    elseif choice == 2 then
        Common.say(scene, "You zoom down the slide. The static electricity makes your cap stand up.")
    elseif choice == 3 then
        Common.say(scene, "You build a sandcastle. A toddler knocks it down and calls it art.")
    end
    return true
end

function onDuckPond(scene, zone)
    Common.say(scene, Common.pick({
        "You quack at the ducks. A duck quacks back. You have made a friend.",
        "The ducks ignore you. They are waiting for someone with bread.",
        "A duck swims by with great dignity.",
    }))
    return true
end

function onFountain(scene, zone)
    if Story.deliverCake(scene) then
        return true
    end
    if not Common.ask(scene, "Toss a dollar into the fountain and\nmake a wish?") then
        return true
    end
    if Common.pay(scene, 1) then
        Quest.wishes = Quest.wishes + 1
        Common.heal(scene, 5)
        Common.say(scene, "Plink. You wish for something nice. You feel hopeful. +5 health")
    else
        Common.say(scene, "You have no dollar to toss. You toss a compliment instead. The fountain blushes.")
    end
    return true
end

-- The camp asks first: it is very quiet in there.
function onCampGate(scene, zone)
    return Common.ask(scene, "A sign on the door: \"CAMP EVERGREEN\nCLOSED SINCE 1987. PROBABLY.\"\n\nGo in anyway?")
end

-- The shops and offices the player cannot go into answer the door with a line
-- of their own, or one of the city's usual excuses.
local closedDoors = {
    ["Tea"] = "A note on the door: \"Back in five minutes.\" It is dated last spring.",
    ["Karaoke"] = "Locked. From inside, faintly, someone is still singing the same ballad.",
    ["Bakery"] = "Closed. The smell of fresh buns comes through the letterbox, just to be cruel.",
    ["Kung Fu"] = "\"Class in progress. Do not disturb.\" You hear a very polite \"Hi-yah!\"",
    ["Fortunes"] = "A card in the window: \"You will not get in today.\" Accurate.",
    ["Times"] = "The Zarvello Times is printing. A sign says: \"Papers at the newsstand.\"",
    ["Megacorp"] = "The revolving door revolves you straight back out. You do not have a badge.",
    ["Hotel"] = "\"Fully booked.\" The doorman looks at your cap and nods sadly.",
    ["Bank"] = "The bank is closed. Your interest of $0.00 will have to wait until Monday.",
    ["Cinema"] = "Tonight's film: \"Closed for Renovation 2\". Doors open at never.",
    ["School"] = "Locked. It is a holiday. Somewhere a teacher is very relieved.",
    ["Pharmacy"] = "\"Back soon. Take two of these and knock again in the morning.\"",
    ["Dentist"] = "The door is locked. You are, secretly, very relieved.",
}

local closedExcuses = {
    "Closed for renovation. The paint on the sign is still wet.",
    "Locked. A sign says \"Open 9 to 5\"; it does not say which days.",
    "Nobody answers. The place is closed for a staff party, by the sound of it.",
}

function onClosedDoor(scene, zone)
    Common.say(scene, closedDoors[zone:getName()] or Common.pick(closedExcuses))
    return true
end
