#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "audio/IAudio.hpp"
#include "core/Logging.hpp"

namespace dz {

// The name-to-source table shared by the music and sound-effect services:
// volume rules, empty names, and names whose file could not be loaded.
// Source is sf::Music or sf::Sound.
template <typename Source>
class SourceTable {
public:
    // Adds a source unless the name is already present. A null source records
    // the name as failed: later calls treat it like the empty name. `why`,
    // when known, is added to the warning.
    void insert(const std::string& name, std::unique_ptr<Source> source, const std::string& why = {})
    {
        if (sources.count(name) != 0) {
            return;
        }
        if (!source) {
            if (failed.insert(name).second) {
                if (why.empty()) {
                    log::initializeLogger("Audio")->warn("could not load audio file '{}'", name);
                } else {
                    log::initializeLogger("Audio")->warn("could not load audio file '{}': {}", name, why);
                }
            }
            return;
        }
        failed.erase(name);
        source->setVolume(volume);
        sources.emplace(name, std::move(source));
    }

    bool contains(const std::string& name) const { return sources.count(name) != 0; }
    // Cached, or tried and failed: either way there is nothing left to load.
    bool knows(const std::string& name) const { return contains(name) || failed.count(name) != 0; }

    // The source for `name`, or null for the empty name and failed files.
    // A name that was never cached throws std::out_of_range.
    Source* find(const std::string& name)
    {
        if (name.empty()) {
            return nullptr;
        }
        if (const auto found = sources.find(name); found != sources.end()) {
            return found->second.get();
        }
        if (failed.count(name) != 0) {
            return nullptr;
        }
        throw std::out_of_range(fmt::format("audio '{}' has not been cached", name));
    }

    void play(const std::string& name)
    {
        if (auto* source = find(name)) {
            source->play();
        }
    }

    void stop(const std::string& name)
    {
        if (auto* source = find(name)) {
            source->stop();
        }
    }

    void pause(const std::string& name)
    {
        if (auto* source = find(name)) {
            source->pause();
        }
    }

    void setLoop(const std::string& name, bool loop)
    {
        if (auto* source = find(name)) {
            source->setLoop(loop);
        }
    }

    void setAllVolume(float newVolume)
    {
        volume = newVolume;
        for (auto& [name, source] : sources) {
            source->setVolume(volume);
        }
    }

    void setVolume(const std::string& name, float newVolume)
    {
        if (auto* source = find(name)) {
            source->setVolume(newVolume);
        }
    }

    IAudio::Status getStatus(const std::string& name)
    {
        auto* source = find(name);
        return source == nullptr ? IAudio::Status::Stopped : source->getStatus();
    }

    float getVolume() const { return volume; }

    // Volume of one cached source; the current volume for names without a source.
    float volumeOf(const std::string& name)
    {
        auto* source = find(name);
        return source == nullptr ? volume : source->getVolume();
    }

private:
    float volume = 100.f;
    std::map<std::string, std::unique_ptr<Source>> sources;
    std::set<std::string> failed;
};

} // namespace dz
