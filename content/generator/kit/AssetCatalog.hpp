#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "kit/Wave.hpp"

namespace dz::content {

// Every file the generator can make, by resource name ("images/splash.jpg")
// and family ("pictures", "sounds", "music", ...). Families are built as
// separate steps, so the build can run them side by side.
//
// Adding an asset: write a function that returns an sf::Image (the file name's
// extension picks PNG or JPEG), a Wave (written as 16-bit mono WAV) or a text
// (map and item files in JSON, written as given), and register it in its
// family's add...() function.
class AssetCatalog {
public:
    using PictureMaker = std::function<sf::Image()>;
    using SoundMaker = std::function<Wave()>;
    using TextMaker = std::function<std::string()>;

    struct Asset {
        std::string family;
        std::string name;
        PictureMaker picture;
        SoundMaker sound;
        TextMaker text;
    };

    struct Outcome {
        std::size_t written = 0;
        std::size_t unchanged = 0; // or, when only missing files are made, present
    };

    void addPicture(const std::string& family, const std::string& name, PictureMaker maker);
    void addSound(const std::string& family, const std::string& name, SoundMaker maker);
    void addText(const std::string& family, const std::string& name, TextMaker maker);

    const std::vector<Asset>& assets() const { return entries; }
    std::vector<std::string> families() const;

    // Makes every asset of the given families (all when empty) below `folder`.
    // A file whose new bytes equal the old ones is left untouched, so its time
    // stamp stays and nothing that depends on it rebuilds. With `onlyMissing`
    // just the files that do not exist are made (a cheap check after someone
    // deleted part of the resource folder).
    Outcome build(const std::filesystem::path& folder, const std::vector<std::string>& families,
        bool onlyMissing = false) const;

private:
    void add(Asset asset);

    std::vector<Asset> entries;
};

// Runs `encode` on a scratch file beside `target` (same extension, so
// encoders that go by the extension work) and moves it over `target` only when
// the bytes differ. Answers whether `target` changed.
bool writeIfChanged(const std::filesystem::path& target,
    const std::function<void(const std::filesystem::path&)>& encode);

} // namespace dz::content
