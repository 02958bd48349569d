#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem/path.hpp>
#include <nlohmann/json.hpp>

#include "resources/ContextPool.hpp"
#include "resources/Preloader.hpp"
#include "settings/Settings.hpp"


namespace dz {

// The one access point to the resource folder: turns resource names into file
// names, caches textures and sound buffers, loads fonts, pictures and music
// for owners that keep their own copy, and reads JSON documents. A file that
// cannot be loaded gives an empty result; callers choose the message.
class ResourceManager {
public:
    ResourceManager(const boost::filesystem::path& folder, std::shared_ptr<qor::Settings> settings);

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // A file that is there but cannot be used: not a regular file (a FIFO
    // would block the loading thread for good, a device never ends), or a
    // picture larger than the game decodes. The message names the resource.
    class UnusableFile : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The file a resource name stands for. Names come from content files and
    // scripts, so a name that would reach outside the resource folder (an
    // absolute name, more ".." steps than folders before them, or a link
    // that leads out of the folder) is refused with a runtime error; the file
    // itself need not exist.
    std::string getFilename(const std::string& name) const;
    // Refuses, like getFilename, a name that leaves the resource folder by
    // its spelling.
    static void checkName(const std::string& name);
    // Whether a name stays inside the resource folder once "." and ".." are
    // resolved by their spelling (links are not followed).
    static bool staysInside(const std::string& name);
    // Whether a name stays inside `folder`, by its spelling and once every
    // link on the way is followed; the file itself need not exist.
    static bool staysInside(const boost::filesystem::path& folder, const std::string& name);
    const boost::filesystem::path& getFolder() const { return folder; }

    // Cached loaders: the address stays valid until clearCaches().
    sf::Texture* cacheTexture(const std::string& name);
    // For work without a display (the resource check): SFML cannot make
    // even an empty texture without one, so from now on cacheTexture makes
    // none and answers null; those who need a picture read it as an image.
    void makeNoTextures() { texturesAllowed = false; }
    bool makesTextures() const { return texturesAllowed; }
    sf::Texture* getTexture(const std::string& name);
    sf::SoundBuffer* cacheSound(const std::string& name);
    sf::SoundBuffer* getSound(const std::string& name);
    // Reads the samples a sound file really holds. SFML's own loader sizes its
    // buffer by the count the header claims, so a broken header asking for
    // gigabytes stalls the game for a minute; this reads in chunks until the
    // data ends. False when the file cannot be read or holds no samples.
    static bool readSound(sf::SoundBuffer& buffer, const std::string& file);
    void clearCaches();

    // Starts reading these pictures and sounds on helper threads (on a
    // machine with more than one core) while the caller builds: the loaders
    // above take them from there. Names that would leave the folder are left
    // to the loaders to refuse.
    // `fromDrawingThread`: the caller draws while the others build, and makes
    // the textures of large pictures itself now rather than have a helper
    // stall its drawing later.
    void startPreload(const std::vector<std::string>& pictures, const std::vector<std::string>& sounds,
        bool fromDrawingThread = false);
    // Stops the helpers; what nobody asked for is dropped.
    void endPreload();
    bool isPreloading() const { return currentPreloader() != nullptr; }
    // The graphics contexts of the threads that load in the background.
    ContextPool& loadingContexts() { return contexts; }

    // The parsed document, or empty when the file cannot be opened (or is
    // not a file at all, such as a folder). Invalid JSON throws the JSON
    // library's parse error.
    std::optional<nlohmann::json> getJson(const std::string& name) const;
    // The same document parsed once and shared by everyone who asks for it
    // again (a scene, its ground and its traffic read one map file); null
    // when the file cannot be opened. Any thread may ask.
    std::shared_ptr<const nlohmann::json> getSharedJson(const std::string& name) const;

    template <typename T>
    std::optional<T> load(const std::string& name) const
    {
        const auto file = fileToRead(name);
        if constexpr (std::is_same_v<T, sf::Texture>) {
            auto texture = makeTexture(name, file);
            if (!texture) {
                return std::nullopt;
            }
            return std::move(*texture);
        } else {
            T resource;
            if (!resource.loadFromFile(file)) {
                return std::nullopt;
            }
            return resource;
        }
    }

    template <typename T>
    std::unique_ptr<T> loadUniquePtr(const std::string& name) const
    {
        const auto file = fileToRead(name);
        auto resource = std::make_unique<T>();
        if (!resource->loadFromFile(file)) {
            return nullptr;
        }
        return resource;
    }

    template <typename T>
    std::shared_ptr<T> loadPtr(const std::string& name) const
    {
        const auto file = fileToRead(name);
        if constexpr (std::is_same_v<T, sf::Texture>) {
            return makeTexture(name, file);
        } else {
            auto resource = std::make_shared<T>();
            if (!resource->loadFromFile(file)) {
                return nullptr;
            }
            return resource;
        }
    }

    // Opened for streaming, not read into memory.
    template <typename T>
    std::unique_ptr<T> openUniquePtr(const std::string& name) const
    {
        const auto file = fileToRead(name);
        auto resource = std::make_unique<T>();
        if (!resource->openFromFile(file)) {
            return nullptr;
        }
        return resource;
    }

    std::shared_ptr<qor::Settings> settings;

    // When a file was last written and how many bytes it holds.
    using FileStamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;

private:
    // getFilename's file, refused with UnusableFile when something other than
    // a regular file (or a folder, which fails to load like a missing file)
    // is there: SFML's loaders open by name and would block on a FIFO.
    std::string fileToRead(const std::string& name) const;
    // The picture as a texture; a picture larger than the game decodes, or
    // than the graphics driver holds, is refused with UnusableFile.
    static std::unique_ptr<sf::Texture> makeTexture(const std::string& name, const std::string& file);

    std::shared_ptr<Preloader> currentPreloader() const;
    // The sound's samples into `buffer`, from the preloader when it read them.
    bool fillSound(sf::SoundBuffer& buffer, const std::string& name) const;

    // A font file's bytes, read once; each font made from them has glyphs of
    // its own, so widgets on different threads never share a glyph cache.
    const std::vector<char>* fontBytes(const std::string& name) const;

    boost::filesystem::path folder;
    std::map<std::string, sf::Texture> textures;
    bool texturesAllowed = true;
    std::map<std::string, sf::SoundBuffer> sounds;
    mutable std::mutex sharedMutex;
    struct FontBytes {
        FileStamp stamp;
        std::shared_ptr<const std::vector<char>> bytes;
    };
    mutable std::map<std::string, FontBytes> fonts;
    // Kept for the manager's life: fonts read their bytes while they draw.
    mutable std::vector<std::shared_ptr<const std::vector<char>>> retiredFontBytes;
    struct SharedDocument {
        FileStamp stamp;
        std::shared_ptr<const nlohmann::json> document;
    };
    mutable std::map<std::string, SharedDocument> documents;
    // Before the preloader: its helpers give their contexts back here.
    ContextPool contexts;
    std::shared_ptr<Preloader> preloader; // guarded by sharedMutex
};

// Taken from the preloader when it has read the picture.
template <>
std::unique_ptr<sf::Texture> ResourceManager::loadUniquePtr<sf::Texture>(const std::string& name) const;

template <>
std::optional<sf::Font> ResourceManager::load<sf::Font>(const std::string& name) const;

template <>
std::optional<sf::SoundBuffer> ResourceManager::load<sf::SoundBuffer>(const std::string& name) const;

} // namespace dz
