/*
 * Hands out the installed music and sound services, or one shared silent service while a pointer
 * is null, so callers need no null check.
 */
#include "audio/AudioLocator.hpp"

#include "audio/NullAudio.hpp"

namespace dz {

std::shared_ptr<IAudio> AudioLocator::_music;
std::shared_ptr<IAudio> AudioLocator::_sound;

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

} // namespace dz
