#pragma once

#include <string>
#include <vector>

#include "ui/OptionsWindow.hpp"

namespace dz {

// The saved games as a list to choose from: every slot in "load" mode, the
// slots the player saves into in "save" mode. The rows are the slots'
// descriptions, one option each, in the order given; the window knows
// nothing of saves itself.
class LoadGameWindow : public OptionsWindow {
public:
    enum class Mode { Load, Save };

    static constexpr const char* LoadTitle = "Load game: which saved game? (Escape: back)";
    static constexpr const char* SaveTitle = "Save game: into which slot? (Escape: back)";
    // Wide enough for a slot's description on one line at most sizes.
    static constexpr float Width = 1000.f;

    LoadGameWindow(Screen& parent, Mode mode, const std::vector<std::string>& rows);

    Mode getMode() const { return mode; }

private:
    Mode mode;
};

} // namespace dz
