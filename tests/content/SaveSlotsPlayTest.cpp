// The save slots in the real game: which slot each kind of save writes, when
// the timed autosave waits, and where a player saved in traffic comes back.

#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>

#include "AreaVisitFixture.hpp"
#include "core/Clock.hpp"
#include "settings/Settings.hpp"
#include "support/TempDir.hpp"
#include "world/SaveSlots.hpp"

namespace {

using dz::SaveSlot;
using dz::test::Key;

// Plays the real game on hand-moved time and a temporary folder, then reads the save slots back
// from disk. The tests press keys, move the player or advance the time, and look at which slot
// files exist, what bytes they hold and whether their summary calls the save safe. Advancing the
// time saves nothing by itself: the checks follow a call to update(), a scene change or close().
// The lane tile comes from the city's road mask, so the traffic tests do not depend on fixed
// coordinates.
class SaveSlotsPlay : public dz::test::AreaVisit {
protected:
    void SetUp() override
    {
        AreaVisit::SetUp();
        // Must come before build() in each test: the settings file lies in the same temporary
        // folder where slots() looks for the saves.
        resources.settings = std::make_shared<qor::Settings>();
        resources.settings->load((folder / "settings.json").string());
    }

    std::string contents(SaveSlot slot) const
    {
        // A slot without a file gives an empty string, not an error, so callers check for empty
        // before they compare. Binary mode keeps the comparison exact to the byte.
        std::ifstream stream(slots().file(slot).path(), std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    dz::SaveSlots slots() const { return dz::SaveSlots(folder.str()); }

    // A tile in the middle of a wide road of the city, from its road mask:
    // the player's middle and feet are on the lane however the sprite falls.
    static sf::Vector2f laneTile()
    {
        // Scans row by row from the top and returns the first tile that fits.
        std::ifstream stream(std::string(DZ_RESOURCE_DIR) + "/maps/Zarvello.roads.json");
        const auto rows = nlohmann::json::parse(stream).at("tiles").get<std::vector<std::string>>();
        // Anything outside the mask counts as no road, and rows may differ in length.
        const auto lane = [&rows](std::size_t x, std::size_t y) { return y < rows.size() && x < rows[y].size() && rows[y][x] == '#'; };
        // The bounds are written as sums because the sizes are unsigned: rows.size() - 3 would
        // wrap round on a tiny mask. Starting at 2 also keeps the - 1 below from wrapping.
        for (std::size_t y = 2; y + 3 < rows.size(); ++y) {
            for (std::size_t x = 2; x + 2 < rows[y].size(); ++x) {
                bool wide = true;
                for (std::size_t dy = 0; dy < 4 && wide; ++dy) {
                    for (std::size_t dx = 0; dx < 3 && wide; ++dx) {
                        // The window is three tiles wide and four high, from one left of and above
                        // the tile to one right and two below. For x = 2, y = 2 it needs columns 1
                        // to 3 of rows 1 to 4.
                        wide = lane(x + dx - 1, y + dy - 1);
                    }
                }
                if (wide) {
                    return {static_cast<float>(x), static_cast<float>(y)};
                }
            }
        }
        // Does not stop the test, which goes on with tile 0, 0.
        ADD_FAILURE() << "the road mask has no wide road";
        return {};
    }

    // Held by the fixture, so time already stands still when a test builds its game and still does
    // when that game is destroyed.
    dz::ManualTime time;
    const dz::test::TempDir folder;
};

TEST_F(SaveSlotsPlay, TheMaskFindsTheLanesAndNotThePavementWhereTheGameStarts)
{
    auto game = build();
    auto& city = current(*game);
    EXPECT_FALSE(city.inTraffic(city.getPlayerTile())) << "the start is in traffic";
    EXPECT_TRUE(game->safety().safe());
    standOn(city, laneTile());
    EXPECT_TRUE(city.inTraffic(city.getPlayerTile()));
    EXPECT_FALSE(game->safety().safe());
    travel(*game, "Hospital");
    // The same coordinates that were a lane in the city: the answer must follow the scene, not the
    // numbers. The scene is fetched again because city refers to the one just left.
    EXPECT_FALSE(current(*game).inTraffic(laneTile())) << "traffic indoors";
}

TEST_F(SaveSlotsPlay, AGameUnderWayNoLongerCountsAsLost)
{
    // The flag is shared by the whole program, so it is set before build() to show that starting a
    // game clears it.
    dz::SaveSlots::noteGameLost(true);
    const auto game = build();
    EXPECT_FALSE(dz::SaveSlots::gameLost());
}

TEST_F(SaveSlotsPlay, AutosavesNeverTouchTheQuickSaveOrThePlayersSlots)
{
    auto game = build();
    press(*game, Key::F5);
    EXPECT_EQ(current(*game).getDescriptionText().text(), "Game saved.");
    // F8: the three slots, the second chosen; it is empty, so nothing asks.
    queue({Key::Down, Key::Space});
    // The answers are queued before the press, ready for the choice F8 opens. Down moves from the
    // first slot to the second.
    press(*game, Key::F8);
    EXPECT_EQ(current(*game).getDescriptionText().text(), "Game saved in Slot 2.");
    const auto quick = contents(SaveSlot::Quick);
    const auto manual = contents(SaveSlot::Manual2);
    // Two empty strings would compare equal at the end and prove nothing.
    ASSERT_FALSE(quick.empty());
    ASSERT_FALSE(manual.empty());
    EXPECT_FALSE(slots().file(SaveSlot::Auto).exists()) << "F5 or F8 wrote the autosave";

    // Timed, on a scene change and on leaving: the autosave every time.
    time.advance(sf::seconds(dz::GameScreen::AutoSaveSeconds + 1.f));
    game->update();
    EXPECT_TRUE(slots().file(SaveSlot::Auto).exists()) << "no timed autosave";
    // Removed after each check, so that the next exists() can only be true through a new write.
    boost::filesystem::remove(slots().file(SaveSlot::Auto).path());
    travel(*game, "Hospital");
    EXPECT_TRUE(slots().file(SaveSlot::Auto).exists()) << "no autosave on the scene change";
    boost::filesystem::remove(slots().file(SaveSlot::Auto).path());
    game->close();
    EXPECT_TRUE(slots().file(SaveSlot::Auto).exists()) << "no autosave on leaving";
    EXPECT_EQ(contents(SaveSlot::Quick), quick);
    EXPECT_EQ(contents(SaveSlot::Manual2), manual);
    for (const auto slot : {SaveSlot::Manual1, SaveSlot::Manual3}) {
        EXPECT_FALSE(slots().file(slot).exists()) << dz::SaveSlots::label(slot);
    }
}

TEST_F(SaveSlotsPlay, F8AsksBeforeSavingOverASlot)
{
    auto game = build();
    queue({Key::Space});
    press(*game, Key::F8);
    const auto first = contents(SaveSlot::Manual1);
    ASSERT_FALSE(first.empty());
    // Changes what a save would hold, so unchanged bytes prove that "No" wrote nothing and a
    // health of 50 proves that "Yes" did.
    game->getPlayer()->setHealth(50);
    // Slot 1 again, then "No".
    queue({Key::Space});
    // The first queue picks the slot, the second answers the question: Down then Space is "No",
    // Space alone is "Yes".
    queue({Key::Down, Key::Space});
    press(*game, Key::F8);
    EXPECT_EQ(contents(SaveSlot::Manual1), first);
    // And "Yes".
    queue({Key::Space});
    queue({Key::Space});
    press(*game, Key::F8);
    EXPECT_EQ(slots().file(SaveSlot::Manual1).read({}).health, 50);
    EXPECT_TRUE(anyShownContains("Slot 1 holds a saved game. Save over it?"));
}

TEST_F(SaveSlotsPlay, TheTimedAutosaveWaitsUntilThePlayerIsSafe)
{
    auto game = build();
    auto& city = current(*game);
    press(*game, Key::Num7); // no traffic: no car decides when the player is hurt
    const auto autosaved = [this] { return slots().file(SaveSlot::Auto).exists(); };
    // One second past the interval, then a single update, so a save that is allowed comes at once.
    const auto due = [this, &game] {
        time.advance(sf::seconds(dz::GameScreen::AutoSaveSeconds + 1.f));
        game->update();
    };

    standOn(city, laneTile());
    due();
    EXPECT_FALSE(autosaved()) << "saved in the middle of the road";
    standOn(city, city.getStartTile());
    // The start tile is off the road, so from here only health can hold back the save that is
    // already due.
    game->getPlayer()->setHealth(30);
    game->update();
    // Long after that loss of health, 30 is still too little.
    time.advance(sf::seconds(dz::Safety::QuietSeconds + 1.f));
    game->update();
    EXPECT_FALSE(autosaved()) << "saved with health 30";
    // One point above the limit is enough, and a gain is not a hit: the waiting save comes on this
    // update without more time passing.
    game->getPlayer()->setHealth(31);
    game->update();
    ASSERT_TRUE(autosaved()) << "the autosave did not come once the player was safe";
    EXPECT_TRUE(slots().summary(SaveSlot::Auto).safe);

    boost::filesystem::remove(slots().file(SaveSlot::Auto).path());
    game->getPlayer()->setHealth(100);
    due();
    ASSERT_TRUE(autosaved());
    boost::filesystem::remove(slots().file(SaveSlot::Auto).path());
    // A hit just before the save is due holds it for ten seconds.
    time.advance(sf::seconds(dz::GameScreen::AutoSaveSeconds - 1.f));
    game->getPlayer()->setHealth(90);
    game->update();
    time.advance(sf::seconds(9.5f));
    game->update();
    EXPECT_FALSE(autosaved()) << "saved 9.5 s after a hit";
    time.advance(sf::seconds(0.6f));
    game->update();
    EXPECT_TRUE(autosaved()) << "no autosave 10 s after the hit";
}

TEST_F(SaveSlotsPlay, SavesInTrafficAreMarkedAndStillWritten)
{
    auto game = build();
    standOn(current(*game), laneTile());
    press(*game, Key::F5);
    ASSERT_TRUE(slots().file(SaveSlot::Quick).exists());
    // Unlike the autosave, a save the player asks for is written at once, and the danger is only
    // noted in its summary.
    EXPECT_FALSE(slots().summary(SaveSlot::Quick).safe);
    EXPECT_EQ(slots().summary(SaveSlot::Quick).place, current(*game).placeName());
    standOn(current(*game), current(*game).getStartTile());
    press(*game, Key::F5);
    EXPECT_TRUE(slots().summary(SaveSlot::Quick).safe);
}

TEST_F(SaveSlotsPlay, APlayerWithLittleHealthIsNotRestoredInTraffic)
{
    dz::SavedGame base;
    sf::Vector2f start;
    {
        auto game = build();
        base = game->snapshot();
        start = current(*game).getPlayerTile();
    }
    struct Case {
        const char* name;
        bool onLane;
        int health;
        bool moved;
    };
    // Health 30 still counts as little and 80 does not. The pavement case keeps the saved start
    // tile, so low health alone moves nobody.
    for (const auto& entry : {Case{"health 10 on a lane", true, 10, true}, Case{"health 30 on a lane", true, 30, true},
             Case{"health 80 on a lane", true, 80, false}, Case{"health 10 on the pavement", false, 10, false}}) {
        SCOPED_TRACE(entry.name);
        auto saved = base;
        saved.health = entry.health;
        if (entry.onLane) {
            saved.tile = laneTile();
        }
        auto game = build(saved);
        const auto tile = current(*game).getPlayerTile();
        // Only health 80 on a lane is expected to be in traffic: it was saved there and is not
        // moved.
        EXPECT_EQ(current(*game).inTraffic(tile), entry.onLane && !entry.moved);
        if (entry.moved) {
            EXPECT_EQ(tile, start);
        }
        // Being moved to the start does not heal the player.
        EXPECT_EQ(game->getPlayer()->getHealth(), entry.health);
    }
}

} // namespace
