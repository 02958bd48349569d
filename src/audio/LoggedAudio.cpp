/*
 * Wraps another audio service and writes a trace line before passing each command on. Because the
 * line comes first, the log shows the attempt even when the wrapped call throws.
 */
#include "audio/LoggedAudio.hpp"

namespace dz {

// The wrapped service must not be null, since the methods use it unchecked. Wrappers share one
// "Audio" logger, because the registry returns the existing one for a known name.
LoggedAudio::LoggedAudio(std::shared_ptr<IAudio> wrapped)
    : wrapped(std::move(wrapped)), logger(log::initializeLogger("Audio"))
{
}

void LoggedAudio::cacheAudio(const std::string& name)
{
    logger->trace("caching audio '{}'", name);
    wrapped->cacheAudio(name);
}

void LoggedAudio::play(const std::string& name)
{
    logger->trace("playing audio '{}'", name);
    wrapped->play(name);
}

void LoggedAudio::stop(const std::string& name)
{
    logger->trace("stopping audio '{}'", name);
    wrapped->stop(name);
}

void LoggedAudio::pause(const std::string& name)
{
    logger->trace("pausing audio '{}'", name);
    wrapped->pause(name);
}

void LoggedAudio::setLoop(const std::string& name, bool loop)
{
    logger->trace("setting loop of '{}' to '{}'", name, loop);
    wrapped->setLoop(name, loop);
}

void LoggedAudio::setAllVolume(float volume)
{
    logger->trace("setting all volume to '{}'", volume);
    wrapped->setAllVolume(volume);
}

void LoggedAudio::setVolume(const std::string& name, float volume)
{
    logger->trace("setting volume of '{}' to '{}'", name, volume);
    wrapped->setVolume(name, volume);
}

// Status queries are passed on without a log line, unlike the commands.
LoggedAudio::Status LoggedAudio::getStatus(const std::string& name)
{
    return wrapped->getStatus(name);
}

} // namespace dz
