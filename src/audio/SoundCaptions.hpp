#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>

namespace dz {

// Where a sound comes from, as the player hears it; None for a sound that
// has no place (a chime, a script's sound).
enum class SoundSide { None, Left, Right, Above, Below };

// The side of `listener` that `source` is on, by the larger of the two
// distances (screen coordinates: y grows downwards); a source on the
// listener is None, a tie goes to left or right.
SoundSide sideOf(sf::Vector2f listener, sf::Vector2f source);

// Words for sounds, for players who cannot hear them: sound resource name
// -> caption, read from "sounds/captions.json", a JSON object of strings
// ({"sounds/carhorn1.wav": "horn"}). A sound the file does not name is not
// captioned; so the music, which never goes through the sound service, and
// sounds that only go with what is already on screen stay silent.
class SoundCaptions {
public:
    static constexpr const char* FileName = "sounds/captions.json";

    SoundCaptions() = default;
    explicit SoundCaptions(std::map<std::string, std::string> captions) : captions(std::move(captions)) {}

    // The captions in `text`; throws std::invalid_argument saying what is wrong.
    static SoundCaptions parse(const std::string& text);

    // "[horn, left]", "[trumpeting]"; nothing for a sound without a caption.
    std::optional<std::string> captionFor(const std::string& name, SoundSide side) const;
    const std::map<std::string, std::string>& entries() const { return captions; }

private:
    std::map<std::string, std::string> captions;
};

// The captions on screen: each stays for a while after its sound, newest
// last; one that comes again while shown is renewed instead of repeated.
class CaptionFeed {
public:
    static constexpr float ShownSeconds = 2.0F;

    void add(const std::string& caption, sf::Time now);
    // The captions still shown at `now`, oldest first.
    std::vector<std::string> shown(sf::Time now);

private:
    struct Entry {
        std::string caption;
        sf::Time until;
    };
    std::deque<Entry> entries;
};

} // namespace dz
