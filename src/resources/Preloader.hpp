#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Config.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace dz {

class ContextPool;

// Reads pictures and sounds ahead of need on helper threads while one thread
// builds the game: a picture becomes a texture, a sound its samples. The
// builder asks for each file when it gets to it: one no helper has started
// it reads itself at once, one a helper is reading it waits for. Helpers
// take the largest files first, so the one long read starts at once while
// the builder does everything else.
class Preloader {
public:
    struct Sound {
        std::vector<sf::Int16> samples;
        unsigned channels = 0;
        unsigned sampleRate = 0;
    };
    struct File {
        std::string name; // the resource name callers ask by
        std::string path; // where it is read from
    };

    // With no helper threads nothing runs ahead; each file is read when
    // asked for, as without a preloader. Helpers draw their graphics
    // contexts from `contexts`, which must outlive the preloader.
    // With `reserveLarge` the textures of large pictures are made at once on
    // the calling thread (see reserveLargePictures).
    Preloader(std::vector<File> pictures, std::vector<File> sounds, unsigned helperThreads, ContextPool& contexts,
        bool reserveLarge = false);
    // Helpers finish the file in hand; files nobody asked for are dropped.
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // The texture of a picture on the list, once: null when it was not on
    // the list, was taken before or could not be read (the caller reads it
    // the usual way then, and reports what went wrong).
    std::unique_ptr<sf::Texture> takeTexture(const std::string& name);
    // The samples of a sound on the list, once; empty as for takeTexture.
    std::optional<Sound> takeSound(const std::string& name);

    // The number of helper threads this machine gets: one core is left to
    // the thread that draws and one to the builder.
    static unsigned helpersForThisMachine();

    // SFML registers its sound file readers the first time any thread opens
    // a sound, without a lock, so threads opening their first sounds at once
    // corrupt its list. This registers them, once, on the calling thread;
    // the preloader does so before its helpers start.
    static void registerSoundReaders();

    // Reads every sample of a sound file in chunks, whatever its header
    // claims; empty when it cannot be read or holds no whole frame.
    static std::optional<Sound> readSound(const std::string& path);
    // Makes the texture in bands of rows, so another thread drawing on the
    // same renderer never waits for one long upload; into `reserved` when it
    // has the picture's size.
    static std::unique_ptr<sf::Texture> readTexture(
        const std::string& path, std::unique_ptr<sf::Texture> reserved = nullptr);

private:
    enum class State { Waiting, Reading, Ready, Taken };
    struct Job {
        File file;
        bool picture = true;
        State state = State::Waiting;
        std::unique_ptr<sf::Texture> texture;
        std::optional<Sound> sound;
    };

    void help();
    // Makes the textures of the largest pictures (by their files' `bytes`)
    // on the calling thread, ready to be filled in.
    void reserveLargePictures(const std::vector<std::uintmax_t>& bytes);
    // Reads the job's file; called without the lock held.
    static void read(Job& job);
    // The job for `name` of the kind asked, once it is ready; null when none.
    Job* claim(const std::string& name, bool picture, std::unique_lock<std::mutex>& lock);

    ContextPool& contexts;
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<Job> jobs; // never resized once helpers run
    std::vector<std::size_t> byBytes; // the jobs' places, largest file first
    bool stopping = false;
    std::vector<std::thread> helpers;
};

} // namespace dz
