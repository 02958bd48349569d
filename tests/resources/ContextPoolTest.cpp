/*
 * Checks how the pool lends contexts: prepare tops up the idle ones, a lease takes one out, and
 * the end of the lease's scope gives it back. The second test holds one lease while a thread takes
 * another, then reads the thread's texture from the main thread.
 */
#include "resources/ContextPool.hpp"

#include <thread>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

namespace {

TEST(ContextPool, ContextsAreMadeOnceAndReused)
{
    dz::ContextPool pool;
    pool.prepare(2);
    EXPECT_EQ(pool.idle(), 2u);
    const sf::Context* first = nullptr;
    {
        const auto lease = pool.lease();
        first = lease->get();
        EXPECT_EQ(pool.idle(), 1u);
    }
    EXPECT_EQ(pool.idle(), 2u);
    pool.prepare(1);
    EXPECT_EQ(pool.idle(), 2u) << "enough are idle already";
    const auto again = pool.lease();
    EXPECT_EQ(again->get(), first) << "the context given back last is leased first";
}

TEST(ContextPool, ThreadsLeaseDistinctContextsAndTheirTexturesAreCompleteForOthers)
{
    dz::ContextPool pool;
    pool.prepare(1);
    const sf::Context* mine = nullptr;
    const sf::Context* theirs = nullptr;
    sf::Texture texture;
    {
        const auto lease = pool.lease();
        mine = lease->get();
        std::thread([&pool, &theirs, &texture] {
            const auto other = pool.lease(); // none idle: a new one
            theirs = other->get();
            sf::Image picture;
            picture.create(8, 4, sf::Color(10, 20, 30));
            ASSERT_TRUE(texture.loadFromImage(picture));
        }).join();
    }
    EXPECT_NE(mine, theirs);
    // Both leases have ended here: the prepared context and the one made for the thread are idle,
    // 1 + 1 = 2.
    EXPECT_EQ(pool.idle(), 2u);
    const auto pixels = texture.copyToImage();
    ASSERT_EQ(pixels.getSize(), sf::Vector2u(8, 4));
    EXPECT_EQ(pixels.getPixel(7, 3), sf::Color(10, 20, 30));
}

} // namespace
