/*
 * Runs the current screen and swaps it for another when asked. An event or an update goes to the
 * screen, whose result may carry an id, which changeScreen() looks up in the catalog and
 * replaceScreen() builds, or, from an update, a finished screen that is put in place directly.
 * Both ways set the volumes from the settings first. The audio services sit in AudioLocator's
 * static slots, shared by the whole program, from the constructor until the destructor puts back
 * what was there.
 */
#include "engine/GorbelEngine.hpp"

#include <stdexcept>
#include <utility>

#include "audio/AudioLocator.hpp"
#include "audio/LoggedAudio.hpp"
#include "audio/MusicAudio.hpp"
#include "audio/NullAudio.hpp"
#include "audio/SfxAudio.hpp"
#include "core/Platform.hpp"
#include "core/SettingsKeys.hpp"

namespace dz {

namespace {

// A volume of 0 gives a NullAudio, and the real service is not built at all. refreshAudioService()
// only sets a volume on the object in place, so going from one kind to the other takes another
// initAudioService().
template <typename Service>
std::shared_ptr<IAudio> makeService(ResourceManager& resources, unsigned int volume, bool logged)
{
    std::shared_ptr<IAudio> service;
    if (volume != 0) {
        service = std::make_shared<Service>(resources);
        service->setAllVolume(static_cast<float>(volume));
    } else {
        service = std::make_shared<NullAudio>();
    }
    if (logged) {
        service = std::make_shared<LoggedAudio>(service);
    }
    return service;
}

// Puts `made` into the locator's `slot` as the engine's `own` service and
// keeps in `found` what was there before the engine's first one.
void install(std::shared_ptr<IAudio>& slot, std::shared_ptr<IAudio>& own, std::shared_ptr<IAudio>& found,
    std::shared_ptr<IAudio> made)
{
    // On a second call the slot still holds `own`, and `found` is left alone; otherwise the
    // destructor would put back this engine's own earlier service. Something else in the slot by
    // then becomes the new `found`.
    if (!own || slot != own) {
        found = slot;
    }
    own = std::move(made);
    slot = own;
}

} // namespace

GorbelEngine::GorbelEngine(const std::string& resourceFolder, std::shared_ptr<qor::Settings> settings,
    std::shared_ptr<sf::RenderTarget> target, ScreenCatalog catalog)
    : resourceManager(resourceFolder, std::move(settings))
    , target(std::move(target))
    , logger(log::initializeLogger("Engine"))
    , catalog(std::move(catalog))
{
    // The services go in before the splash screen is built, so that it already finds them in the
    // locator.
    initAudioService();
    screen = this->catalog.splash(resourceManager, *this->target);
}

GorbelEngine::~GorbelEngine()
{
    // The screen showing when the game ends is left as any other screen is:
    // the game saves itself there when the window is closed.
    if (screen) {
        // An exception that leaves a destructor ends the program, so it is logged here and the
        // rest of the teardown still runs. The logger must therefore outlive this block.
        try {
            screen->close();
        } catch (const std::exception& error) {
            logger->error("closing the last screen: {}", error.what());
        }
    }
    logger.reset();
    screen.reset();
    target.reset();
    // A slot that someone else has filled since is left as it is.
    if (AudioLocator::_music == musicService) {
        AudioLocator::_music = foundMusic;
    }
    if (AudioLocator::_sound == soundService) {
        AudioLocator::_sound = foundSound;
    }
}

void GorbelEngine::initAudioService()
{
    const auto& settings = *resourceManager.settings;
    install(AudioLocator::_music, musicService, foundMusic,
        makeService<MusicAudio>(
            resourceManager, settings.value(keys::MusicVolume, 100u), settings.value(keys::MusicLogging, false)));
    install(AudioLocator::_sound, soundService, foundSound,
        makeService<SfxAudio>(
            resourceManager, settings.value(keys::SfxVolume, 100u), settings.value(keys::SfxLogging, false)));
}

// Works on the locator's slots, not on the engine's own pointers, so whatever service is installed
// now gets the volume.
void GorbelEngine::refreshAudioService()
{
    const auto& settings = *resourceManager.settings;
    if (AudioLocator::_music) {
        AudioLocator::_music->setAllVolume(static_cast<float>(settings.value(keys::MusicVolume, 100u)));
    }
    if (AudioLocator::_sound) {
        AudioLocator::_sound->setAllVolume(static_cast<float>(settings.value(keys::SfxVolume, 100u)));
    }
}

void GorbelEngine::replaceScreen(const ScreenMaker& make)
{
    if (screen) {
        screen->close();
    }
    // The old screen goes before the new one is built, so the two never hold
    // resources (music, windows, threads) at the same time.
    screen.reset();
    releaseFreeMemory();
    screen = make(resourceManager, *target);
}

void GorbelEngine::changeScreen(std::uint16_t id)
{
    logger->info("changing to screen {}", id);
    refreshAudioService();
    // The id is looked up before the current screen is touched: an unknown one throws with that
    // screen still open.
    const auto found = catalog.byId.find(id);
    if (found == catalog.byId.end()) {
        logger->critical("invalid screen id {}", id);
        throw std::runtime_error("invalid screen id");
    }
    replaceScreen(found->second);
}

PollResult GorbelEngine::poll(const sf::Event& event)
{
    if (!screen) {
        return {};
    }
    const PollResult result = screen->poll(event);
    if (result.action == ScreenAction::Exit) {
        logger->debug("exiting game from poll response");
        return {true, ScreenAction::Exit, {}};
    }
    // The screen's poll() has returned and `result` is a copy, so the old screen can be destroyed
    // here. The caller gets an empty result, since only an exit concerns it.
    if (result.action == ScreenAction::ChangeScreen) {
        logger->debug("changing screen from poll response");
        changeScreen(boost::any_cast<std::uint16_t>(result.data));
    }
    return {};
}

bool GorbelEngine::confirmClose()
{
    return !screen || screen->confirmClose();
}

void GorbelEngine::update()
{
    if (!screen) {
        return;
    }
    UpdateResult result = screen->update();
    if (result.action == ScreenAction::ScreenReady) {
        logger->debug("loading game screen");
        refreshAudioService();
        // Taken out before the old screen is closed, so that data of another type throws while
        // that screen is still whole. Unlike in replaceScreen(), both screens exist together for a
        // moment, as the new one arrives already built.
        auto ready = boost::any_cast<std::shared_ptr<Screen>>(result.data);
        screen->close();
        screen.reset();
        screen = std::move(ready);
        // What building the game needed only for a while goes back.
        releaseFreeMemory();
    } else if (result.action == ScreenAction::ChangeScreen) {
        logger->debug("changing screen from update result");
        changeScreen(boost::any_cast<std::uint16_t>(result.data));
    }
}

void GorbelEngine::drawScreen()
{
    if (screen) {
        screen->draw();
    }
}

} // namespace dz
