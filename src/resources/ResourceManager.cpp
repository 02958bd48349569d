#include "resources/ResourceManager.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <SFML/Audio/InputSoundFile.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

namespace dz {

ResourceManager::ResourceManager(const boost::filesystem::path& folder, std::shared_ptr<qor::Settings> settings)
    : settings(std::move(settings)), folder(folder)
{
}

std::string ResourceManager::getFilename(const std::string& name) const
{
    checkName(name);
    return (folder / name).string();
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
    sf::Texture texture;
    if (!texture.loadFromFile(getFilename(name))) {
        return nullptr;
    }
    return &textures.emplace(name, std::move(texture)).first->second;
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
    sf::SoundBuffer buffer;
    if (!readSound(buffer, getFilename(name))) {
        return nullptr;
    }
    return &sounds.emplace(name, std::move(buffer)).first->second;
}

bool ResourceManager::readSound(sf::SoundBuffer& buffer, const std::string& file)
{
    sf::InputSoundFile input;
    if (!input.openFromFile(file)) {
        return false;
    }
    constexpr std::size_t Chunk = 1 << 16;
    std::vector<sf::Int16> samples;
    std::vector<sf::Int16> chunk(Chunk);
    for (sf::Uint64 read = input.read(chunk.data(), Chunk); read > 0; read = input.read(chunk.data(), Chunk)) {
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read));
    }
    const unsigned channels = input.getChannelCount();
    if (channels == 0 || samples.size() < channels) {
        return false;
    }
    // Whole frames only: a file cut in the middle of one leaves a stray sample.
    samples.resize(samples.size() - samples.size() % channels);
    return buffer.loadFromSamples(samples.data(), samples.size(), channels, input.getSampleRate());
}

template <>
std::optional<sf::SoundBuffer> ResourceManager::load<sf::SoundBuffer>(const std::string& name) const
{
    sf::SoundBuffer buffer;
    if (!readSound(buffer, getFilename(name))) {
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
    const auto file = getFilename(name);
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
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<char>>(
        std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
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
    const auto stamp = stampOf(getFilename(name));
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
    const auto file = getFilename(name);
    // A folder opens as a stream on some systems and then fails on the
    // first read; it is as absent as a missing file.
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream stream(file);
    if (!stream) {
        return std::nullopt;
    }
    return nlohmann::json::parse(stream);
}

} // namespace dz
