/*
 * Hands out the process-wide music and sound services, with one shared silent service standing in
 * while none is installed, so callers need no null check.
 */
#include "audio/AudioLocator.hpp"

#include "audio/NullAudio.hpp"

namespace dz {

std::shared_ptr<IAudio> AudioLocator::_music;
std::shared_ptr<IAudio> AudioLocator::_sound;
std::function<void(const std::string&, SoundSide)> AudioLocator::heard;

namespace {

IAudio& silence()
{
    static NullAudio nothing;
    return nothing;
}

} // namespace

IAudio& AudioLocator::music()
{
    return _music ? *_music : silence();
}

IAudio& AudioLocator::sound()
{
    return _sound ? *_sound : silence();
}

void AudioLocator::playSound(const std::string& name, SoundSide side)
{
    sound().play(name);
    // Runs after the silent service too.
    if (heard) {
        heard(name, side);
    }
}

} // namespace dz
