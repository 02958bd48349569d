#include "resources/ResourceManager.hpp"

#include "core/Logging.hpp"
#include "files/RegularFile.hpp"
#include "resources/PictureSize.hpp"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

namespace dz {

ResourceManager::ResourceManager(const boost::filesystem::path& folder, std::shared_ptr<qor::Settings> settings)
    : settings(std::move(settings)), folder(folder)
{
    // Loading is done on several threads at once; their failures must not
    // meet in SFML's own error stream.
    log::routeSfmlErrors();
}

std::string ResourceManager::getFilename(const std::string& name) const
{
    if (!staysInside(folder, name)) {
        throw std::runtime_error(fmt::format("resource name '{}' leaves the resource folder", name));
    }
    return (folder / name).string();
}

bool ResourceManager::staysInside(const boost::filesystem::path& folder, const std::string& name)
{
    if (!staysInside(name)) {
        return false;
    }
    // A link inside the folder may lead anywhere (lua/x.lua -> /elsewhere,
    // items/etc -> /etc): the real path decides. The folder may itself be
    // reached through a link.
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(folder.string(), error);
    if (error) {
        return false;
    }
    const auto real = std::filesystem::weakly_canonical(std::filesystem::path(folder.string()) / name, error);
    if (error) {
        return false;
    }
    const auto inside = real.lexically_relative(root);
    return !inside.empty() && *inside.begin() != "..";
}

std::string ResourceManager::fileToRead(const std::string& name) const
{
    auto file = getFilename(name);
    if (RegularFile::kindOf(file) == RegularFile::Kind::Other) {
        throw UnusableFile(fmt::format("resource file '{}' is not a regular file", name));
    }
    return file;
}

std::unique_ptr<sf::Texture> ResourceManager::makeTexture(const std::string& name, const std::string& file)
{
    const auto longest = PictureSize::longestTextureSide();
    const auto refuse = [&name](const std::string& problem) {
        if (!problem.empty()) {
            throw UnusableFile(fmt::format("picture '{}' {}", name, problem));
        }
    };
    // Read from the header, before decoding takes four bytes a pixel.
    refuse(PictureSize::problemInFile(file, longest));
    sf::Image picture;
    if (!picture.loadFromFile(file)) {
        return nullptr;
    }
    refuse(PictureSize::problem(picture.getSize(), longest));
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(picture)) {
        return nullptr;
    }
    return texture;
}

void ResourceManager::checkName(const std::string& name)
{
    if (!staysInside(name)) {
        throw std::runtime_error(fmt::format("resource name '{}' leaves the resource folder", name));
    }
}

bool ResourceManager::staysInside(const std::string& name)
{
    // A NUL cuts the name short when the file is opened, which could leave
    // a ".." where the check saw something else.
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    const boost::filesystem::path path(name);
    if (path.has_root_path()) {
        return false;
    }
    int depth = 0;
    for (const auto& part : path) {
        if (part == "..") {
            if (--depth < 0) {
                return false;
            }
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}

sf::Texture* ResourceManager::cacheTexture(const std::string& name)
{
    if (const auto found = textures.find(name); found != textures.end()) {
        return &found->second;
    }
    if (!texturesAllowed) {
        checkName(name);
        return nullptr;
    }
    auto texture = loadUniquePtr<sf::Texture>(name);
    if (!texture) {
        return nullptr;
    }
    // Swapped in: a copy of a texture is a copy on the renderer.
    auto& cached = textures[name];
    cached.swap(*texture);
    return &cached;
}

template <>
std::unique_ptr<sf::Texture> ResourceManager::loadUniquePtr<sf::Texture>(const std::string& name) const
{
    const auto file = fileToRead(name);
    if (const auto ahead = currentPreloader()) {
        if (auto texture = ahead->takeTexture(name)) {
            return texture;
        }
    }
    return makeTexture(name, file);
}

std::shared_ptr<Preloader> ResourceManager::currentPreloader() const
{
    const std::lock_guard lock(sharedMutex);
    return preloader;
}

void ResourceManager::startPreload(
    const std::vector<std::string>& pictures, const std::vector<std::string>& sounds, bool fromDrawingThread)
{
    const auto files = [this](const std::vector<std::string>& names) {
        std::vector<Preloader::File> found;
        for (const auto& name : names) {
            // Only regular files: a helper must never block on a FIFO.
            if (staysInside(folder, name) && RegularFile::kindOf(getFilename(name)) != RegularFile::Kind::Other) {
                found.push_back({name, getFilename(name)});
            }
        }
        return found;
    };
    auto started
        = std::make_shared<Preloader>(files(pictures), files(sounds), Preloader::helpersForThisMachine(), contexts,
            fromDrawingThread);
    const std::lock_guard lock(sharedMutex);
    preloader = std::move(started);
}

void ResourceManager::endPreload()
{
    std::shared_ptr<Preloader> ended;
    {
        const std::lock_guard lock(sharedMutex);
        ended.swap(preloader);
    }
    // The helpers are joined here, outside the lock.
}

sf::Texture* ResourceManager::getTexture(const std::string& name)
{
    const auto found = textures.find(name);
    return found == textures.end() ? nullptr : &found->second;
}

sf::SoundBuffer* ResourceManager::cacheSound(const std::string& name)
{
    if (const auto found = sounds.find(name); found != sounds.end()) {
        return &found->second;
    }
    // Refused before a place in the cache is made for it.
    fileToRead(name);
    // Filled where it stays: a copy of a buffer is a copy of every sample.
    auto& cached = sounds[name];
    if (!fillSound(cached, name)) {
        sounds.erase(name);
        return nullptr;
    }
    return &cached;
}

bool ResourceManager::fillSound(sf::SoundBuffer& buffer, const std::string& name) const
{
    const auto file = fileToRead(name);
    std::optional<Preloader::Sound> sound;
    if (const auto ahead = currentPreloader()) {
        sound = ahead->takeSound(name);
    }
    if (!sound) {
        sound = Preloader::readSound(file);
    }
    return sound && buffer.loadFromSamples(sound->samples.data(), sound->samples.size(), sound->channels, sound->sampleRate);
}

bool ResourceManager::readSound(sf::SoundBuffer& buffer, const std::string& file)
{
    const auto sound = Preloader::readSound(file);
    return sound && buffer.loadFromSamples(sound->samples.data(), sound->samples.size(), sound->channels, sound->sampleRate);
}

template <>
std::optional<sf::SoundBuffer> ResourceManager::load<sf::SoundBuffer>(const std::string& name) const
{
    sf::SoundBuffer buffer;
    if (!fillSound(buffer, name)) {
        return std::nullopt;
    }
    return buffer;
}

sf::SoundBuffer* ResourceManager::getSound(const std::string& name)
{
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

void ResourceManager::clearCaches()
{
    textures.clear();
    sounds.clear();
}

namespace {

// When a file was last written and how long it is: a file whose stamp is
// unchanged need not be read again. Empty for a file that is not there.
std::optional<ResourceManager::FileStamp> stampOf(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path file(name);
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto written = std::filesystem::last_write_time(file, error);
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return ResourceManager::FileStamp{written, size};
}

} // namespace

const std::vector<char>* ResourceManager::fontBytes(const std::string& name) const
{
    const auto file = fileToRead(name);
    // Looked at, not opened: a font file that has gone is missing, as before.
    const auto stamp = stampOf(file);
    if (!stamp) {
        return nullptr;
    }
    const std::lock_guard lock(sharedMutex);
    const auto found = fonts.find(name);
    if (found != fonts.end() && found->second.stamp == *stamp) {
        return found->second.bytes.get();
    }
    const auto contents = RegularFile::read(file, RegularFile::DocumentLimit);
    if (!contents.ok()) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<char>>(contents.bytes.begin(), contents.bytes.end());
    if (found != fonts.end()) {
        // Fonts made from the old bytes still read them.
        retiredFontBytes.push_back(std::move(found->second.bytes));
    }
    fonts[name] = {*stamp, bytes};
    return bytes.get();
}

template <>
std::optional<sf::Font> ResourceManager::load<sf::Font>(const std::string& name) const
{
    const auto* bytes = fontBytes(name);
    sf::Font font;
    if (bytes == nullptr || bytes->empty() || !font.loadFromMemory(bytes->data(), bytes->size())) {
        return std::nullopt;
    }
    return font;
}

std::shared_ptr<const nlohmann::json> ResourceManager::getSharedJson(const std::string& name) const
{
    // A file written since it was parsed (an author at work, a test) is parsed again.
    const auto stamp = stampOf(fileToRead(name));
    if (!stamp) {
        return nullptr;
    }
    {
        const std::lock_guard lock(sharedMutex);
        if (const auto found = documents.find(name); found != documents.end() && found->second.stamp == *stamp) {
            return found->second.document;
        }
    }
    // Parsed outside the lock: another thread may read another file meanwhile.
    auto parsed = getJson(name);
    if (!parsed) {
        return nullptr;
    }
    auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
    const std::lock_guard lock(sharedMutex);
    documents[name] = {*stamp, document};
    return document;
}

std::optional<nlohmann::json> ResourceManager::getJson(const std::string& name) const
{
    const auto file = fileToRead(name);
    // A folder opens as a stream on some systems and then fails on the
    // first read; it is as absent as a missing file.
    const auto contents = RegularFile::read(file, RegularFile::DocumentLimit);
    if (contents.cut) {
        throw UnusableFile(fmt::format("resource file '{}' {}", name, contents.problem));
    }
    if (!contents.ok()) {
        return std::nullopt;
    }
    return nlohmann::json::parse(contents.bytes);
}

} // namespace dz
