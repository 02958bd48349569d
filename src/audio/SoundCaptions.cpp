/*
 * Turns a sound's name and direction into a bracketed caption and keeps captions on screen for a
 * limited time. The table parsed from JSON supplies the words, sideOf the direction, and
 * captionFor joins them. CaptionFeed has no timer: expired entries go when shown runs with the
 * current time.
 */
#include "audio/SoundCaptions.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace dz {

namespace {

const char* sideName(SoundSide side)
{
    switch (side) {
    case SoundSide::Left:
        return "left";
    case SoundSide::Right:
        return "right";
    case SoundSide::Above:
        return "above";
    case SoundSide::Below:
        return "below";
    case SoundSide::None:
        break;
    }
    return "";
}

} // namespace

SoundSide sideOf(sf::Vector2f listener, sf::Vector2f source)
{
    const sf::Vector2f offset = source - listener;
    if (offset.x == 0.0F && offset.y == 0.0F) {
        return SoundSide::None;
    }
    // An offset of (-3, 2) is Left, (2, -3) is Above, and the tie (3, -3) is Right.
    if (std::abs(offset.x) >= std::abs(offset.y)) {
        return offset.x < 0.0F ? SoundSide::Left : SoundSide::Right;
    }
    return offset.y < 0.0F ? SoundSide::Above : SoundSide::Below;
}

SoundCaptions SoundCaptions::parse(const std::string& text)
{
    // With exceptions off, a syntax error gives a discarded value, which becomes the exception
    // type this function promises.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw std::invalid_argument("it is not JSON");
    }
    if (!json.is_object()) {
        throw std::invalid_argument("it must be an object of sound names and their captions");
    }
    std::map<std::string, std::string> captions;
    for (const auto& [name, caption] : json.items()) {
        if (!caption.is_string() || caption.get<std::string>().empty()) {
            throw std::invalid_argument(fmt::format("the caption of '{}' must be a text that is not empty", name));
        }
        captions.emplace(name, caption.get<std::string>());
    }
    return SoundCaptions(std::move(captions));
}

std::optional<std::string> SoundCaptions::captionFor(const std::string& name, SoundSide side) const
{
    const auto found = captions.find(name);
    if (found == captions.end()) {
        return std::nullopt;
    }
    if (side == SoundSide::None) {
        return fmt::format("[{}]", found->second);
    }
    return fmt::format("[{}, {}]", found->second, sideName(side));
}

void CaptionFeed::add(const std::string& caption, sf::Time now)
{
    // Dropping the old copy first moves a repeated caption to the newest place with a full new
    // time.
    std::erase_if(entries, [&caption](const Entry& entry) { return entry.caption == caption; });
    entries.push_back({caption, now + sf::seconds(ShownSeconds)});
}

std::vector<std::string> CaptionFeed::shown(sf::Time now)
{
    std::erase_if(entries, [now](const Entry& entry) { return entry.until <= now; });
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        texts.push_back(entry.caption);
    }
    return texts;
}

} // namespace dz
