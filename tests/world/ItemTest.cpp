/*
 * Tests the path from JSON text to a working dz::Item. One group parses descriptions (ItemInfo)
 * and placements (ItemInstanceInfo) and checks defaults, inheritance and errors; the other builds
 * items from a description plus a placement and watches states, frames, bounds, hit boxes and the
 * highlight. The fixture holds the texture and a manually driven clock, and tick() moves that
 * clock before it calls update(). An item refers to its description instead of copying it, so the
 * ItemInfo has to outlive the item.
 */
#include "world/Item.hpp"

#include <functional>
#include <stdexcept>

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "support/Display.hpp"
#include "support/SpriteSheet.hpp"
#include "world/ItemInfo.hpp"

namespace {

using nlohmann::json;

dz::ItemInfo readInfo(const std::string& text)
{
    return json::parse(text).get<dz::ItemInfo>();
}

// The JSON library's exceptions and std::out_of_range are not runtime_errors and go straight
// through, so tests that expect those use EXPECT_THROW.
std::string runtimeMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// A sheet of 16 × 16 frames, 4 columns and 3 rows, every pixel opaque unless
// a test paints its own.
class ItemTest : public ::testing::Test {
protected:
    // A failed load counts as a fatal failure, and GoogleTest then skips the test body.
    void SetUp() override
    {
        useSheet(dz::test::makeSheet(64, 48, {{0, 0, 64, 48}}));
    }

    void useSheet(const sf::Image& image) { ASSERT_TRUE(texture.loadFromImage(image)); }

    // The JSON text supplies neither the id nor the texture pointer, so both are filled in here;
    // "thing" is the id that the expected error messages quote. Keep the result in a variable when
    // building an item that is used later, since the item goes on referring to it.
    dz::ItemInfo describe(const std::string& text)
    {
        auto info = readInfo(text);
        info.id = "thing";
        info.texturePointer = &texture;
        return info;
    }

    // update() takes no time argument, so the clock has to move first or the item would see no
    // time pass.
    void tick(dz::Item& item, int milliseconds)
    {
        time.advance(sf::milliseconds(milliseconds));
        item.update();
    }

    dz::test::HeldDisplay display;
    dz::ManualTime time;
    sf::Texture texture;
};

// The values differ from the defaults in the next test, such as 4 frames against 1 and a time step
// of 80 against 55, so an unread key would show.
TEST(ItemInfo, ReadsEveryKeyOfADescription)
{
    const auto info = readInfo(R"({
        "name": "Apple", "description": "Crunchy", "texture": "items/fruit.png", "obtainable": true, "solid": true,
        "size": {"x": 16, "y": 24}, "scale": {"x": 1.5, "y": 2}, "frame-count": 4, "default-state": "idle",
        "time-step": 80, "respawn-delay": 2.5, "hitbox": {"left": 1, "top": 2, "width": 3, "height": 4},
        "states": [{"id": "idle", "source": {"x": 0, "y": 1}}]})");
    EXPECT_EQ(info.name, "Apple");
    EXPECT_EQ(info.description, "Crunchy");
    EXPECT_EQ(info.texture, "items/fruit.png");
    EXPECT_TRUE(info.obtainable);
    EXPECT_TRUE(info.solid);
    EXPECT_EQ(info.size, sf::Vector2u(16, 24));
    EXPECT_EQ(info.scale, sf::Vector2f(1.5f, 2.f));
    EXPECT_EQ(info.frameCount, 4u);
    EXPECT_EQ(info.defaultState, "idle");
    EXPECT_EQ(info.timeStep, 80u);
    EXPECT_FLOAT_EQ(info.respawnDelay, 2.5f);
    EXPECT_EQ(info.hitbox, dz::UnsignedRect(1, 2, 3, 4));
    ASSERT_EQ(info.states.size(), 1u);
    EXPECT_EQ(info.states.at("idle").source, sf::Vector2i(0, 1));
}

TEST(ItemInfo, MissingKeysKeepTheDefaults)
{
    // A document that is not an object, or a size or hitbox that is not one, counts as missing and
    // raises no error. Unset is not the same as zero: an item with an unset size takes the whole
    // texture as its frame.
    for (const auto* text : {"{}", "[1, 2]", "42", R"({"size": 7, "hitbox": "wide"})"}) {
        SCOPED_TRACE(text);
        const auto info = readInfo(text);
        EXPECT_EQ(info.name, "");
        EXPECT_FALSE(info.size);
        EXPECT_FALSE(info.scale);
        EXPECT_FALSE(info.hitbox);
        EXPECT_TRUE(info.states.empty());
        EXPECT_EQ(info.frameCount, 1u);
        EXPECT_EQ(info.timeStep, 55u);
        EXPECT_FALSE(info.obtainable);
        EXPECT_FALSE(info.solid);
        EXPECT_FLOAT_EQ(info.respawnDelay, 0.f);
    }
}

TEST(ItemInfo, PartialVectorsAndRectanglesLeaveMissingKeysAtZero)
{
    const auto info = readInfo(R"({"size": {"y": 9}, "hitbox": {"width": 5}})");
    EXPECT_EQ(info.size, sf::Vector2u(0, 9));
    EXPECT_EQ(info.hitbox, dz::UnsignedRect(0, 0, 5, 0));
}

TEST(ItemInfo, StatesTakeMissingValuesFromTheDescription)
{
    // Three entries give two states, since the second "plain" is dropped along with its frame
    // count of 9. The first takes 4 frames, time step 90 and the hit box from the description,
    // whereas "own" overrides all three.
    const auto info = readInfo(R"({
        "frame-count": 4, "time-step": 90, "hitbox": {"left": 1, "top": 1, "width": 2, "height": 2},
        "states": [
            {"id": "plain", "source": {"y": 0}},
            {"id": "own", "source": {"y": 1}, "frame-count": 2, "time-step": 30,
             "hitbox": {"left": 5, "top": 6, "width": 7, "height": 8}},
            {"id": "plain", "source": {"y": 2}, "frame-count": 9}
        ]})");
    ASSERT_EQ(info.states.size(), 2u);
    const auto& plain = info.states.at("plain");
    EXPECT_EQ(plain.source, sf::Vector2i(0, 0)); // the first state of a name wins
    EXPECT_EQ(plain.frameCount, 4u);
    EXPECT_EQ(plain.timeStep, 90u);
    EXPECT_EQ(plain.hitbox, dz::UnsignedRect(1, 1, 2, 2));
    const auto& own = info.states.at("own");
    EXPECT_EQ(own.frameCount, 2u);
    EXPECT_EQ(own.timeStep, 30u);
    EXPECT_EQ(own.hitbox, dz::UnsignedRect(5, 6, 7, 8));

    // An empty source object counts as present. With no hit box in the state or the description
    // the field stays unset, and Item then computes one from the pixels.
    const auto withoutHitbox = readInfo(R"({"states": [{"id": "a", "source": {}}]})");
    EXPECT_FALSE(withoutHitbox.states.at("a").hitbox);
}

TEST(ItemInfo, AStateNeedsAnIdAndASource)
{
    struct Case {
        const char* states;
        const char* message;
    };
    // The id is checked before the source, so an empty object reports 'id'. An entry that is not
    // an object gets the same message.
    for (const auto& [states, message] : {
             Case{R"([{"source": {"x": 0, "y": 0}}])", "object state is missing 'id'"},
             Case{R"([{"id": "idle"}])", "object state is missing 'source'"},
             Case{R"([{}])", "object state is missing 'id'"},
             Case{R"(["idle"])", "object state is missing 'id'"},
         }) {
        SCOPED_TRACE(states);
        EXPECT_EQ(runtimeMessage([&] { readInfo(std::string(R"({"states": )") + states + "}"); }), message);
    }
    // "states" that is not an array is not read at all.
    EXPECT_TRUE(readInfo(R"({"states": {"id": "idle"}})").states.empty());
}

TEST(ItemInfo, WrongValueTypesRaiseTheJsonTypeError)
{
    // A size of 7 is ignored, but once the object is there its members must be numbers. The case
    // with true needs care, because nlohmann by itself converts a boolean to an unsigned int
    // without complaint.
    for (const auto* text : {
             R"({"name": 5})",
             R"({"obtainable": "yes"})",
             R"({"frame-count": "3"})",
             R"({"size": {"x": "16"}})",
             R"({"size": {"x": true}})",
             R"({"hitbox": {"left": null}})",
             R"({"states": [{"id": "a", "source": {"x": "0"}}]})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readInfo(text), json::type_error);
    }
}

TEST(ItemInstanceInfo, ReadsCoordinatesAsNumbersOrRandom)
{
    const auto fixed = json::parse(R"({"x": 3, "y": 4.5})").get<dz::ItemInstanceInfo>();
    EXPECT_EQ(fixed.x, 3.f);
    EXPECT_EQ(fixed.y, 4.5f);

    // "random" is stored as -1, which keeps it apart from a coordinate that was left out and stays
    // unset.
    const auto random = json::parse(R"({"x": "random", "y": 2})").get<dz::ItemInstanceInfo>();
    EXPECT_EQ(random.x, -1.f);
    EXPECT_EQ(random.y, 2.f);

    // The word must match in case, so "Random" is refused. The error is a runtime_error here,
    // unlike the type_error for wrong values in a description.
    for (const auto* text : {R"({"x": true})", R"({"y": "Random"})", R"({"x": null})", R"({"x": [1]})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(runtimeMessage([&] { json::parse(text).get<dz::ItemInstanceInfo>(); }), "invalid item coordinate");
    }
}

TEST(ItemInstanceInfo, ReadsTheOtherKeys)
{
    const auto instance = json::parse(R"({"respawn-delay": 5, "scale": {"x": 2, "y": 3},
        "default-state": "open", "obtainable": false, "onSelect": "onChest"})")
                              .get<dz::ItemInstanceInfo>();
    EXPECT_EQ(instance.id, "");
    EXPECT_FALSE(instance.x);
    EXPECT_EQ(instance.respawnDelay, 5.f);
    EXPECT_EQ(instance.scale, sf::Vector2f(2.f, 3.f));
    EXPECT_EQ(instance.defaultState, "open");
    // Comparing with false also rules out an unset value, which EXPECT_FALSE would let pass.
    EXPECT_EQ(instance.obtainable, false);
    EXPECT_EQ(instance.onSelect, "onChest");
}

TEST(ItemInstanceInfo, ApplyDefaultsFillsOnlyWhatIsMissing)
{
    dz::ItemInstanceInfo defaults;
    defaults.id = "coin";
    defaults.x = 3.f;
    defaults.y = 4.f;
    defaults.respawnDelay = 5.f;
    defaults.scale = sf::Vector2f(2.f, 2.f);
    defaults.defaultState = "spin";
    defaults.obtainable = true;
    defaults.onSelect = "onCoin";

    dz::ItemInstanceInfo empty;
    empty.applyDefaults(defaults);
    EXPECT_EQ(empty.id, "coin");
    EXPECT_EQ(empty.x, 3.f);
    EXPECT_EQ(empty.y, 4.f);
    EXPECT_EQ(empty.respawnDelay, 5.f);
    EXPECT_EQ(empty.scale, sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(empty.defaultState, "spin");
    EXPECT_EQ(empty.obtainable, true);
    EXPECT_EQ(empty.onSelect, "onCoin");

    // Zero, false and the -1 of "random" are set values, so the defaults must not replace them: y
    // stays 0 and not 4, obtainable stays false and not true. Testing for truth instead of
    // presence in applyDefaults would break this.
    auto own = json::parse(R"({"x": "random", "y": 0, "respawn-delay": 0, "scale": {"x": 1, "y": 1},
        "default-state": "still", "obtainable": false, "onSelect": ""})")
                   .get<dz::ItemInstanceInfo>();
    own.id = "gem";
    own.applyDefaults(defaults);
    EXPECT_EQ(own.id, "gem");
    EXPECT_EQ(own.x, -1.f);
    EXPECT_EQ(own.y, 0.f);
    EXPECT_EQ(own.respawnDelay, 0.f);
    EXPECT_EQ(own.scale, sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(own.defaultState, "still");
    EXPECT_EQ(own.obtainable, false);
    EXPECT_EQ(own.onSelect, "");
}

TEST_F(ItemTest, WithoutStatesTheTopLeftFrameShowsForever)
{
    // The frame count of 4 has no effect without states. A tick of 100 ms exceeds the default time
    // step of 55, so a running animation would have moved on.
    const auto info = describe(R"({"size": {"x": 16, "y": 16}, "frame-count": 4})");
    dz::Item item(info, {});
    EXPECT_EQ(item.getBaseState(), "@default");
    EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 0, 16, 16));
    for (int step = 0; step < 5; ++step) {
        tick(item, 100);
        EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 0, 16, 16));
        EXPECT_EQ(item.getFrameIndex(), 0u);
    }
}

TEST_F(ItemTest, WithoutASizeTheWholeTextureIsOneFrame)
{
    const auto info = describe("{}");
    dz::Item item(info, {});
    EXPECT_EQ(item.getFrameSize(), sf::Vector2u(64, 48));
    EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 0, 64, 48));
    EXPECT_EQ(item.getGlobalBounds(), sf::FloatRect(0, 0, 64, 48));
}

TEST_F(ItemTest, TheBaseStateComesFromPlacementDescriptionOrTheOnlyState)
{
    // The base state is looked up in the placement, then in the description's default, and then
    // taken from the sole state if there is just one. Two states without a default leave the
    // choice open, so the constructor throws.
    const auto two = describe(R"({"size": {"x": 16, "y": 16},
        "states": [{"id": "a", "source": {"y": 0}}, {"id": "b", "source": {"y": 1}}]})");
    EXPECT_EQ(runtimeMessage([&] { dz::Item item(two, {}); }), "object 'thing' requires a 'default-state'");

    dz::ItemInstanceInfo placement;
    placement.defaultState = "b";
    EXPECT_EQ(dz::Item(two, placement).getBaseState(), "b");

    auto withDefault = two;
    withDefault.defaultState = "a";
    EXPECT_EQ(dz::Item(withDefault, {}).getBaseState(), "a");
    EXPECT_EQ(dz::Item(withDefault, placement).getBaseState(), "b"); // the placement wins

    const auto one = describe(R"({"size": {"x": 16, "y": 16}, "states": [{"id": "only", "source": {"y": 2}}]})");
    dz::Item item(one, {});
    EXPECT_EQ(item.getBaseState(), "only");
    EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 32, 16, 16));

    placement.defaultState = "missing";
    EXPECT_EQ(runtimeMessage([&] { dz::Item broken(one, placement); }),
              "object 'thing' does not contain state 'missing");
}

TEST_F(ItemTest, ObtainableAndRespawnDelayComeFromThePlacementFirst)
{
    const auto info = describe(R"({"obtainable": true, "respawn-delay": 4})");
    dz::Item plain(info, {});
    EXPECT_TRUE(plain.isObtainable());
    EXPECT_FLOAT_EQ(plain.getRespawnDelay(), 4.f);

    dz::ItemInstanceInfo placement;
    placement.obtainable = false;
    placement.respawnDelay = 0.f;
    dz::Item placed(info, placement);
    EXPECT_FALSE(placed.isObtainable());
    EXPECT_FLOAT_EQ(placed.getRespawnDelay(), 0.f);
    placed.setObtainable(true);
    EXPECT_TRUE(placed.isObtainable());
}

TEST_F(ItemTest, FramesChangeOncePerTimeStep)
{
    const auto info = describe(R"({"size": {"x": 16, "y": 16}, "default-state": "walk",
        "states": [{"id": "walk", "source": {"x": 0, "y": 1}, "frame-count": 3, "time-step": 100}]})");
    dz::Item item(info, {});
    struct Step {
        int milliseconds;
        unsigned frame;
    };
    // The totals are 99, 100, 150, 200, 320, 420, 519 and 520 ms. The timer restarts at a frame
    // change and drops the excess: the tick of 120 ms wraps from frame 2 to 0 at 320, and the next
    // change is due 100 ms later at 420, not at 400. So 519 still shows frame 1 and 520 shows
    // frame 2.
    const std::vector<Step> steps{{99, 0}, {1, 1}, {50, 1}, {50, 2}, {120, 0}, {100, 1}, {99, 1}, {1, 2}};
    int total = 0;
    for (const auto& step : steps) {
        total += step.milliseconds;
        SCOPED_TRACE(total);
        tick(item, step.milliseconds);
        EXPECT_EQ(item.getFrameIndex(), step.frame);
        EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(static_cast<int>(step.frame) * 16, 16, 16, 16));
    }
}

TEST_F(ItemTest, AStateWithoutFrameCountTakesTheDescriptions)
{
    const auto info = describe(R"({"size": {"x": 16, "y": 16}, "frame-count": 4, "time-step": 10,
        "states": [{"id": "spin", "source": {"y": 0}}]})");
    dz::Item item(info, {});
    std::vector<unsigned> frames;
    for (int step = 0; step < 5; ++step) {
        tick(item, 10);
        frames.push_back(item.getFrameIndex());
    }
    EXPECT_EQ(frames, (std::vector<unsigned>{1, 2, 3, 0, 1}));
}

// Adds three states, each on its own sheet row and with the same time step of 10, for tests that
// play them one after another. The description is a member so that it outlives the items a test
// builds.
class ItemStates : public ItemTest {
protected:
    void SetUp() override
    {
        // Loads the sheet; without this call the override would leave the texture empty.
        ItemTest::SetUp();
        info = describe(R"({"size": {"x": 16, "y": 16}, "default-state": "idle", "time-step": 10, "states": [
            {"id": "idle", "source": {"y": 0}, "frame-count": 2},
            {"id": "jump", "source": {"y": 1}, "frame-count": 2},
            {"id": "wave", "source": {"y": 2}, "frame-count": 1}]})");
    }

    // The state and frame after each of `count` ticks.
    std::vector<std::string> play(dz::Item& item, int count)
    {
        std::vector<std::string> shown;
        for (int step = 0; step < count; ++step) {
            // Equals the time step in info, so a tick moves on by one frame; a shorter one would
            // repeat entries.
            tick(item, 10);
            shown.push_back(item.getCurrentState() + std::to_string(item.getFrameIndex()));
        }
        return shown;
    }

    dz::ItemInfo info;
};

TEST_F(ItemStates, QueuedStatesPlayInOrderAfterTheCurrentOne)
{
    dz::Item item(info, {});
    item.queueState("wave");
    item.queueState("jump");
    // The current state plays to its end first: idle0 is on show before the first tick, so that
    // tick gives idle1. Wave has one frame and lasts one tick, jump lasts two, and once the queue
    // is empty the base state starts over at frame 0.
    EXPECT_EQ(play(item, 6), (std::vector<std::string>{"idle1", "wave0", "jump0", "jump1", "idle0", "idle1"}));
    EXPECT_EQ(item.getBaseState(), "idle");
}

TEST_F(ItemStates, AnInterruptCutsInAndDropsTheQueue)
{
    dz::Item item(info, {});
    item.queueState("wave");
    item.interruptState("jump");
    // The interrupt does not wait for idle to finish: jump0 replaces the idle1 that was due. The
    // queued wave does not appear, and after jump the base state runs again.
    EXPECT_EQ(play(item, 5), (std::vector<std::string>{"jump0", "jump1", "idle0", "idle1", "idle0"}));
    // The texture follows the played state's row.
    item.interruptState("wave");
    tick(item, 10);
    EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 32, 16, 16));
}

TEST_F(ItemStates, AnInterruptWaitsForTheCurrentFramesTimeStep)
{
    dz::Item item(info, {});
    item.interruptState("wave");
    // An interrupt skips the remaining frames but not the remaining time of the frame on show: at
    // 9 ms idle is still up, at 10 ms wave starts.
    tick(item, 9);
    EXPECT_EQ(item.getCurrentState(), "idle");
    tick(item, 1);
    EXPECT_EQ(item.getCurrentState(), "wave");
}

TEST_F(ItemStates, AnUnknownStateFailsOnEveryTick)
{
    dz::Item item(info, {});
    // Neither interruptState nor queueState checks the name; the lookup fails later, in update().
    // The unknown name stays pending after the exception, so the next tick throws again, and the
    // current state is left as it was.
    item.interruptState("fly");
    EXPECT_THROW(tick(item, 10), std::out_of_range);
    EXPECT_THROW(tick(item, 10), std::out_of_range);
    EXPECT_EQ(item.getCurrentState(), "idle");

    dz::Item queued(info, {});
    queued.queueState("fly");
    tick(queued, 10); // idle frame 1
    // The queue is consulted when idle's last frame is over, hence one good tick before the
    // failure.
    EXPECT_THROW(tick(queued, 10), std::out_of_range);
    EXPECT_THROW(tick(queued, 10), std::out_of_range);
    queued.interruptState("wave"); // an interrupt still gets through
    tick(queued, 10);
    EXPECT_EQ(queued.getCurrentState(), "wave");
}

TEST_F(ItemStates, SetBaseStateRestartsAtFrameZero)
{
    dz::Item item(info, {});
    tick(item, 10);
    EXPECT_EQ(item.getFrameIndex(), 1u);
    item.setBaseState("jump");
    EXPECT_EQ(item.getCurrentState(), "jump");
    EXPECT_EQ(item.getFrameIndex(), 0u);
    EXPECT_EQ(item.getSprite().getTextureRect(), sf::IntRect(0, 16, 16, 16));
    // Unlike queueState, this call checks the name and throws before changing the base state, so
    // jump remains.
    EXPECT_EQ(runtimeMessage([&] { item.setBaseState("fly"); }), "object 'thing' does not contain state 'fly");
    EXPECT_EQ(item.getBaseState(), "jump");
}

TEST_F(ItemTest, ComputesHitBoxesFromOpaquePixels)
{
    // Frames of 16 × 24, three columns and two rows; each state scans its first frame.
    useSheet(dz::test::makeSheet(48, 48, {
                                             {3, 2, 8, 19},   // row 0: columns 3..10, rows 2..20
                                             {16, 0, 16, 24}, // row 0, second frame: not scanned
                                             {5, 30, 1, 1},   // row 1: a single pixel at (5, 6)
                                             {34, 29, 4, 9},  // row 1, third frame: columns 2..5, rows 5..13
                                         }));
    const auto info = describe(R"({"size": {"x": 16, "y": 24}, "default-state": "a", "states": [
        {"id": "a", "source": {"x": 0, "y": 0}},
        {"id": "b", "source": {"x": 0, "y": 1}},
        {"id": "c", "source": {"x": 5, "y": 0}},
        {"id": "d", "source": {"x": 0, "y": -1}},
        {"id": "e", "source": {"x": 1, "y": 1}},
        {"id": "g", "source": {"x": 2, "y": 1}},
        {"id": "f", "source": {"x": 0, "y": 0}, "hitbox": {"left": 1, "top": 2, "width": 3, "height": 4}}]})");
    // One item is enough to check every state: the boxes are there for the whole description, not
    // just for the state being played.
    dz::Item item(info, {});
    const auto& boxes = item.getHitboxes();
    // A computed size is the last opaque index minus the first: 10 - 3 = 7 columns and 20 - 2 = 18
    // rows.
    EXPECT_EQ(boxes.at("a"), dz::UnsignedRect(3, 2, 7, 18));
    // Row 1 starts at y = 24, so the pixel at y = 30 lies at 6 within its frame. First and last
    // coincide, which gives size 0.
    EXPECT_EQ(boxes.at("b"), dz::UnsignedRect(5, 6, 0, 0));
    EXPECT_EQ(boxes.at("c"), dz::UnsignedRect(0, 0, 0, 0)); // beyond the sheet
    EXPECT_EQ(boxes.at("d"), dz::UnsignedRect(0, 0, 0, 0)); // above the sheet
    EXPECT_EQ(boxes.at("e"), dz::UnsignedRect(0, 0, 0, 0)); // nothing opaque
    // This frame starts at (32, 24), so sheet pixels (34, 29) to (37, 37) become (2, 5) to (5,
    // 13).
    EXPECT_EQ(boxes.at("g"), dz::UnsignedRect(2, 5, 3, 8)); // measured from its own frame, not the sheet's edge
    EXPECT_EQ(boxes.at("f"), dz::UnsignedRect(1, 2, 3, 4)); // given in the file
}

TEST_F(ItemTest, ComputedHitBoxesStopAtTheSheetsEdge)
{
    // A frame size larger than the sheet scans only what the sheet has.
    useSheet(dz::test::makeSheet(20, 10, {{18, 4, 2, 6}}));
    const auto info = describe(R"({"size": {"x": 32, "y": 32}})");
    dz::Item item(info, {});
    // The scan has to end at column 19 and row 9 although the frame claims 32 × 32. Opaque columns
    // 18..19 and rows 4..9 then give a size of 1 × 5.
    EXPECT_EQ(item.getHitboxes().at("@default"), dz::UnsignedRect(18, 4, 1, 5));
}

TEST_F(ItemTest, GlobalBoundsFollowPositionAndScale)
{
    const auto info = describe(R"({"size": {"x": 16, "y": 16}})");
    dz::Item item(info, {});
    item.setPosition(10.f, 20.f);
    item.setScale(2.f, 3.f);
    // The scaled size is 16 * 2 by 16 * 3, so right is 10 + 32 = 42 and bottom is 20 + 48 = 68.
    EXPECT_EQ(item.getGlobalBounds(), sf::FloatRect(10, 20, 32, 48));
    EXPECT_FLOAT_EQ(item.getGlobalRight(), 42.f);
    EXPECT_FLOAT_EQ(item.getGlobalBottom(), 68.f);

    item.setGlobalLeft(0.f);
    EXPECT_EQ(item.getPosition(), sf::Vector2f(0.f, 20.f));
    // Setting the right or bottom edge moves the item and keeps its size: 100 - 32 = 68 here, 200
    // - 48 = 152 below.
    item.setGlobalRight(100.f);
    EXPECT_EQ(item.getPosition(), sf::Vector2f(68.f, 20.f));
    item.setGlobalTop(5.f);
    EXPECT_EQ(item.getPosition(), sf::Vector2f(68.f, 5.f));
    item.setGlobalBottom(200.f);
    EXPECT_EQ(item.getPosition(), sf::Vector2f(68.f, 152.f));
}

TEST_F(ItemTest, GlobalSettersWithAnOriginMoveOnlyTheirAxis)
{
    const auto info = describe(R"({"size": {"x": 16, "y": 16}})");
    dz::Item item(info, {});
    item.setOrigin(8.f, 16.f);
    item.setScale(2.f, 2.f);
    item.setPosition(100.f, 100.f);
    // The origin is scaled too: left is 100 - 8 * 2 = 84 and top is 100 - 16 * 2 = 68.
    ASSERT_EQ(item.getGlobalBounds(), sf::FloatRect(84, 68, 32, 32));
    // Repeating the move lets an error add up; the right result is 84 - 3 * 4 = 72. A setter that
    // stored the edge as the position would shift the item by the scaled origin, 16 pixels, on
    // each pass.
    for (int step = 0; step < 3; ++step) {
        item.setGlobalLeft(item.getGlobalLeft() - 4.f);
    }
    EXPECT_EQ(item.getGlobalBounds(), sf::FloatRect(72, 68, 32, 32));
    item.setGlobalBottom(50.f);
    EXPECT_EQ(item.getGlobalBounds(), sf::FloatRect(72, 18, 32, 32));
    item.setGlobalRight(200.f);
    item.setGlobalTop(0.f);
    EXPECT_EQ(item.getGlobalBounds(), sf::FloatRect(168, 0, 32, 32));
}

TEST_F(ItemTest, HitBoxAndHighlightCoincideAtEveryScale)
{
    const auto info = describe(R"({"size": {"x": 16, "y": 16},
        "hitbox": {"left": 4, "top": 6, "width": 8, "height": 10}})");
    for (const float scale : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE(scale);
        dz::Item item(info, {});
        item.setPosition(100.f, 50.f);
        item.setScale(scale, scale);
        // At scale 2 the offset (4, 6) grows to (8, 12), giving left 108, top 62 and a size of 16
        // × 20.
        const sf::FloatRect expected(100.f + 4.f * scale, 50.f + 6.f * scale, 8.f * scale, 10.f * scale);
        EXPECT_EQ(item.getGlobalHitBox(), expected);

        EXPECT_EQ(item.getHighlight().getSize(), sf::Vector2f(0.f, 0.f));
        item.setHighlighted(true);
        EXPECT_TRUE(item.isHighlighted());
        EXPECT_EQ(item.getHighlight().getPosition(), sf::Vector2f(expected.left, expected.top));
        EXPECT_EQ(item.getHighlight().getSize(), sf::Vector2f(expected.width, expected.height));

        // A global setter has to carry the highlight along at once, with no draw in between.
        item.setGlobalLeft(10.f);
        EXPECT_EQ(item.getHighlight().getPosition(), sf::Vector2f(10.f + 4.f * scale, expected.top));
        EXPECT_EQ(item.getGlobalHitBox().left, 10.f + 4.f * scale);

        item.setHighlighted(false);
        EXPECT_EQ(item.getHighlight().getSize(), sf::Vector2f(0.f, 0.f));
    }
}

TEST_F(ItemTest, HighlightOutlinesTheHitBoxOnScreen)
{
    useSheet(dz::test::makeSheet(16, 16));
    const auto info = describe(R"({"hitbox": {"left": 4, "top": 4, "width": 8, "height": 8}})");
    dz::Item item(info, {});
    EXPECT_EQ(item.getHighlight().getOutlineThickness(), 2.f);
    EXPECT_EQ(item.getHighlight().getOutlineColor(), sf::Color::White);
    EXPECT_EQ(item.getHighlight().getFillColor(), sf::Color::Transparent);

    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(64, 64));
    // Moved with setPosition, which does not know about the highlight.
    item.setPosition(20.f, 20.f);
    item.setHighlighted(true);
    // The highlight was placed for (20, 20) and is now out of date; drawing has to bring it to
    // (30, 30) for the pixel checks to hold.
    item.setPosition(30.f, 30.f);
    canvas.clear(sf::Color::Black);
    canvas.draw(item);
    canvas.display();
    const auto picture = canvas.getTexture().copyToImage();
    // The box starts at 30 + 4 = 34, so its outline covers 32 and 33. A highlight left behind
    // would start at 24 and turn (23, 23) white.
    EXPECT_EQ(picture.getPixel(33, 33), sf::Color::White);  // the outline, 2 pixels outside the box
    EXPECT_EQ(picture.getPixel(38, 38), sf::Color::Black);  // inside the box
    EXPECT_EQ(picture.getPixel(23, 23), sf::Color::Black);  // where the item was before
}

TEST_F(ItemTest, AnItemNeedsATexture)
{
    auto info = describe("{}");
    info.texture = "items/ghost.png";
    info.texturePointer = nullptr;
    // The constructor refuses a null texture pointer and quotes the texture name from the
    // description.
    EXPECT_EQ(runtimeMessage([&] { dz::Item item(info, {}); }), "texture file 'items/ghost.png' not found");
}

TEST_F(ItemTest, KeepsThePlacementAndTheScriptReference)
{
    const auto info = describe("{}");
    dz::ItemInstanceInfo placement;
    placement.id = "thing";
    placement.onSelect = "onThing";
    dz::Item item(info, placement);
    // The address is the same, so the item uses the caller's object and that object must outlive
    // it.
    EXPECT_EQ(&item.getDescription(), &info);
    EXPECT_EQ(item.getPlacement().onSelect, "onThing");
    EXPECT_EQ(item.getScriptReference(), 0);
    item.setScriptReference(12);
    EXPECT_EQ(item.getScriptReference(), 12);
    EXPECT_FALSE(item.update());
}

} // namespace
