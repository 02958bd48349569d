// A saved game put back into the real game screen: what a file may ask for
// is bounded before anything is made of it.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/AreaVisitFixture.hpp"
#include "screens/GameScreen.hpp"
#include "world/SavedGame.hpp"

namespace {

using Json = nlohmann::json;

class SavedGameLoad : public dz::test::AreaVisit {};

// 300 entries of 10,000 coins, a file of a few kilobytes, once made three
// million items. Counted in items made, not in time.
TEST_F(SavedGameLoad, ThreeHundredEntriesOfTenThousandMakeABoundedInventory)
{
    dz::SavedGame fresh;
    {
        auto game = build();
        fresh = game->snapshot();
    }
    auto document = dz::toJson(fresh);
    document["player"]["inventory"] = Json::array();
    for (int entry = 0; entry < 300; ++entry) {
        document["player"]["inventory"].push_back({{"type", "coin"}, {"count", 10'000}});
    }
    const auto saved = dz::readSavedGame(document, dz::GameScreen::saveChecks(resources));
    auto game = build(saved);
    EXPECT_EQ(game->getPlayer()->getInventory().size(), dz::save_limits::LargestInventory);
}

} // namespace
