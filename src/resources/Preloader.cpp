#include "resources/Preloader.hpp"

#include "core/Logging.hpp"
#include "files/RegularFile.hpp"
#include "resources/ContextPool.hpp"
#include "resources/PictureSize.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/OpenGL.hpp>

namespace dz {

Preloader::Preloader(
    std::vector<File> pictures, std::vector<File> sounds, unsigned helperThreads, ContextPool& contexts, bool reserveLarge)
    : contexts(contexts)
{
    // Before the first helper can report a file it cannot read, or open its
    // first sound.
    log::routeSfmlErrors();
    registerSoundReaders();
    jobs.reserve(pictures.size() + sounds.size());
    for (auto& file : pictures) {
        jobs.push_back({std::move(file), true, State::Waiting, nullptr, std::nullopt});
    }
    for (auto& file : sounds) {
        jobs.push_back({std::move(file), false, State::Waiting, nullptr, std::nullopt});
    }
    std::vector<std::uintmax_t> bytes;
    for (const auto& job : jobs) {
        std::error_code error;
        const auto size = std::filesystem::file_size(job.file.path, error);
        bytes.push_back(error ? 0 : size);
        byBytes.push_back(byBytes.size());
    }
    std::stable_sort(byBytes.begin(), byBytes.end(), [&bytes](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });
    if (reserveLarge) {
        reserveLargePictures(bytes);
    }
    helperThreads = std::min<unsigned>(helperThreads, static_cast<unsigned>(jobs.size()));
    for (unsigned helper = 0; helper < helperThreads; ++helper) {
        helpers.emplace_back(&Preloader::help, this);
    }
}

Preloader::~Preloader()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    for (auto& helper : helpers) {
        helper.join();
    }
}

unsigned Preloader::helpersForThisMachine()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min(cores - 1, 3u) : 0u;
}

void Preloader::help()
{
    // Textures made here live in a context shared with every other one.
    const auto context = contexts.lease();
    std::unique_lock lock(mutex);
    while (!stopping) {
        // The largest first: the builder can do much else meanwhile, and
        // the small ones it reads itself when it gets to them.
        const auto next = std::find_if(byBytes.begin(), byBytes.end(),
            [this](std::size_t index) { return jobs[index].state == State::Waiting; });
        if (next == byBytes.end()) {
            break;
        }
        Job& job = jobs[*next];
        job.state = State::Reading;
        lock.unlock();
        read(job);
        lock.lock();
        job.state = State::Ready;
        ready.notify_all();
    }
}

void Preloader::reserveLargePictures(const std::vector<std::uintmax_t>& bytes)
{
    // The renderer sets a texture's memory aside on its first upload, holding
    // a lock every drawing thread needs; for a large picture that takes tens
    // of milliseconds. Done here, on the thread that draws (before the loading
    // screen's first frame), the helpers only fill the texture in.
    constexpr std::uintmax_t Large = 256 * 1024;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        Job& job = jobs[index];
        if (!job.picture || bytes[index] < Large) {
            continue;
        }
        const auto size = PictureSize::ofPng(job.file.path);
        auto texture = std::make_unique<sf::Texture>();
        // A picture too large to be used is left for the loader to refuse.
        if (!size || size->x == 0 || size->y == 0 || !PictureSize::problem(*size, PictureSize::longestTextureSide()).empty()
            || !texture->create(size->x, size->y)) {
            continue;
        }
        const sf::Uint8 pixel[4] = {0, 0, 0, 0};
        texture->update(pixel, 1, 1, 0, 0);
        job.texture = std::move(texture);
    }
}

void Preloader::read(Job& job)
{
    if (job.picture) {
        job.texture = readTexture(job.file.path, std::move(job.texture));
        // Complete on the renderer before another thread draws with it.
        glFlush();
    } else {
        job.sound = readSound(job.file.path);
    }
}

Preloader::Job* Preloader::claim(const std::string& name, bool picture, std::unique_lock<std::mutex>& lock)
{
    const auto found = std::find_if(jobs.begin(), jobs.end(),
        [&](const Job& job) { return job.picture == picture && job.file.name == name && job.state != State::Taken; });
    if (found == jobs.end()) {
        return nullptr;
    }
    if (found->state == State::Waiting) {
        // Nobody has started it: quicker to read it here than to wait.
        found->state = State::Reading;
        lock.unlock();
        read(*found);
        lock.lock();
    } else {
        // A helper has it in hand: read what the builder needs next
        // meanwhile rather than wait idle.
        while (found->state != State::Ready) {
            const auto other = std::find_if(
                jobs.begin(), jobs.end(), [](const Job& job) { return job.state == State::Waiting; });
            if (other == jobs.end()) {
                ready.wait(lock, [&found] { return found->state == State::Ready; });
                break;
            }
            other->state = State::Reading;
            lock.unlock();
            read(*other);
            lock.lock();
            other->state = State::Ready;
            ready.notify_all();
        }
    }
    found->state = State::Taken;
    return &*found;
}

std::unique_ptr<sf::Texture> Preloader::takeTexture(const std::string& name)
{
    std::unique_lock lock(mutex);
    Job* job = claim(name, true, lock);
    return job == nullptr ? nullptr : std::move(job->texture);
}

std::optional<Preloader::Sound> Preloader::takeSound(const std::string& name)
{
    std::unique_lock lock(mutex);
    Job* job = claim(name, false, lock);
    if (job == nullptr) {
        return std::nullopt;
    }
    auto sound = std::move(job->sound);
    job->sound.reset();
    return sound;
}

void Preloader::registerSoundReaders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Opening any sound registers them all; one that opens leaves
        // nothing in SFML's error stream. A mono 16-bit WAV of one sample:
        static constexpr unsigned char Wave[] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't',
            ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 2, 0, 0,
            0, 0, 0};
        sf::InputSoundFile probe;
        probe.openFromMemory(Wave, sizeof Wave);
    });
}

std::optional<Preloader::Sound> Preloader::readSound(const std::string& path)
{
    // A FIFO would block the opening thread for good.
    sf::InputSoundFile input;
    if (RegularFile::kindOf(path) == RegularFile::Kind::Other || !input.openFromFile(path)) {
        return std::nullopt;
    }
    constexpr std::size_t Chunk = 1 << 16;
    Sound sound;
    std::vector<sf::Int16> chunk(Chunk);
    for (sf::Uint64 read = input.read(chunk.data(), Chunk); read > 0; read = input.read(chunk.data(), Chunk)) {
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read));
    }
    sound.channels = input.getChannelCount();
    sound.sampleRate = input.getSampleRate();
    if (sound.channels == 0 || sound.samples.size() < sound.channels) {
        return std::nullopt;
    }
    // Whole frames only: a file cut in the middle of one leaves a stray sample.
    sound.samples.resize(sound.samples.size() - sound.samples.size() % sound.channels);
    return sound;
}

std::unique_ptr<sf::Texture> Preloader::readTexture(const std::string& path, std::unique_ptr<sf::Texture> reserved)
{
    const auto longest = PictureSize::longestTextureSide();
    if (RegularFile::kindOf(path) == RegularFile::Kind::Other || !PictureSize::problemInFile(path, longest).empty()) {
        return nullptr;
    }
    sf::Image picture;
    if (!picture.loadFromFile(path)) {
        return nullptr;
    }
    const auto size = picture.getSize();
    // Pictures other than PNG are only known once decoded.
    if (!PictureSize::problem(size, longest).empty()) {
        return nullptr;
    }
    auto texture = std::move(reserved);
    if (!texture || texture->getSize() != size) {
        texture = std::make_unique<sf::Texture>();
        if (!texture->create(size.x, size.y)) {
            return nullptr;
        }
    }
    // About a megabyte a band.
    const unsigned band = std::max(1u, (1u << 18) / std::max(1u, size.x));
    for (unsigned top = 0; top < size.y; top += band) {
        const unsigned rows = std::min(band, size.y - top);
        texture->update(picture.getPixelsPtr() + static_cast<std::size_t>(top) * size.x * 4, size.x, rows, 0, top);
    }
    return texture;
}

} // namespace dz
