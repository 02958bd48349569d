#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Screen.hpp"
#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"
#include "resources/ResourceManager.hpp"

namespace dz::test {

// The canvas sizes players play at, from the default down to the smallest.
inline const std::vector<sf::Vector2u> PlayerCanvasSizes{{1280, 720}, {1024, 768}, {800, 600}, {480, 320}};

// The text sizes a player can choose, in percent.
inline const std::vector<unsigned> PlayerTextSizes{100, 125, 150};

// Settings that hold only the text size, as the settings file would.
inline std::shared_ptr<qor::Settings> textSizeSettings(unsigned percent)
{
    auto settings = std::make_shared<qor::Settings>();
    settings->registerNumber<unsigned int>(keys::TextSize, 100);
    settings->set(keys::TextSize, std::to_string(percent));
    return settings;
}

// A word outside ASCII as content writes it (UTF-8), and the letters it must
// show: four, the last one U+00E9, whatever the process's locale.
inline const std::string CafeUtf8 = "caf\xc3\xa9";
inline const std::vector<sf::Uint32> CafeLetters{'c', 'a', 'f', 0xE9};

inline std::vector<sf::Uint32> lettersIn(const sf::String& text)
{
    return {text.begin(), text.end()};
}

inline std::string sizeName(sf::Vector2u size)
{
    return fmt::format("{}x{}", size.x, size.y);
}

// A screen on an off-screen canvas of one size, for windows to open on.
class SizedCanvas {
public:
    SizedCanvas(ResourceManager& resources, sf::Vector2u size) : parent(resources, prepared(texture, size)) {}

    sf::FloatRect area() const { return {{0.f, 0.f}, sf::Vector2f(texture.getSize())}; }

    sf::RenderTexture texture;
    Screen parent;

private:
    static sf::RenderTexture& prepared(sf::RenderTexture& texture, sf::Vector2u size)
    {
        if (!texture.create(size.x, size.y)) {
            throw std::runtime_error("could not create a " + sizeName(size) + " canvas");
        }
        return texture;
    }
};

inline std::string describe(const sf::FloatRect& rect)
{
    return fmt::format("({}, {}) to ({}, {})", rect.left, rect.top, rect.left + rect.width, rect.top + rect.height);
}

// Whether `inner` lies wholly within `outer`, edges included.
inline ::testing::AssertionResult isInside(const sf::FloatRect& inner, const sf::FloatRect& outer)
{
    if (inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
        inner.top + inner.height <= outer.top + outer.height) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(inner) << " leaves " << describe(outer);
}

// The letters of a text without the spaces and line breaks between them:
// wrapping moves words, but must neither lose nor add any.
inline std::string lettersOf(const sf::String& text)
{
    std::string letters = text.toAnsiString();
    std::erase_if(letters, [](char letter) { return letter == ' ' || letter == '\n'; });
    return letters;
}

inline std::size_t longestLine(const std::string& text)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

} // namespace dz::test
